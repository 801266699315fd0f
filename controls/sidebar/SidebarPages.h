#pragma once

#include "controls/sidebar/FaltariExport.h"

#include <QDialog>
#include <QPixmap>
#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace faltari {

class LaminoBar;

// Shows a message with the library's title through the presenter that
// LaminoBar::setMessagePresenter installed.
void showLibraryMessage(QWidget* parent, const QString& text);

// A page that edits some of a sidebar's properties: filled from the control,
// applied back through its public properties.
class FALTARI_EXPORT PropertyPage : public QWidget
{
    Q_OBJECT
public:
    PropertyPage(LaminoBar* control, const QString& caption, QWidget* parent);
    QString caption() const { return m_caption; }
    bool Changed() const { return m_changed; }

    virtual void SelectionChanged() = 0;
    virtual void ApplyChanges() = 0;

signals:
    void changedChanged(bool changed);

protected:
    QLineEdit* addField(const QString& label, int labelX, int labelY, int x, int y, int w);
    void setChanged(bool changed);
    // Assigns a number property unless the text is no number.
    static void assignNumber(const QString& text, const std::function<void(int)>& assign);

    LaminoBar* m_control;

private:
    QString m_caption;
    bool m_changed = false;
};

class FALTARI_EXPORT MenuesPage : public PropertyPage
{
    Q_OBJECT
public:
    explicit MenuesPage(LaminoBar* control, QWidget* parent = nullptr);
    void SelectionChanged() override;
    void ApplyChanges() override;

    QLineEdit* txtMenuCur;
    QLineEdit* txtMenusMax;
    QLineEdit* txtMenuStartup;
};

class FALTARI_EXPORT MenuObjectsPage : public PropertyPage
{
    Q_OBJECT
public:
    explicit MenuObjectsPage(LaminoBar* control, QWidget* parent = nullptr);
    void SelectionChanged() override;
    void ApplyChanges() override;

    QLineEdit* txtMenuCaption;
    QLineEdit* txtMenuItemCur;
    QLineEdit* txtMenuItemsMax;
};

class FALTARI_EXPORT MenuItemObjectsPage : public PropertyPage
{
    Q_OBJECT
public:
    explicit MenuItemObjectsPage(LaminoBar* control, QWidget* parent = nullptr);
    void SelectionChanged() override;
    void ApplyChanges() override;
    void cmdBrowse_Click();

    // The file dialog; gives the chosen file or an empty text when cancelled.
    using FileChooser = std::function<QString(QWidget* parent)>;
    static void setFileChooser(FileChooser chooser);

    QLineEdit* txtMenuItemCaption;
    QLineEdit* txtMenuItemKey;
    QLineEdit* txtMenuItemTag;
    QLabel* imgPicture;
    QPushButton* cmdBrowse;

private:
    QPixmap m_picture;
};

// The three pages in one dialog, so that a running program can edit a sidebar.
class FALTARI_EXPORT LaminoBarPropertyPages : public QDialog
{
    Q_OBJECT
public:
    explicit LaminoBarPropertyPages(LaminoBar* control, QWidget* parent = nullptr);
    PropertyPage* page(int index) const { return m_pages[index]; }
    void apply();

private:
    PropertyPage* m_pages[3];
};

// The library's About dialog.
class FALTARI_EXPORT dlgAbout : public QDialog
{
    Q_OBJECT
public:
    explicit dlgAbout(QWidget* parent = nullptr);

    void cmdSysInfo_Click();
    void Picture1_Click();

    using LinkOpener = std::function<void(const QUrl&)>;
    static void setLinkOpener(LinkOpener opener);

    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* Picture1;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace faltari
