#include "browser/ui/BrowserParts.h"

#include <QMouseEvent>

namespace velmora::browser::ui {

Divider::Divider(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::SizeVerCursor);
    setAutoFillBackground(true);
}

void Divider::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    emit released(qRound(event->position().y()));
}

} // namespace velmora::browser::ui
