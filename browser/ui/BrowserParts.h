#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWebEngineView>
#include <QWidget>

class QComboBox;

// Small parts of the browser window.
namespace velmora::browser::ui {

// The divider between page and result list: shows the north-south sizing
// pointer and reports where a mouse button was released over it (pixels,
// relative to its top; negative above it).
class Divider : public QWidget
{
    Q_OBJECT
public:
    explicit Divider(QWidget* parent = nullptr);

signals:
    void released(int y);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The page view: a link or script that asks for a new window opens its page
// here, so that the page checks and the hand-over see it.
class BrowserView : public QWebEngineView
{
    Q_OBJECT
public:
    using QWebEngineView::QWebEngineView;

protected:
    QWebEngineView* createWindow(QWebEnginePage::WebWindowType type) override;
};

// The address box's list of visited addresses and its text. A new list shows
// its first address in the box, unless the user is typing there: while the box
// has the window's keyboard and the user has changed its text since the box
// was last set or since they last sent it off, their text stays as it is.
// Either way Ctrl+Z goes on taking back what the user typed: a new address
// shown is one more step it takes back.
class AddressBox : public QObject
{
    Q_OBJECT
public:
    explicit AddressBox(QComboBox* box);

    void setEntries(const QStringList& entries, const QIcon& icon);
    // The user sent the box's text or an entry off: the next page's address
    // shows again.
    void sentOff() { m_edited = false; }
    bool userEditing() const;

private:
    bool hasKeyboard() const;

    QComboBox* m_box;
    bool m_edited = false;
    // The page's address is being put into the edit: no typing of the user's.
    bool m_showing = false;
};

// The stored description, handed to the page as data over the web channel.
class PasteSource : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text CONSTANT)
public:
    explicit PasteSource(QObject* parent = nullptr) : QObject(parent) {}
    QString text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }

private:
    QString m_text;
};

} // namespace velmora::browser::ui
