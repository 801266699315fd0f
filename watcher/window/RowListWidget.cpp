/*
 * Gives drawn lists their scroll bar and sorts out clicks from double clicks before passing mouse
 * events to the subclass. A subclass has to paint its whole area, since the widget is declared
 * opaque.
 */
#include "watcher/window/RowListWidget.h"

#include "common/widgets/FormLook.h"

#include <QMouseEvent>
#include <QScrollBar>

#include <utility>

namespace velmora::watcher::window {

namespace {

constexpr int kBarTw = 255;

} // namespace

RowListWidget::RowListWidget(const QString& barName, QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setObjectName(barName);
    m_scroll->setRange(1, 1);
    connect(m_scroll, &QScrollBar::valueChanged, this, [this] { update(); });
}

void RowListWidget::resizeEvent(QResizeEvent*)
{
    const int bar = widgets::px(kBarTw);
    m_scroll->setGeometry(width() - bar, 0, bar, height());
}

void RowListWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt ends a double click with a second release. The flag marks that one and is cleared as it
    // is read.
    const bool afterDouble = std::exchange(m_afterDouble, false);
    rowReleased(event, event->button() == Qt::LeftButton && !afterDouble);
}

void RowListWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_afterDouble = true;
    rowDoubleClicked(event);
}

} // namespace velmora::watcher::window
