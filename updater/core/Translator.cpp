/*
 * Maps German texts to one chosen language, read from a file of [German text] sections with lines
 * such as EN=text. subLoadLanguage picks the code and fills the table through subReadLanguageFile;
 * fnGetLangString then looks texts up without regard to case and hands back the German text when
 * nothing is found. Such a miss is appended to the log in the same section form.
 */
#include "updater/core/Translator.h"

#include "common/basic/Cp1252.h"
#include "platform/appdir/AppDir.h"
#include "updater/core/UpdaterError.h"

#include <QDir>
#include <QFile>

namespace velmora::updater {

Translator::Translator(QString logFile) : m_logFile(std::move(logFile)) {}

QStringList Translator::languages()
{
    return {QStringLiteral("DE"), QStringLiteral("EN"), QStringLiteral("FR"),
            QStringLiteral("IT"), QStringLiteral("ES"), QString()};
}

QString Translator::languageFile()
{
    return appdir::findFile(appdir::binDir(), QStringLiteral("languageupd.ini"));
}

QString Translator::defaultLogFile()
{
    return QDir(appdir::programDir()).filePath(QStringLiteral("fnGetLangString.txt"));
}

void Translator::subLoadLanguage(int index, const QString& file)
{
    m_translations.clear();
    // Index 0 is German, the key text itself, and index 5 has an empty code; for both the table
    // stays empty after the clear above.
    if (index < 1 || index > 4)
        return;
    subReadLanguageFile(file, languages().at(index));
}

void Translator::add(const QString& key, const QString& translation)
{
    const QString k = key.toLower();
    // The first entry for a key wins; a later duplicate changes nothing.
    if (!m_translations.contains(k))
        m_translations.insert(k, translation);
}

void Translator::subReadLanguageFile(const QString& file, const QString& code)
{
    m_translations.clear();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QString text = decodeText(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();

    bool inSection = false;
    QString section;
    for (const QString& line : std::as_const(lines)) {
        if (line.size() <= 2)
            continue;
        // A new header closes the section before it. Because add keeps the first entry, the self
        // entry takes effect only if no translation was stored; the text then counts as found and
        // is not logged.
        if (line.startsWith(QLatin1Char('['))) {
            // A section without a line for the language stands for itself.
            if (inSection)
                add(section, section);
            inSection = line.indexOf(QLatin1Char(']'), 1) >= 1;
            section = inSection ? line.mid(1, line.size() - 2) : QString();
            continue;
        }
        if (inSection && !code.isEmpty() && line.left(2) == code) {
            // Skips the two-letter code and one separator: EN=Start gives Start.
            QString translation = line.mid(3);
            // Only blanks are trimmed, as the file's writers expect.
            qsizetype b = 0, e = translation.size();
            while (b < e && translation[b] == QLatin1Char(' '))
                ++b;
            while (e > b && translation[e - 1] == QLatin1Char(' '))
                --e;
            add(section, translation.mid(b, e - b));
        }
    }
}

QString Translator::fnGetLangString(const QString& text)
{
    // An empty translation, as from a line EN= with nothing after it, counts as missing.
    const QString found = m_translations.value(text.toLower());
    if (!found.isEmpty())
        return found;
    // The text is marked before the write is tried, so a log that cannot be opened is not tried
    // again for the same text.
    if (funMarkLogged(text))
        subLogMissingText(text);
    return text;
}

bool Translator::funMarkLogged(const QString& text)
{
    const QString key = text.toLower();
    if (m_logged.contains(key))
        return false;
    m_logged.insert(key);
    return true;
}

void Translator::subLogMissingText(const QString& text)
{
    QFile log(m_logFile);
    if (!log.open(QIODevice::Append))
        return;
    const QString block = QLatin1Char('[') + text + QStringLiteral("]\n") + QStringLiteral("DE=") +
                          text + QLatin1Char('\n') + QStringLiteral("EN=") + text +
                          QStringLiteral("\n\n\n\n");
    // 8-bit text, as the translation file's readers and editors take it.
    log.write(basic::cp1252::fromUnicode(block));
}

} // namespace velmora::updater
