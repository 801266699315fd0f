/*
 * Checks modIni against real INI files in a temporary suite folder, both scrambled and plain. Some
 * tests write through modIni and read back, others write the file text by hand to get contents
 * that modIni would not store itself, such as altered checksums or broken pairs. The fixture gives
 * each test its own folder, so a test starts without a settings file. Tests of failures exchange
 * the global prompt for one that records the error and answers Leave, and must put the old prompt
 * back before they end.
 */
#include "common/settingsfile/modIni.h"

#include "common/errors/ErrorReporter.h"
#include "common/support/modHTML2Text.h"
#include "platform/registry/Registry.h"
#include "testsupport/ErrorNumber.h"
#include "testsupport/TempSuite.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace velmora::settingsfile;
namespace errors = velmora::errors;

namespace {

using velmora::test::errorNumberOf;

// Googletest builds a new fixture for each test, so m_suite and the file in it are not shared
// between tests.
class ModIni : public ::testing::Test
{
protected:
    QString file() const { return m_suite.binDir() + QStringLiteral("/Presido.ini"); }
    // Gives "" for a missing file as well as for an empty one; a test that must tell them apart
    // cannot use it.
    QString fileText() const
    {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    void writeFile(const QByteArray& text) const { m_suite.writeFile("bin/Presido.ini", text); }

    velmora::test::TempSuite m_suite;
};

// The 128 characters of the codes 0x80 to 0xFF, the half of the code page where a character's
// Unicode value can differ from its code.
QString allHighCodes()
{
    QString s;
    for (int i = 0x80; i <= 0xFF; ++i)
        s += velmora::support::ansiChar(i);
    return s;
}

} // namespace

TEST_F(ModIni, ScrambledLayoutIsHexPairsThenSumThenItsDigitCount)
{
    modIni ini({.key = QStringLiteral("AB")});
    // 'A'^'A' = 00, 'B'^'B' = 00, 'C'^'A' = 02; sum 65+66+67 = 198 (3 digits).
    EXPECT_EQ(ini.funIni_Krypt("ABC"), "0000021983");
    // No pairs, the sum 0 and its digit count 1. A scrambled empty value is therefore never an
    // empty text in the file.
    EXPECT_EQ(ini.funIni_Krypt(""), "01");
    EXPECT_EQ(ini.funIni_Dekrypt("0000021983"), "ABC");
    EXPECT_EQ(ini.funIni_Dekrypt("0000021983").size(), 3);
    // The sum counts plain codes in Windows-1252: "€" is 128.
    EXPECT_EQ(ini.funIni_Krypt(QStringLiteral("€")), "C11283");
    // 'z'^'A' = 3B; lower-case pairs read as well.
    EXPECT_EQ(ini.funIni_Dekrypt("3b1223"), "z");
}

TEST_F(ModIni, ValuesComeBackThroughTheFileInBothModes)
{
    modIni ini;
    // The lengths lie around 254 stored characters. 124 times 'a' (97) has the sum 12028, so 248
    // hex digits, 5 sum digits and the count make 254; 125 times 'b' (98) has the sum 12250 and
    // makes 250 + 5 + 1 = 256.
    const QString cases[] = {QString(),
                             QStringLiteral("x"),
                             QStringLiteral("Größe: 12,50 € – „gut“"),
                             allHighCodes(),
                             QString(124, QLatin1Char('a')),
                             QString(125, QLatin1Char('b')), // stored form past 254 characters
                             QString(255, QLatin1Char('c')),
                             QString(600, QLatin1Char('z'))};
    for (bool crypted : {true, false}) {
        int n = 0;
        for (const QString& text : cases) {
            SCOPED_TRACE(QStringLiteral("crypted %1 case %2").arg(crypted).arg(n).toStdString());
            // Each case has its own key, so an earlier value cannot stand in for one that was not
            // written.
            const QString key = QStringLiteral("Key%1").arg(n++);
            ASSERT_TRUE(ini.funIni_SetString(file(), "Save", key, text, crypted));
            // The default differs from every case, the empty text included, so a key that is not
            // found cannot pass as a value.
            EXPECT_EQ(ini.funIni_GetString(file(), "Save", key, "dflt", crypted), text);
        }
    }
}

TEST_F(ModIni, ScrambledNamesAreStableAndShowAsHexAndDigits)
{
    modIni ini;
    ASSERT_TRUE(ini.funIni_SetString(file(), "Save", "Start", "12,00 €"));
    ASSERT_TRUE(ini.funIni_SetLong(file(), "Save", "Netto", 1));
    const QString first = fileText();
    EXPECT_FALSE(first.contains("Save"));
    EXPECT_FALSE(first.contains("Start"));
    const auto sections = ini.funIni_GetAllSections(file());
    ASSERT_TRUE(sections);
    ASSERT_EQ(sections->size(), 1);
    // An even run of hex digits from the pairs, then decimal digits for the sum and its count.
    EXPECT_TRUE(QRegularExpression("^([0-9A-F]{2})+[0-9]+$").match(sections->first()).hasMatch());
    EXPECT_EQ(sections->first(), ini.funIni_Krypt("Save"));

    // Saving the same inputs again writes the same file.
    ASSERT_TRUE(ini.funIni_SetString(file(), "Save", "Start", "12,00 €"));
    // Names are looked up in their scrambled form, so the same name must give the same text each
    // time. Otherwise a second save would add lines instead of replacing the old ones.
    ASSERT_TRUE(ini.funIni_SetLong(file(), "Save", "Netto", 1));
    EXPECT_EQ(fileText(), first);
    EXPECT_EQ(ini.funIni_GetLong(file(), "Save", "Netto"), 1);
}

TEST_F(ModIni, AlteredChecksumOrAnotherKeyReadsEmpty)
{
    modIni ini;
    // '5' is 53 and '0' is 48, so the sum is 53 + 48 + 48 = 149.
    const QString stored = ini.funIni_Krypt("500"); // sum 149, 3 digits
    ASSERT_TRUE(stored.endsWith("1493"));
    QString altered = stored;
    // The last four characters are the sum and its count, "1493". Only the three sum digits
    // change, giving "1503": the value can still be taken apart, but 150 is not the sum of its
    // characters.
    altered.replace(altered.size() - 4, 3, "150");
    const QString one = ini.funIni_Krypt("1"); // sum 49, 2 digits
    QString alteredOne = one;
    // The stored text ends in "492"; the character before the count becomes 8, so the sum reads 48
    // instead of 49.
    alteredOne[alteredOne.size() - 2] = QLatin1Char('8');
    writeFile(QStringLiteral("[%1]\n%2=%3\n%4=%5\n")
                  .arg(ini.funIni_Krypt("Save"), ini.funIni_Krypt("Gewicht"), altered,
                       ini.funIni_Krypt("Manuell"), alteredOne)
                  .toUtf8());

    // The key is present, so a wrong checksum gives "" and not the default.
    EXPECT_EQ(ini.funIni_GetString(file(), "Save", "Gewicht", "dflt"), "");
    // The mismatch gives "" first, and toLong makes 0 of that; the default 7 is for a missing key.
    EXPECT_EQ(ini.funIni_GetLong(file(), "Save", "Manuell", 7), 0);

    // The pairs of another key give other characters, whose sum does not match.
    modIni other({.key = QStringLiteral("another key entirely")});
    EXPECT_EQ(other.funIni_Dekrypt(ini.funIni_Krypt("Hallo Welt")), "");
}

TEST_F(ModIni, MissingFileSectionOrKeyGivesTheDefault)
{
    modIni ini;
    for (bool crypted : {true, false}) {
        SCOPED_TRACE(crypted);
        EXPECT_EQ(ini.funIni_GetString(file(), "Save", "Start", "d ä", crypted), "d ä");
        EXPECT_EQ(ini.funIni_GetString(file(), "Save", "Start", QString(), crypted), "");
        EXPECT_EQ(ini.funIni_GetLong(file(), "Save", "Netto", -12, crypted), -12);
        // Now file and section exist, so the next two reads miss only the section "Save" and then
        // only the key "Stop".
        ASSERT_TRUE(ini.funIni_SetString(file(), "Other", "Start", "v", crypted));
        EXPECT_EQ(ini.funIni_GetString(file(), "Save", "Start", "d", crypted), "d");
        EXPECT_EQ(ini.funIni_GetString(file(), "Other", "Stop", "d", crypted), "d");
        // The second mode must begin without a file again, or its first reads would no longer test
        // the missing file.
        QFile::remove(file());
    }
}

TEST_F(ModIni, PlainNamesMatchWithoutRegardToCase)
{
    modIni ini;
    writeFile("[Konto]\nHTTPLink2=http://a/\nprozent20=1\n");
    EXPECT_EQ(ini.funIni_GetString(file(), "KONTO", "HTTPlink2", "", false), "http://a/");
    // The write finds the existing line by name without regard to case and changes its value only;
    // section and key keep the spelling they have in the file.
    ASSERT_TRUE(ini.funIni_SetString(file(), "konto", "Prozent20", "0", false));
    EXPECT_EQ(fileText(), "[Konto]\nHTTPLink2=http://a/\nprozent20=0\n");
    EXPECT_TRUE(ini.funIni_DelKey(file(), "KONTO", "httplink2", false));
    EXPECT_EQ(fileText(), "[Konto]\nprozent20=0\n");
}

TEST_F(ModIni, NegativeNumbersAndTheirText)
{
    modIni ini;
    // Written as a subtraction because 2147483648 does not fit an int, so the smallest value
    // cannot be had by putting a minus before it.
    ASSERT_TRUE(ini.funIni_SetLong(file(), "S", "n", -2147483647 - 1, false));
    EXPECT_EQ(fileText(), "[S]\nn=-2147483648\n");
    EXPECT_EQ(ini.funIni_GetLong(file(), "S", "n", 0, false), -2147483647 - 1);
    ASSERT_TRUE(ini.funIni_SetString(file(), "S", "t", "kein Wert", false));
    // A present text that is no number gives 0; the default 5 is not used.
    EXPECT_EQ(ini.funIni_GetLong(file(), "S", "t", 5, false), 0);
    // The scrambled form hides the names too, so this goes into a scrambled section beside the
    // plain [S] and does not replace its n.
    ASSERT_TRUE(ini.funIni_SetLong(file(), "S", "n", -42));
    EXPECT_EQ(ini.funIni_GetLong(file(), "S", "n"), -42);
}

TEST_F(ModIni, ListsKeepFileOrderAndGiveNoneWhenEmpty)
{
    modIni ini;
    EXPECT_FALSE(ini.funIni_GetAllSections(file(), false));
    EXPECT_FALSE(ini.funIni_GetAllKeys(file(), "Sofortkauf", false));
    // An empty file gives none just as the missing file above does; callers cannot tell the two
    // apart by this result.
    writeFile("");
    EXPECT_FALSE(ini.funIni_GetAllSections(file(), false));

    // Covers a comment line, an empty value, a section without lines, a value that holds "=", and
    // blanks around a key and its quoted value.
    writeFile("; note\n[Verkauf]\nb=2\nleer=\na=1\n[Leer]\n[Kauf]\nx=y=z\n"
              "[Zitat]\n t = \"<b>fett</b>\" \nT=2\n");
    EXPECT_EQ(ini.funIni_GetAllSections(file(), false),
              QStringList({"Verkauf", "Leer", "Kauf", "Zitat"}));
    EXPECT_EQ(ini.funIni_GetAllKeys(file(), "VERKAUF", false),
              QStringList({"b=2", "leer=", "a=1"}));
    EXPECT_EQ(ini.funIni_GetAllKeys(file(), "Kauf", false), QStringList({"x=y=z"}));
    // Lines come as stored: quotes kept, a second spelling of a key listed with its own value.
    EXPECT_EQ(ini.funIni_GetAllKeys(file(), "Zitat", false),
              QStringList({"t=\"<b>fett</b>\"", "T=2"}));
    // Reading one value takes the quotes off, unlike the list above, and the first of the two
    // lines that match "t" wins over "T=2".
    EXPECT_EQ(ini.funIni_GetString(file(), "Zitat", "t", "", false), "<b>fett</b>");
    // Two lines with the same key are both listed, and a line without "=" comes as it stands. The
    // line beginning with "#" is an entry here; the one beginning with ";" is left out.
    writeFile("[Sofortkauf]\n#Marke#=a/b\nName: /=xxx/Name\nName: /=xxx/Name2\nohne Gleich\n; c\n");
    EXPECT_EQ(ini.funIni_GetAllKeys(file(), "Sofortkauf", false),
              QStringList({"#Marke#=a/b", "Name: /=xxx/Name", "Name: /=xxx/Name2", "ohne Gleich"}));
    EXPECT_FALSE(ini.funIni_GetAllKeys(file(), "Leer", false));
    EXPECT_FALSE(ini.funIni_GetAllKeys(file(), "Fehlt", false));
}

TEST_F(ModIni, ValuesThatCannotBeTakenApartRaiseOrReport)
{
    modIni ini;
    const auto key = [&](const char* k) { return ini.funIni_Krypt(QString::fromLatin1(k)); };
    const auto s = ini.funIni_Krypt("S");
    // Three ways to fail. The empty value has no digit count at all. "15" claims five sum digits
    // but has one character left before the count. "ZZ01" splits well into the count 1, the sum 0
    // and the pair ZZ, which is not hex.
    QString text = QStringLiteral("[%1]\n%2=\n%3=15\n%4=ZZ01\n")
                       .arg(s, key("leer"), key("kurz"), key("nichthex"));
    writeFile(text.toUtf8());

    EXPECT_EQ(errorNumberOf([&] { ini.funIni_GetString(file(), "S", "leer"); }), 5);
    EXPECT_EQ(errorNumberOf([&] { ini.funIni_GetString(file(), "S", "kurz"); }), 5);
    EXPECT_EQ(errorNumberOf([&] { ini.funIni_GetString(file(), "S", "nichthex"); }), 13);
    EXPECT_EQ(errorNumberOf([&] { ini.funIni_GetLong(file(), "S", "leer"); }), 5);

    // Plain, the empty value is just empty.
    writeFile("[S]\nleer=\n");
    EXPECT_EQ(ini.funIni_GetString(file(), "S", "leer", "d", false), "");

    // Under the reporter the user is asked once; leaving gives the empty text.
    writeFile(text.toUtf8());
    modIni reported({.errors = OnError::Report});
    QList<int> asked;
    // The prompt refers to the local list `asked`, so it must not stay installed after this test.
    const errors::Prompt old = errors::setPrompt([&](const errors::ErrorInfo& e) -> short {
        asked << e.number;
        return errors::Leave;
    });
    EXPECT_EQ(reported.funIni_GetString(file(), "S", "nichthex", "d"), "");
    // A reported failure gives 0 and not the default 9.
    EXPECT_EQ(reported.funIni_GetLong(file(), "S", "leer", 9), 0);
    errors::setPrompt(old);
    // One entry for each read, in order: the failure inside funIni_GetLong is not reported a
    // second time on its way out.
    EXPECT_EQ(asked, QList<int>({13, 5}));
}

namespace {

// A command that reads a value that cannot be taken apart.
void cmdLesen_Click(const modIni& ini, const QString& file)
{
    VELMORA_PROC("frmTest", "Private Sub cmdLesen_Click()");
    QString value;
    VELMORA_LINE;
    value = ini.funIni_GetString(file, "S", "nichthex");
}

} // namespace

TEST_F(ModIni, AFailureIsReportedByTheCallerWhenItPassesOn)
{
    const modIni plain;
    writeFile(QStringLiteral("[%1]\n%2=ZZ01\n")
                  .arg(plain.funIni_Krypt("S"), plain.funIni_Krypt("nichthex"))
                  .toUtf8());
    struct Case
    {
        OnError mode;
        const char* module;
        const char* procedure;
        int line;
    };
    // The same failure in both modes; only the place it is reported from differs. Passed on, it is
    // reported under the command that called; otherwise under the modIni operation itself.
    const Case cases[] = {
        {OnError::Pass, "frmTest", "cmdLesen_Click", 50020},
        {OnError::Report, "modIni", "funIni_GetString", 50010},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.procedure);
        const modIni ini({.errors = c.mode});
        QList<errors::ErrorInfo> reported;
        const errors::Prompt old = errors::setPrompt([&](const errors::ErrorInfo& e) -> short {
            reported << e;
            return errors::Leave;
        });
        // Under Pass the exception leaves the command and is reported here. Under Report the read
        // has already dealt with it and returned "", so nothing is left for guard, and the count
        // below stays at one.
        errors::guard([&] { cmdLesen_Click(ini, file()); });
        errors::setPrompt(old);
        // Stops the test before reported[0] is read from an empty list.
        ASSERT_EQ(reported.size(), 1);
        EXPECT_EQ(reported[0].number, 13);
        EXPECT_EQ(reported[0].module, QString::fromLatin1(c.module));
        EXPECT_EQ(reported[0].procedure, QString::fromLatin1(c.procedure));
        EXPECT_EQ(reported[0].line, c.line);
    }
}

TEST_F(ModIni, CallersPassTheirOwnNumberReading)
{
    // A reader that drops a trailing euro sign, as the fee calculator's does.
    const auto dropEuro = [](QString t) {
        // The text is taken by value, so cutting off the sign (U+20AC) leaves the caller's text
        // alone.
        if (t.endsWith(QChar(0x20AC)))
            t.chop(1);
        return t;
    };
    // Both readers hold dropEuro by reference, and so do the copies kept in a modIni; dropEuro
    // must outlive `fee`. The checksum reading is wrapped too, which changes nothing for a sum
    // made of digits.
    NumberReaders euro{[&](const QString& t) { return germanReaders().toDouble(dropEuro(t)); },
                       [&](const QString& t) { return germanReaders().toLong(dropEuro(t)); }};
    modIni fee({.readers = euro});
    modIni plain;
    ASSERT_TRUE(fee.funIni_SetString(file(), "Save", "AnzahlArtikel", "3€"));
    EXPECT_EQ(fee.funIni_GetLong(file(), "Save", "AnzahlArtikel"), 3);
    // The standard reader finds no number in "3€" and gives 0, although the value itself was read
    // without error.
    EXPECT_EQ(plain.funIni_GetLong(file(), "Save", "AnzahlArtikel"), 0);
    // Both read the same scrambled text.
    EXPECT_EQ(plain.funIni_GetString(file(), "Save", "AnzahlArtikel"), "3€");
}

TEST_F(ModIni, KeyComesFromTheSettingWithTheBuiltInOneAsDefault)
{
    EXPECT_EQ(iniKey(), defaultIniKey());
    EXPECT_EQ(defaultIniKey().size(), 41);
    // Codes 33 to 126 only: printable ASCII without the blank.
    for (QChar c : defaultIniKey())
        EXPECT_TRUE(c.unicode() > 32 && c.unicode() < 127);

    // Made before the registry value is written, so it holds the built-in key; a later change of
    // the setting does not reach it.
    modIni builtIn;
    ASSERT_TRUE(builtIn.funIni_SetString(file(), "Save", "Start", "1,00"));
    using velmora::registry::Hive;
    ASSERT_TRUE(velmora::registry::write(Hive::LocalMachine, "SOFTWARE\\QUOR GMBH\\Scrambling",
                                         "IniKey", QStringLiteral("ein anderer Schluessel")));
    EXPECT_EQ(iniKey(), "ein anderer Schluessel");
    modIni configured;
    EXPECT_EQ(configured.options().key, "ein anderer Schluessel");
    // The other key scrambles "Save" and "Start" differently, so the names are not found at all
    // and the default comes back, not the "" of a wrong checksum.
    EXPECT_EQ(configured.funIni_GetString(file(), "Save", "Start", "d"), "d");
    ASSERT_TRUE(configured.funIni_SetString(file(), "Save", "Start", "2,00"));
    // A newly made modIni reads the setting again and so finds the value just written.
    EXPECT_EQ(modIni().funIni_GetString(file(), "Save", "Start"), "2,00");
}
