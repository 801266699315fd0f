/*
 * Answers the program's questions to the desktop with Qt message boxes and the external link
 * opener. message and ask block the caller in exec(), whose nested event loop keeps timers and
 * network replies running, so state can change before they return. Both take their icon from
 * boxIcon and fall back to the application's name when the title is empty.
 */
#include "watcher/ui/DesktopUi.h"

#include "common/links/OpenExternalLink.h"

#include <QApplication>
#include <QMessageBox>

namespace velmora::watcher::ui {

Desktop::BrowserResult DesktopUi::openInBrowser(const QString& address, bool /*newWindow*/)
{
    // The desktop decides about a window of its own; it offers no choice.
    return links::openExternalLink(address) ? BrowserResult::Opened : BrowserResult::NoBrowser;
}

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    // Information shares the final return, which also catches a value outside the enum.
    case MessageIcon::Information:
        break;
    }
    return QMessageBox::Information;
}

} // namespace

void DesktopUi::message(MessageIcon icon, const QString& title, const QString& text)
{
    QMessageBox box(boxIcon(icon), title.isEmpty() ? QApplication::applicationDisplayName() : title,
                    text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool DesktopUi::ask(MessageIcon icon, const QString& title, const QString& text)
{
    QMessageBox box(boxIcon(icon), title.isEmpty() ? QApplication::applicationDisplayName() : title,
                    text, QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    // Enter therefore means yes, while Escape or closing the box picks No and returns false.
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

} // namespace velmora::watcher::ui
