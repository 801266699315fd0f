#include "common/widgets/KeyboardReturn.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace velmora::widgets {

namespace {

class KeyboardReturn : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            if (dialog && dialog->isWindow() && dialog->parentWidget() &&
                !QApplication::closingDown()) {
                QWidget* opener = dialog->parentWidget()->window();
                // A modeless dialog closed while the user works elsewhere
                // leaves the keyboard where it is.
                const bool holdsKeyboard = dialog->windowModality() != Qt::NonModal ||
                                           QApplication::activeWindow() == dialog ||
                                           QApplication::activeWindow() == nullptr;
                if (holdsKeyboard)
                    giveKeyboardBack(opener);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void giveKeyboardBack(QWidget* opener)
{
    if (!opener)
        return;
    QTimer::singleShot(0, opener, [opener = QPointer<QWidget>(opener)] {
        if (opener && opener->isVisible() && !opener->isMinimized())
            opener->activateWindow();
    });
}

void returnKeyboardToOpeners()
{
    static QPointer<KeyboardReturn> filter;
    if (filter)
        return;
    filter = new KeyboardReturn(qApp);
    qApp->installEventFilter(filter);
}

} // namespace velmora::widgets
