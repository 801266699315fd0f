#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace velmora::updater {

// The updater's texts in the chosen language. The German text is the key; a
// text without a translation is shown in German and its stub is appended once
// per run to the log of missing texts.
class Translator
{
public:
    // `logFile`: where the stubs of missing texts go.
    explicit Translator(QString logFile);

    // The language codes by index: DE, EN, FR, IT, ES and an empty one.
    static QStringList languages();

    // Loads the language of `index` from `file` (languageupd.ini). German and
    // any index outside the table read no file.
    void subLoadLanguage(int index, const QString& file);
    void subReadLanguageFile(const QString& file, const QString& code);

    QString fnGetLangString(const QString& text);

    QString logFile() const { return m_logFile; }
    // <program>/bin/languageupd.ini and the log beside the program.
    static QString languageFile();
    static QString defaultLogFile();

private:
    bool funMarkLogged(const QString& text);
    void subLogMissingText(const QString& text);
    void add(const QString& key, const QString& translation);

    QString m_logFile;
    QHash<QString, QString> m_translations; // keyed by the German text in lower case
    QSet<QString> m_logged;
};

} // namespace velmora::updater
