/*
 * Finds, reads and writes the mail templates and the list that names them. The kind of mail gives
 * a letter, and the letter gives both the .dat file name and the keys in Vorlagen.ini.
 * Read_Protokoll_Version remembers the file it found in sVorlagenDatei; readRTF and WriteRTF then
 * work on that path, so one has to be set before they do anything. The extension helpers at the
 * end decide the name under which the editor saves.
 */
#include "mail-manager/core/Vorlagen.h"

#include "mail-manager/core/PosteloDb.h"
#include "mail-manager/core/Settings.h"

#include "common/errors/ErrorReporter.h"
#include "common/settingsfile/modIni.h"
#include "common/support/modHTML2Text.h"
#include "platform/appdir/AppDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>

namespace velmora::postelo {

QString templateLetter(bool verkauf, bool bgruppiert)
{
    if (bgruppiert)
        return verkauf ? QStringLiteral("z") : QStringLiteral("w");
    return verkauf ? QStringLiteral("y") : QStringLiteral("x");
}

QString& sVorlagenDatei()
{
    // One path for the whole process, handed out by reference so that callers can assign to it.
    static QString path;
    return path;
}

QString readTemplateFile(const QString& path, bool* exists)
{
    QFile f(path);
    if (exists)
        *exists = QFileInfo(path).isFile();
    // A file that is there but cannot be opened also gives "", yet *exists is already true by
    // then.
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        return QString();
    const QString text = support::fromUtf8OrAnsi(f.readAll());
    // Every line, the last one too, ends with CR LF.
    QString out;
    // "a\r\nb" becomes "a\r\nb\r\n". "a\r\n" splits into "a" and an empty rest, which the loop
    // drops so that no blank line is added; an empty file stays empty.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i == lines.size() - 1 && lines[i].isEmpty())
            break;
        out += lines[i] + QStringLiteral("\r\n");
    }
    return out;
}

QString Read_Protokoll_Version(const QString& Index, bool verkauf, bool bgruppiert)
{
    VELMORA_PROC("modGlobal", "Public Function Read_Protokoll_Version(Index As String, verkauf As Boolean, bgruppiert As Boolean) As String");
    const QString path = QDir(appdir::binDir()).filePath(templateLetter(verkauf, bgruppiert) + Index +
                                                         QStringLiteral(".dat"));
    bool exists = false;
    const QString text = readTemplateFile(path, &exists);
    if (exists)
        sVorlagenDatei() = path;
    return text;
}

QString readRTF()
{
    VELMORA_PROC("modGlobal", "Public Function readRTF() As String");
    return readTemplateFile(sVorlagenDatei());
}

bool WriteRTF(const QString& Text_String)
{
    VELMORA_PROC("modGlobal", "Public Function WriteRTF(Text_String As String)");
    const QString path = sVorlagenDatei();
    if (path.isEmpty())
        return false;
    if (QFileInfo::exists(path) &&
        !prompter().askYesNo(Prompter::Icon::Question, programName(),
                             QStringLiteral("Die Datei exisitiert schon, soll die Datei überschrieben werden?")))
        return false;
    QStringEncoder cp1252("windows-1252");
    QByteArray bytes = cp1252(Text_String);
    // hasError speaks for the text converted so far, so it has to be asked after the conversion. A
    // single character outside the code page turns the whole file into UTF-8.
    if (cp1252.hasError())
        bytes = Text_String.toUtf8(); // characters the code page lacks stay readable
    // The old template stays in place until commit replaces it; a failed write makes commit return
    // false.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(bytes);
    return f.commit();
}

QString setExtension(const QString& text, const QString& ext)
{
    VELMORA_PROC("modGlobal", "Public Function setExtension(text As String, ext As String) As String");
    // Only the file name counts: a point in a folder name stays.
    const qsizetype slash = std::max(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
    // Cuts at the first point of the name: "v1.2/brief.alt.txt" with ".dat" becomes
    // "v1.2/brief.dat". Without a folder slash is -1 and the search starts at 0.
    const qsizetype dot = text.indexOf(QLatin1Char('.'), slash + 1);
    if (dot < 0)
        return text + ext;
    return text.left(dot) + ext;
}

namespace {

QString extensionOf(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    // The last point counts here, unlike in setExtension: "a.b.datV" has the extension "datV".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

} // namespace

QString savedTemplatePath(const QString& chosen, int filterIndex)
{
    // This holds for a ".datV" name too: "brief.datV" becomes "brief.dat".
    if (filterIndex != 2)
        return setExtension(chosen, QStringLiteral(".dat"));
    // The comparison is case-sensitive, so "brief.datv" goes on to setExtension and becomes
    // "brief.datV".
    if (extensionOf(chosen) == QLatin1String("datV"))
        return chosen;
    return setExtension(chosen, QStringLiteral(".datV"));
}

int initialTemplateFilter(const QString& current)
{
    return extensionOf(current) == QLatin1String("datV") ? 2 : 1;
}

const QStringList& placeholderNames()
{
    static const QStringList names = {
        QStringLiteral("[#ebaynameto#]"),   QStringLiteral("[#Kontonummer#]"),
        QStringLiteral("[#Kontoinhaber#]"), QStringLiteral("[#BLZ#]"),
        QStringLiteral("[#Bank#]"),         QStringLiteral("[#Preis#]"),
        QStringLiteral("[#Versand#]"),      QStringLiteral("[#GQuellintbetrag#]"),
        QStringLiteral("[#StandardUser#]"), QStringLiteral("[#Angebotsende#]"),
        QStringLiteral("[#DatumBezahlt#]"), QStringLiteral("[#Angebotsendegruppiert#]"),
        QStringLiteral("[#ArtikelGroupText#]"), QStringLiteral("[#Artikelnummer#]"),
        QStringLiteral("[#Bezeichnung#]"),  QStringLiteral("[#HTTPLINK1#]"),
        QStringLiteral("[#HTTPLINK2#]")};
    return names;
}

TemplateList readTemplateList(bool verkauf, bool bgruppiert)
{
    static const settingsfile::modIni ini;
    const QString file = appdir::findFile(appdir::binDir(), QStringLiteral("Vorlagen.ini"));
    const QString letter = templateLetter(verkauf, bgruppiert);
    const QString section = QStringLiteral("Vorlagen");
    TemplateList list;
    // For the letter "x" and a count of 2 the keys are Anzahlx, then x0, xo0, x1 and xo1. Each
    // round adds to both lists, so names[i] and subjects[i] belong together; a count of zero or
    // less leaves both empty.
    const qint32 count = funCLng(ini.funIni_GetString(file, section, QStringLiteral("Anzahl") + letter,
                                                      QString(), false));
    for (qint32 i = 0; i < count; ++i) {
        list.names << ini.funIni_GetString(file, section, letter + QString::number(i), QString(), false);
        list.subjects << ini.funIni_GetString(file, section, letter + QStringLiteral("o") + QString::number(i),
                                              QString(), false);
    }
    return list;
}

} // namespace velmora::postelo
