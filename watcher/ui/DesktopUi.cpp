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

void DesktopUi::message(MessageIcon icon, const QString& title, const QString& text)
{
    const QMessageBox::Icon shown = icon == MessageIcon::Critical      ? QMessageBox::Critical
                                    : icon == MessageIcon::Exclamation ? QMessageBox::Warning
                                    : icon == MessageIcon::None        ? QMessageBox::NoIcon
                                                                       : QMessageBox::Information;
    QMessageBox box(shown, title.isEmpty() ? QApplication::applicationDisplayName() : title, text,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

} // namespace velmora::watcher::ui
