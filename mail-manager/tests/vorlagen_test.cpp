/*
 * Covers the template files and the small text and price helpers around them.
 * Read_Protokoll_Version picks a standard template by two flags and a number and makes it the
 * current file, whose path sVorlagenDatei() holds; readRTF and WriteRTF then work on that path.
 * Files are written into the fixture's own directory as raw bytes, so encoding and line ends can
 * be checked exactly. The last test compares the shipped template list with the shipped files.
 */
#include "mail-manager/core/Details.h"
#include "mail-manager/core/Records.h"
#include "mail-manager/core/Vorlagen.h"
#include "mail-manager/tests/PosteloFixture.h"

#include <QDir>
#include <QFile>

using namespace velmora::postelo;
using velmora::postelo::test::PosteloFixture;

namespace {

TEST(TextHelpers, ChecklaengeAndSetExtension)
{
    // Up to 254 characters pass unchanged; longer text is cut to 254.
    for (int n : {0, 1, 254})
        EXPECT_EQ(checklaenge(QString(n, QLatin1Char('a'))).size(), n);
    for (int n : {255, 256, 1000})
        EXPECT_EQ(checklaenge(QString(n, QLatin1Char('a'))).size(), 254);

    struct Case
    {
        const char* text;
        const char* ext;
        const char* expected;
    };
    // The extension starts at the first dot of the file name, so a.b.dat becomes a.datV. Dots in
    // directory names do not count, with either slash or backslash as separator.
    const Case cases[] = {
        {"meine", ".datV", "meine.datV"},
        {"a.b.dat", ".datV", "a.datV"},
        {"/home/u/Vorlagen.v2/brief", ".dat", "/home/u/Vorlagen.v2/brief.dat"},
        {"/home/u/Vorlagen.v2/brief.alt.datV", ".dat", "/home/u/Vorlagen.v2/brief.dat"},
        {"C:\\Vorlagen.v2\\x0", ".dat", "C:\\Vorlagen.v2\\x0.dat"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(setExtension(QString::fromUtf8(c.text), QString::fromUtf8(c.ext)), QString::fromUtf8(c.expected));

    // Filter 2 stands for .datV and filter 1 for .dat. The chosen filter decides the ending, and
    // even a difference in case, as in .datv, is corrected.
    EXPECT_EQ(savedTemplatePath(QStringLiteral("/t/eigen.datV"), 2), QStringLiteral("/t/eigen.datV"));
    EXPECT_EQ(savedTemplatePath(QStringLiteral("/t/eigen"), 2), QStringLiteral("/t/eigen.datV"));
    EXPECT_EQ(savedTemplatePath(QStringLiteral("/t/eigen.datv"), 2), QStringLiteral("/t/eigen.datV"));
    EXPECT_EQ(savedTemplatePath(QStringLiteral("/t/eigen.datV"), 1), QStringLiteral("/t/eigen.dat"));
    EXPECT_EQ(initialTemplateFilter(QStringLiteral("/t/a.datV")), 2);
    EXPECT_EQ(initialTemplateFilter(QStringLiteral("/t/a.dat")), 1);
    EXPECT_EQ(initialTemplateFilter(QString()), 1);
}

TEST(Details, ShippingTotalAndDays)
{
    // 12,50 * 2 + 4,90 = 29,90, with or without the currency prefix.
    EXPECT_EQ(berechneVersand(QStringLiteral("EUR 12,50"), QStringLiteral("2"), QStringLiteral("EUR 4,90")),
              QStringLiteral("29,90"));
    EXPECT_EQ(berechneVersand(QStringLiteral("12,50"), QStringLiteral("2"), QStringLiteral("4,90")),
              QStringLiteral("29,90"));
    // The quantity is rounded to a whole number, halves going to the even neighbour: 2,5 counts as
    // 2 and 3,5 as 4. An empty shipping price counts as zero.
    EXPECT_EQ(berechneVersand(QStringLiteral("10"), QStringLiteral("2,5"), QString()), QStringLiteral("20,00"));
    EXPECT_EQ(berechneVersand(QStringLiteral("10"), QStringLiteral("3,5"), QString()), QStringLiteral("40,00"));
    EXPECT_EQ(berechneVersand(QStringLiteral("1234,5"), QStringLiteral("1"), QString()), QStringLiteral("1.234,50"));
    // Amounts below one are printed without a leading zero.
    EXPECT_EQ(berechneVersand(QStringLiteral("0,5"), QStringLiteral("1"), QString()), QStringLiteral(",50"));
    // An empty or non-numeric quantity gives no result at all, unlike an empty shipping price.
    EXPECT_FALSE(berechneVersand(QStringLiteral("1"), QString(), QString()).has_value());
    EXPECT_FALSE(berechneVersand(QStringLiteral("1"), QStringLiteral("x"), QString()).has_value());
    // Calendar days are counted and the time of day is ignored: 20 left in December, 31 in
    // January, 28 in February and 12 in March make 91.
    EXPECT_EQ(daysSinceEnd(QStringLiteral("11.12.2026 23:59:00"), QDate(2027, 3, 12)), 91);
    EXPECT_FALSE(daysSinceEnd(QStringLiteral("bald"), QDate(2027, 3, 12)).has_value());
}

// The current template path outlives a single test, so it is cleared before and after each one to
// keep tests independent of their order.
class VorlagenTest : public PosteloFixture
{
protected:
    VorlagenTest() { sVorlagenDatei().clear(); }
    ~VorlagenTest() override { sVorlagenDatei().clear(); }
};

TEST_F(VorlagenTest, StandardTemplatesByKindAndNumber)
{
    suite.writeFile(QStringLiteral("bin/x3.dat"), "a\r\nb");
    // Single Windows-1252 bytes. The literal is split because the hex escape would otherwise
    // swallow the following e as another digit.
    suite.writeFile(QStringLiteral("bin/z3.dat"), "Gr\xfc\xdf" "e [#ebaynameto#]\r\n");
    suite.writeFile(QStringLiteral("bin/w0.dat"), "");
    // The two flags select the letter: x for neither, y for the first, w for the second, z for
    // both. Reading ends the last line with a line break if it has none; z3.dat already has one
    // and gets no second.
    EXPECT_EQ(Read_Protokoll_Version(QStringLiteral("3"), false, false), QStringLiteral("a\r\nb\r\n"));
    EXPECT_TRUE(sVorlagenDatei().endsWith(QStringLiteral("/bin/x3.dat")));
    EXPECT_EQ(Read_Protokoll_Version(QStringLiteral("3"), true, true), QStringLiteral("Grüße [#ebaynameto#]\r\n"));
    // Reads the current file again, which the call above set to z3.dat.
    EXPECT_EQ(readRTF(), QStringLiteral("Grüße [#ebaynameto#]\r\n"));
    // Missing: empty, and the current file stays.
    EXPECT_EQ(Read_Protokoll_Version(QStringLiteral("7"), true, false), QString());
    EXPECT_TRUE(sVorlagenDatei().endsWith(QStringLiteral("/bin/z3.dat")));
    // An empty existing file still becomes the current one.
    EXPECT_EQ(Read_Protokoll_Version(QStringLiteral("0"), false, true), QString());
    EXPECT_TRUE(sVorlagenDatei().endsWith(QStringLiteral("/bin/w0.dat")));
    EXPECT_EQ(templateLetter(true, false), QStringLiteral("y"));
    // A last byte that could start a UTF-8 sequence is a Windows-1252 letter, not dropped.
    suite.writeFile(QStringLiteral("bin/y4.dat"), "Caf\xe9");
    EXPECT_EQ(Read_Protokoll_Version(QStringLiteral("4"), true, false), QStringLiteral("Café\r\n"));
}

TEST_F(VorlagenTest, WritingAsksBeforeOverwritingAndWritesSingleBytes)
{
    sVorlagenDatei() = suite.programDir() + QStringLiteral("/eigen.datV");
    // The file does not exist yet, so nothing is asked.
    EXPECT_TRUE(WriteRTF(QStringLiteral("Hallo Jürgen")));
    EXPECT_TRUE(prompts.shown.empty());
    QFile f(sVorlagenDatei());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Writing adds no line break; the one seen through readRTF below comes from reading.
    EXPECT_EQ(f.readAll(), QByteArray("Hallo J\xfcrgen"));
    f.close();
    // Queues the reply to the next question. A refusal makes WriteRTF return false and leaves the
    // old content in place.
    prompts.answers = {false};
    EXPECT_FALSE(WriteRTF(QStringLiteral("anders")));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral(
                                   "Die Datei exisitiert schon, soll die Datei überschrieben werden?")});
    EXPECT_EQ(readRTF(), QStringLiteral("Hallo Jürgen\r\n"));
    prompts.answers = {true};
    EXPECT_TRUE(WriteRTF(QStringLiteral("anders")));
    EXPECT_EQ(readRTF(), QStringLiteral("anders\r\n"));
}

TEST_F(VorlagenTest, ShippedListNamesEveryShippedFile)
{
    QDir shipped(QStringLiteral(POSTELO_SOURCE_DIR "/bin"));
    QFile ini(shipped.filePath(QStringLiteral("Vorlagen.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The list is read from the test's program directory, while the template files are looked up
    // in the source tree.
    suite.writeFile(QStringLiteral("bin/Vorlagen.ini"), ini.readAll());
    for (bool grouped : {false, true})
        for (bool purchase : {false, true}) {
            const TemplateList list = readTemplateList(purchase, grouped);
            // Without this check an empty list would skip the loop below and pass.
            ASSERT_FALSE(list.names.isEmpty());
            EXPECT_EQ(list.names.size(), list.subjects.size());
            // The position in the list is the file number: entry 3 for a purchase that is not
            // grouped needs templates/y3.dat. Names and subjects share that index, so their sizes
            // must match.
            for (int i = 0; i < list.names.size(); ++i) {
                EXPECT_FALSE(list.names[i].isEmpty());
                EXPECT_TRUE(QFile::exists(shipped.filePath(QStringLiteral("templates/") +
                                                           templateLetter(purchase, grouped) +
                                                           QString::number(i) + QStringLiteral(".dat"))));
            }
        }
}

} // namespace
