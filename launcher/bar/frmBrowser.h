#pragma once

#include <QDialog>

class QWebEngineView;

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
    QWebEngineView* view() const { return m_view; }
    QWidget* closeButton() const { return m_cmdClose; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWebEngineView* m_view;
    QWidget* m_cmdClose;
};

} // namespace velmora::launcher
