/*
 * Filters the application's events and, when a modal window is shown while the write lock is held,
 * passes its class, title and message text to boxUnderWriteLock().
 */
#include "common/errors/BoxWatch.h"

#include "common/errors/WriteLock.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace velmora::errors {

namespace {

class ModalBoxWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        const auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow() || !w->isModal() || !writeLockHeld())
            return false;
        QString what = QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" \"") +
                       w->windowTitle() + QLatin1Char('"');
        if (const auto* box = qobject_cast<const QMessageBox*>(w))
            what += QStringLiteral(": ") + box->text();
        boxUnderWriteLock(what);
        // False lets the event go on, so the window still appears.
        return false;
    }
};

} // namespace

void watchModalBoxes()
{
    // The application owns the watch; when it deletes it, the QPointer turns null and a later
    // application gets a new one.
    static QPointer<ModalBoxWatch> watch;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || watch)
        return;
    watch = new ModalBoxWatch(app);
    app->installEventFilter(watch);
}

} // namespace velmora::errors
