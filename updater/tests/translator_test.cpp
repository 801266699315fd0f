/*
 * Checks the lookup of German source texts in a language file and the log of texts that have no
 * translation. A test writes the file, loads it with a language index (0 German, 1 English, 2
 * French) and asks for texts by their German wording. A text that cannot be translated comes back
 * unchanged, so the log is what tells a miss from a hit. The expected log bytes therefore matter
 * as much as the returned strings.
 */
#include "updater/core/Translator.h"

#include "testsupport/TempSuite.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::updater;

namespace {

// The file is UTF-8 with CRLF line ends. The French literal is split before "chargement" because c
// is a hex digit and would otherwise be read as part of the \xa9 escape. The repeated first header
// checks that the first section wins.
const QByteArray kFile =
    "[Download beendet.]\r\n"
    "DE=Download beendet.\r\n"
    "EN=Download finished.\r\n"
    "FR=T\xc3\xa9l\xc3\xa9" "chargement termin\xc3\xa9.\r\n"
    "[Download beendet.]\r\n"
    "EN=Second, ignored\r\n"
    "[gestartet]\r\n"
    "DE=gestartet\r\n"
    "[Kein Update verf\xc3\xbc" "gbar]\r\n"
    "EN=   No update available   \r\n"
    "[Leer]\r\n"
    "EN=\r\n"
    "[Mit Blank] \r\n"
    "EN=with blank\r\n"
    "[ohne Klammer\r\n"
    "EN=lost\r\n"
    "x\r\n"
    "[Am Ende]\r\n"
    "DE=Am Ende\r\n";

// A log that does not exist reads as empty, so an isEmpty() check also passes when nothing was
// ever written.
QByteArray readLog(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(UpdaterTranslator, EnglishLookUpsAndTheirEdges)
{
    velmora::test::TempSuite suite;
    const QString file = suite.writeFile(QStringLiteral("bin/languageupd.ini"), kFile);
    const QString log = suite.programDir() + QStringLiteral("/missing.txt");
    Translator t(log);
    t.subLoadLanguage(1, file);

    EXPECT_EQ(t.fnGetLangString(QStringLiteral("Download beendet.")), QStringLiteral("Download finished."));
    // Keys match regardless of case.
    EXPECT_EQ(t.fnGetLangString(QStringLiteral("download BEENDET.")), QStringLiteral("Download finished."));
    // No English line before the next header: the text stands for itself, unlogged.
    EXPECT_EQ(t.fnGetLangString(QStringLiteral("gestartet")), QStringLiteral("gestartet"));
    // The blanks around the translation in the file are trimmed away.
    EXPECT_EQ(t.fnGetLangString(QStringLiteral("Kein Update verfügbar")), QStringLiteral("No update available"));
    EXPECT_TRUE(readLog(log).isEmpty());

    // Empty translation, a key ending in "]", a header without "]" and the
    // last section: all shown in German and logged once.
    for (const char* missing : {"Leer", "Mit Blank", "ohne Klammer", "Am Ende", "Am Ende"})
        EXPECT_EQ(t.fnGetLangString(QString::fromUtf8(missing)), QString::fromUtf8(missing));
    EXPECT_EQ(readLog(log), QByteArray("[Leer]\nDE=Leer\nEN=Leer\n\n\n\n"
                                       "[Mit Blank]\nDE=Mit Blank\nEN=Mit Blank\n\n\n\n"
                                       "[ohne Klammer]\nDE=ohne Klammer\nEN=ohne Klammer\n\n\n\n"
                                       "[Am Ende]\nDE=Am Ende\nEN=Am Ende\n\n\n\n"));
    // The blank after the header's closing bracket makes the bracket part of the key, so the
    // section is found under this odd name and not under "Mit Blank".
    EXPECT_EQ(t.fnGetLangString(QStringLiteral("Mit Blank]")), QStringLiteral("with blank"));
}

TEST(UpdaterTranslator, FrenchGermanAndMissingFile)
{
    velmora::test::TempSuite suite;
    const QString file = suite.writeFile(QStringLiteral("bin/languageupd.ini"), kFile);
    const QString log = suite.programDir() + QStringLiteral("/missing.txt");
    {
        Translator fr(log);
        fr.subLoadLanguage(2, file);
        EXPECT_EQ(fr.fnGetLangString(QStringLiteral("Download beendet.")),
                  QStringLiteral("Téléchargement terminé."));
    }
    // Checked before the German translator runs, because that one writes to the same log.
    EXPECT_TRUE(readLog(log).isEmpty());
    {
        Translator de(log);
        de.subLoadLanguage(0, file);
        // German returns the text as it stands and logs it, even though the file has a DE line for
        // it.
        EXPECT_EQ(de.fnGetLangString(QStringLiteral("Download beendet.")), QStringLiteral("Download beendet."));
    }
    EXPECT_TRUE(readLog(log).contains("[Download beendet.]\nDE=Download beendet.\n"));
    {
        Translator none(log);
        // Loading an absent file does not throw. Its texts count as missing, so "gestartet" is
        // logged here although the English test, which has the file, leaves it unlogged.
        none.subLoadLanguage(1, suite.programDir() + QStringLiteral("/bin/absent.ini"));
        EXPECT_EQ(none.fnGetLangString(QStringLiteral("gestartet")), QStringLiteral("gestartet"));
    }
    EXPECT_TRUE(readLog(log).contains("[gestartet]"));
}

TEST(UpdaterTranslator, MissingTextsAreLoggedAsWindows1252)
{
    velmora::test::TempSuite suite;
    const QString log = suite.programDir() + QStringLiteral("/missing.txt");
    struct Case
    {
        const char* text; // UTF-8
        QByteArray logged;
    };
    // In Windows-1252, Ü is DC, ü is FC, ó is F3 and the euro sign is 80. Letters outside the code
    // page become one question mark each. The literals are split so that following hex digits such
    // as b, e, f and d stay out of the escapes.
    const Case cases[] = {
        {"Überprüfe auf Updates", "\xdc" "berpr\xfc" "fe auf Updates"},
        {"Preis in €", "Preis in \x80"},
        {"Łódź", "?\xf3" "d?"}, // no such letters in the code page
        {"gestartet", "gestartet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting without a log lets the comparison below cover the whole file and not just its
        // end.
        QFile::remove(log);
        Translator t(log);
        t.subLoadLanguage(0, QString());
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(t.fnGetLangString(text), text);
        EXPECT_EQ(readLog(log), "[" + c.logged + "]\nDE=" + c.logged + "\nEN=" + c.logged + "\n\n\n\n");
    }
}
