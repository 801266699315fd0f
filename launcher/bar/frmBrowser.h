#pragma once

#include <QDialog>

namespace velmora::launcher {

// The one window that shows a tool's information page.
class frmBrowser : public QWidget
{
    Q_OBJECT
public:
    explicit frmBrowser(QWidget* parent = nullptr);

    QString sCaption;
    QString StartingAddress;
    // Loads StartingAddress, then shows sCaption.
    void startnavi();
    // What the window shows in place of a local page that is not there.
    static QString missingPageHtml(const QString& path);
    // The web view, or an empty stand-in where the web module cannot be loaded.
    QWidget* view() const { return m_view; }
    QWidget* closeButton() const { return m_cmdClose; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_view;
    QWidget* m_cmdClose;
};

} // namespace velmora::launcher
