/*
 * Connects the record operations to the desktop: questions and messages become modal message
 * boxes, and links go to the launcher or to the desktop. installDesktopServices has to run before
 * those operations need an answer or open a link. sendToLauncher blocks its caller in a local
 * event loop, so the user interface stays alive while it waits.
 */
#include "mail-manager/ui/UiPrompter.h"

#include "mail-manager/core/Details.h"

#include "common/launcherlink/LauncherLink.h"
#include "common/links/OpenExternalLink.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>

#include <optional>

namespace velmora::postelo::ui {

namespace {

QMessageBox::Icon iconOf(Prompter::Icon icon)
{
    switch (icon) {
    case Prompter::Icon::Information: return QMessageBox::Information;
    case Prompter::Icon::Exclamation: return QMessageBox::Warning;
    case Prompter::Icon::Question: return QMessageBox::Question;
    case Prompter::Icon::Critical: return QMessageBox::Critical;
    case Prompter::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// A carriage return alone breaks the line in the texts.
QString shown(QString text)
{
    // The pair goes first: replacing single carriage returns first would turn "a\r\nb" into two
    // line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

// Asks the launcher's item "TextServer" each time a link is to go there; a
// busy launcher is given ten seconds to answer, as every tool gives it, while
// one that is not running is given up at once.
bool sendToLauncher(const QString& command, LinkWait* ended)
{
    constexpr int kLinkTimeoutMs = 10000;
    link::LauncherLink link(QStringLiteral("TextServer"));
    std::optional<LinkWait> end;
    QEventLoop loop;
    const auto finish = [&](LinkWait why) {
        // The first event decides; a later signal or the timer cannot overwrite the recorded
        // reason.
        if (!end)
            end = why;
        loop.quit();
    };
    QObject::connect(&link, &link::LauncherLink::linkedChanged, &loop,
                     [&] { finish(LinkWait::Linked); });
    QObject::connect(&link, &link::LauncherLink::linkFailed, &loop,
                     [&] { finish(LinkWait::Failed); });
    QTimer::singleShot(kLinkTimeoutMs, &loop, [&] { finish(LinkWait::TimedOut); });
    link.connectToLauncher(kLinkTimeoutMs);
    // The link may succeed or fail inside connectToLauncher. A quit before exec has no effect, so
    // entering the loop then would wait for the timer for nothing.
    if (!end)
        loop.exec();
    if (ended)
        *ended = *end;
    // The link's own state decides here, not the recorded reason; without a link the command is
    // not sent.
    return link.isLinked() && link.executeAndWait(command, 2000);
}

std::unique_ptr<QMessageBox> messageBox(Prompter::Icon icon, const QString& title, const QString& text,
                                        bool yesNo)
{
    auto box = std::make_unique<QMessageBox>(
        iconOf(icon), title, shown(text), yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
        QApplication::activeWindow());
    if (yesNo)
        box->setDefaultButton(QMessageBox::Yes);
    return box;
}

void UiPrompter::message(Icon icon, const QString& title, const QString& text)
{
    messageBox(icon, title, text, false)->exec();
}

bool UiPrompter::askYesNo(Icon icon, const QString& title, const QString& text)
{
    // Escape counts as No, since No is the one rejecting button, so dismissing the question gives
    // false.
    return messageBox(icon, title, text, true)->exec() == QMessageBox::Yes;
}

void installDesktopServices()
{
    // Static, because setPrompter is given a pointer that must stay valid after this function
    // returns.
    static UiPrompter prompter;
    setPrompter(&prompter);
    LinkWays ways;
    ways.launcher = [](const QString& command) { return sendToLauncher(command); };
    ways.desktop = [](const QString& address) { return links::openExternalLink(address); };
    ways.warn = [](const QString& title, const QString& text) {
        QMessageBox::warning(QApplication::activeWindow(), title, text);
    };
    setLinkWays(std::move(ways));
}

} // namespace velmora::postelo::ui
