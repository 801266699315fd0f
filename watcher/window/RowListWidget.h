#pragma once

#include <QWidget>

class QScrollBar;

// What the watch window's drawn lists share: a vertical scroll bar down the
// right edge whose value repaints the rows, and mouse handling in which the
// release that ends a double click is no click.
namespace velmora::watcher::window {

class RowListWidget : public QWidget
{
    Q_OBJECT
protected:
    RowListWidget(const QString& barName, QWidget* parent);

    // A release; click is false unless it is a left click of its own.
    virtual void rowReleased(QMouseEvent* event, bool click) = 0;
    virtual void rowDoubleClicked(QMouseEvent* event) = 0;

    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) final;
    void mouseDoubleClickEvent(QMouseEvent* event) final;

    QScrollBar* m_scroll;

private:
    bool m_afterDouble = false;
};

} // namespace velmora::watcher::window
