#include "watcher/search/SavedSearches.h"

#include "common/errors/ErrorReporter.h"
#include "platform/appdir/AppDir.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace velmora::watcher {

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
    if (open)
        lines.append(line);
    return lines;
}

void Suche_ProtokolFunction(const QStringList& coltext)
{
    VELMORA_PROC("modini", "Public Function Suche_ProtokolFunction(coltext As Collection)");
    QStringEncoder encode("windows-1252", QStringEncoder::Flag::Default);
    QByteArray bytes;
    for (const QString& line : coltext)
        bytes += QByteArray(encode(line)) + "\r\n";
    QSaveFile f(sucheFile());
    VELMORA_LINE;
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw errors::Error(75, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei"));
}

} // namespace velmora::watcher
