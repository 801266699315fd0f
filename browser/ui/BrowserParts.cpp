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

QWebEngineView* BrowserView::createWindow(QWebEnginePage::WebWindowType type)
{
    Q_UNUSED(type);
    return this;
}

} // namespace velmora::browser::ui
