#pragma once

#include <QObject>
#include <QString>
#include <QWebEngineView>
#include <QWidget>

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
