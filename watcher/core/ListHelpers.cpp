/*
 * Holds the shared list of auction records and the helpers around it: remaining time as text,
 * shortened captions, opening links and a cut-off date. The remaining time is the difference of
 * two wall-clock values in milliseconds; funRestzeit looks a record up by number and passes it on
 * with the current time.
 */
#include "watcher/core/ListHelpers.h"

#include "watcher/core/Desktop.h"
#include "watcher/core/WatcherSettings.h"
#include "watcher/core/WatcherState.h"

#include "common/db/modData.h"
#include "common/errors/ErrorReporter.h"
#include "platform/Clock.h"

#include <QtDebug>

namespace velmora::watcher {

namespace {

// Two digits at least, as the list shows hours, minutes and seconds.
void appendTwoDigits(QString& out, qint64 v)
{
    // 5 becomes "05"; a negative number is left without padding.
    if (v >= 0 && v < 10)
        out += QLatin1Char('0');
    out += QString::number(v);
}

} // namespace

std::vector<AuktionPtr>& colAuktionen()
{
    // Created on the first call and returned by reference, so all callers work on the same list.
    static std::vector<AuktionPtr> records;
    return records;
}

QString restzeitText(const cAuktion& record, const QDateTime& now)
{
    return restzeitText(record, wallClockMsecs(now));
}

QString restzeitText(const cAuktion& record, qint64 nowWall)
{
    // Checked before the time, so a cancelled record reads "gelöscht" even when its end has
    // passed.
    if (record.bEbaycancel())
        return QStringLiteral("gelöscht");
    const qint64 ms = wallClockMsecs(record.dEndet()) - nowWall;
    // Exactly 0 is not yet over: from 999 ms down to 0 the text is "00:00:00".
    if (ms < 0)
        return QStringLiteral("beendet");
    qint64 s = ms / 1000;
    const qint64 d = s / 86400;
    qint64 h = s / 3600;
    qint64 m = s / 60;
    // h and m are still totals here, so the order matters: seconds first, then minutes, then
    // hours. For 93784 s the totals are d = 1, h = 26 and m = 1563, leaving s = 4, m = 3 and h =
    // 2, shown as "1T  02:03:04".
    s -= 60 * m;
    m -= 60 * h;
    h -= 24 * d;
    QString out;
    out.reserve(16);
    if (d > 0) {
        out += QString::number(d);
        out += QLatin1String("T  ");
    }
    appendTwoDigits(out, h);
    out += QLatin1Char(':');
    appendTwoDigits(out, m);
    out += QLatin1Char(':');
    appendTwoDigits(out, s);
    return out;
}

qint64 wallClockMsecs(const QDateTime& t)
{
    return Clock::wallMsecs(t);
}

qint64 nowWallClockMsecs()
{
    return Clock::instance().localMsecs();
}

QString funRestzeit(qint32 n)
{
    const auto& list = colAuktionen();
    // n counts from 1. A number outside the list and an empty entry both read as deleted.
    if (n < 1 || size_t(n) > list.size() || !list[size_t(n) - 1])
        return QStringLiteral("gelöscht");
    return restzeitText(*list[size_t(n) - 1], nowWallClockMsecs());
}

QString cutText(QString& text, qint32 flag)
{
    VELMORA_PROC("modGlobal",
                 "Public Function cutText(ByRef text As String, flag As Long) As String");
    // The caller's own text is changed too, not just the result. With flag 1, 53 characters become
    // 49 plus three dots, while 52 stay whole; flag 2 does the same at 22. Other flags cut
    // nothing.
    if (flag == 1 && text.size() > 52)
        text = text.left(49) + QStringLiteral("...");
    else if (flag == 2 && text.size() > 22)
        text = text.left(19) + QStringLiteral("...");
    return text;
}

void OpenLink(const QString& WebSiteStr, bool OpenNew)
{
    VELMORA_PROC(
        "modGlobal",
        "Public Sub OpenLink(ByVal WebSiteStr As String, Optional OpenNew As Boolean = True)");
    WatcherState& state = watcherState();
    // A linked launcher takes the link over completely: the browser is not tried and OpenNew plays
    // no part.
    if (settings().bSurfano && state.launcherLinked()) {
        state.sendToLauncher(QStringLiteral("QLQS:") + WebSiteStr);
        return;
    }
    VELMORA_LINE;
    switch (desktop().openInBrowser(WebSiteStr, OpenNew)) {
    case Desktop::BrowserResult::Opened:
        break;
    case Desktop::BrowserResult::NoBrowser:
        desktop().message(MessageIcon::Exclamation, QStringLiteral("Browser nicht gefunden..."),
                          QStringLiteral("Der StandardBrowser kann nicht geöffnet werden"));
        break;
    case Desktop::BrowserResult::Failed:
        desktop().message(MessageIcon::Exclamation, QStringLiteral("Error"),
                          QStringLiteral("Webseite konnte nicht geladen werden!"));
        break;
    }
}

QDateTime rechneDatum()
{
    VELMORA_PROC("modGlobal", "Public Function rechneDatum() As Date");
    // The cast comes before the minus, so the negation is done in 64 bits. A setting of 30 gives
    // the moment 30 days ago.
    return Clock::instance().now().addDays(-qint64(settings().lRedlist));
}

QString toDate(const QString& Datum)
{
    return db::toDate(Datum);
}

} // namespace velmora::watcher
