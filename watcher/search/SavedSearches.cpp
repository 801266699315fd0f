/*
 * Reads and rewrites the saved-search file as one whole list of lines, decoding from and encoding
 * to windows-1252. Nothing is kept between calls: changing one search means reading the list,
 * editing it and writing all of it back. The writer stores every line it is given, so limiting
 * their number is up to the caller.
 */
#include "watcher/search/SavedSearches.h"

#include "common/errors/ErrorReporter.h"
#include "platform/appdir/AppDir.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace velmora::watcher {

namespace {

// The line in the Windows code page; a character it cannot hold becomes "?",
// as the system's own conversion writes it.
QByteArray toCodePage(const QString& line)
{
    QByteArray out;
    out.reserve(line.size());
    for (qsizetype i = 0; i < line.size();) {
        // A surrogate pair is taken as one character, so it becomes one "?" and not two.
        const qsizetype n = line.at(i).isHighSurrogate() && i + 1 < line.size() ? 2 : 1;
        const QString ch = line.mid(i, n);
        // An encoder remembers an error, so each character gets a fresh one; otherwise one bad
        // character would spoil those after it.
        QStringEncoder encode("windows-1252");
        const QByteArray b = encode(ch);
        // The byte must also decode back to the same character, so a look-alike substitute counts
        // as not held.
        const bool held =
            !encode.hasError() && b.size() == 1 && QStringDecoder("windows-1252")(b) == ch;
        out += held ? b : QByteArray("?");
        i += n;
    }
    return out;
}

} // namespace

QString sucheFile()
{
    return appdir::findFile(appdir::binDir(), QStringLiteral("Suche.txt"));
}

QStringList Read_suche()
{
    VELMORA_PROC("modini", "Public Function Read_suche() As Collection");
    QFile f(sucheFile());
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly))
        throw errors::Error(75, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei"));
    const QString text = QStringDecoder("windows-1252")(f.readAll());
    QStringList lines;
    QString line;
    bool open = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // CR LF, a lone CR and a lone LF each end one line: "a\r\n\r\nb" gives "a", "" and "b".
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() &&
                text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            lines.append(line);
            line.clear();
            open = false;
        } else {
            line += c;
            open = true;
        }
    }
    // A last line without a line break still counts, while a break at the very end adds no empty
    // line.
    if (open)
        lines.append(line);
    return lines;
}

void Suche_ProtokolFunction(const QStringList& coltext)
{
    VELMORA_PROC("modini", "Public Function Suche_ProtokolFunction(coltext As Collection)");
    QByteArray bytes;
    for (const QString& line : coltext)
        bytes += toCodePage(line) + "\r\n";
    QSaveFile f(sucheFile());
    VELMORA_LINE;
    // commit() is reached only after every byte was accepted; on an earlier failure QSaveFile
    // discards its temporary file.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw errors::Error(75, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei"));
}

} // namespace velmora::watcher
