/*
 * Keeps the check log as a text file that grows at its end and is shown newest entry first.
 * Writing turns each entry into one stamped line, which lets reading split the file at line ends
 * and reverse it. Read and write failures are thrown as errors, while a failed deletion goes
 * through a replaceable message hook instead.
 */
#include "launcher/checklog/CheckLog.h"

#include "common/errors/ErrorReporter.h"
#include "common/suite/IniValues.h"
#include "common/basic/Cp1252.h"
#include "platform/Clock.h"
#include "platform/appdir/AppDir.h"

#include <QFile>
#include <QStringDecoder>
#include <QtDebug>

namespace velmora::launcher {

namespace {

CheckLogMessage& messageHook()
{
    // Created at first use; until a hook is installed, failures go to Qt's critical log.
    static CheckLogMessage hook = [](const QString& text) {
        qCritical("%s", qUtf8Printable(text));
    };
    return hook;
}

[[noreturn]] void fileError(const QFile& file)
{
    throw errors::Error(75, QStringLiteral("Pfad/Datei-Zugriffsfehler: ") + file.errorString());
}

// The log is ANSI text, as every reader of it expects.
QString decode(const QByteArray& bytes)
{
    return QStringDecoder("windows-1252").decode(bytes);
}

} // namespace

QString checkLogFile()
{
    return appdir::findFile(appdir::binDir(), QStringLiteral("Ablauf.txt"));
}

void WriteCheckLog(const QString& text)
{
    QFile file(checkLogFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        fileError(file);
    // A line break inside the text (a seller's name) must not start a line of its own.
    QString entry = text;
    // Each character becomes a space of its own, so "A\r\nB" is logged as "A  B" with two spaces.
    entry.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString line = suite::generalDate(Clock::instance().now()) + QLatin1Char(' ') + entry +
                         QStringLiteral("\r\n");
    const QByteArray bytes = basic::cp1252::fromUnicode(line);
    // The flush brings a failure of the buffered write to light here, where it can still be
    // thrown; closing the file would report nothing.
    if (file.write(bytes) < 0 || !file.flush())
        fileError(file);
}

QString ShowCheckLog()
{
    QFile file(checkLogFile());
    if (!file.exists())
        return QStringLiteral("Keine Einträge vorhanden!");
    if (!file.open(QIODevice::ReadOnly))
        fileError(file);
    QString text = decode(file.readAll());
    // CR LF must go first: replacing the single CR first would turn each line end into two and add
    // blank lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast(); // the line end of the last entry starts no further line
    // "a\r\nb\r\n" has become the lines a and b and is returned as "b\r\na\r\n". A file that
    // exists but is empty gives an empty string, not the notice for a missing log.
    QString shown;
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        shown += *it + QStringLiteral("\r\n");
    return shown;
}

void deleteAblauftxt()
{
    VELMORA_PROC("modGlobal", "Public Sub deleteAblauftxt()");
    QFile file(checkLogFile());
    if (!file.exists())
        return;
    // A read-only file may refuse deletion on some systems, so the owner gets write permission
    // first; whether that worked shows in remove.
    file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
    if (!file.remove() && messageHook())
        messageHook()(QStringLiteral("Die Liste konnte nicht gelöscht werden. Fehler: ") +
                      file.errorString());
}

CheckLogMessage setCheckLogMessage(CheckLogMessage hook)
{
    // An empty hook is allowed: deleteAblauftxt tests it before the call and then stays silent.
    CheckLogMessage old = std::move(messageHook());
    messageHook() = std::move(hook);
    return old;
}

} // namespace velmora::launcher
