/*
 * Turns a shown template page into a file for the editor folder: its bytes are decoded to text
 * together with their encoding, placeholder pairs are replaced, and the text is encoded back the
 * same way. Disk writes go through one helper that throws errors::Error. The list file is built
 * from what the folder holds, so a page has to be saved before the list is written to appear in
 * it.
 */
#include "template-viewer/core/TemplateExport.h"

#include "template-viewer/core/TemplateFolders.h"

#include "common/errors/ErrorReporter.h"
#include "common/support/modHTML2Text.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>

namespace velmora::glintavo {

namespace {

void writeWhole(const QString& path, const QByteArray& bytes)
{
    // QSaveFile collects the bytes apart from the target and swaps them in on commit, so a failed
    // or short write leaves the old file as it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        throw errors::Error(75, QStringLiteral("Fehler beim Zugriff auf Pfad/Datei"));
}

} // namespace

PageText decodePage(const QByteArray& bytes)
{
    bool utf8 = false;
    QString text = support::fromUtf8OrAnsi(bytes, &utf8);
    return {std::move(text), utf8};
}

QByteArray encodePage(const PageText& page)
{
    if (page.utf8)
        return page.text.toUtf8();
    // ConvertInvalidToNull marks a character that Windows-1252 lacks with a zero byte, which the
    // replace below turns into a question mark.
    QStringEncoder ansi("windows-1252", QStringEncoder::Flag::ConvertInvalidToNull);
    QByteArray out = ansi.encode(page.text);
    out.replace('\0', '?');
    return out;
}

QByteArray writeReplacedTemp(const QString& tempFile, const QByteArray& page, const Pairs& pairs)
{
    QFile::remove(tempFile);
    writeWhole(tempFile, page);
    QFile in(tempFile);
    if (!in.open(QIODevice::ReadOnly))
        throw errors::Error(53, QStringLiteral("Datei nicht gefunden"));
    PageText text = decodePage(in.readAll());
    in.close();
    text.text = replacePlaceholders(text.text, pairs);
    const QByteArray replaced = encodePage(text);
    writeWhole(tempFile, replaced);
    return replaced;
}

void saveInto(const QString& folder, const QString& name, const QByteArray& page)
{
    if (!QFileInfo::exists(folder))
        throw errors::Error(76, QStringLiteral("Pfad nicht gefunden"));
    writeWhole(FullPath(folder, name), page);
}

QStringList templateListLines(const QString& folder)
{
    QStringList lines;
    for (const QString& name : templateFiles(folder)) {
        QString base;
        if (name.endsWith(QLatin1String(".html"), Qt::CaseInsensitive))
            base = name.left(name.size() - 5);
        else if (name.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive))
            base = name.left(name.size() - 4);
        else
            continue;
        lines.append(base + QStringLiteral(":|:"));
    }
    return lines;
}

void writeTemplateList(const QString& folder)
{
    QByteArray bytes;
    for (const QString& line : templateListLines(folder))
        bytes += line.toUtf8() + "\r\n";
    // The listing of a missing folder is merely empty, so this check is what reports error 76.
    if (!QFileInfo::exists(folder))
        throw errors::Error(76, QStringLiteral("Pfad nicht gefunden"));
    writeWhole(folder + QStringLiteral("/template.txt"), bytes);
}

} // namespace velmora::glintavo
