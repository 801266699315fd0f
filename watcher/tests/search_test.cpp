/*
 * Checks how a search form becomes a web address, how it becomes a line of text, and how such
 * lines are kept in a file. The address tests go through the helper address, which supplies the
 * two templates and the site, and compare the complete text, so the order of the parts is tested
 * with them. The file tests write and read in a temporary directory and also look at the raw
 * bytes, because the file uses a Windows code page with its own line ends.
 */
#include "watcher/search/SavedSearches.h"
#include "watcher/search/SearchAddress.h"

#include "common/errors/ErrorReporter.h"
#include "testsupport/TempSuite.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::watcher;

namespace {

// The template is followed directly by the words of the search, so both have to end in a slash.
const QString kSuche = QStringLiteral("http://s.example/search.ebay.de/");
const QString kBeendet = QStringLiteral("http://s.example/search-completed.ebay.de/");

QString address(const SearchForm& f, const QString& site = QStringLiteral("ebay.de"))
{
    return searchAddress(f, kSuche, kBeendet, site);
}

SearchForm words(const QString& text, const QString& minus = {}, int mode = 0)
{
    SearchForm f;
    f.text = text;
    f.minus = minus;
    f.mode = mode;
    return f;
}

// An encoded character becomes Q and the two hex digits of its Latin-1 code: "ö" is F6 and gives
// "QF6". The "é", the blank and a Q already in the text pass unchanged.
TEST(ConvertUmlaute, EncodesOnlyItsCharacters)
{
    struct Case
    {
        QString in, out;
    };
    const Case cases[] = {
        {QStringLiteral("Größe"), QStringLiteral("GrQF6QDFe")},
        {QStringLiteral("A&B"), QStringLiteral("AQ26B")},
        {QStringLiteral("ÄÖÜäöü"), QStringLiteral("QC4QD6QDCQE4QF6QFC")},
        {QStringLiteral("éß-Q_ 1"), QStringLiteral("éQDF-Q_ 1")},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        QString text = c.in;
        EXPECT_EQ(convertUmlaute(text), c.out);
        // Callers who still need the plain text have to keep a copy before the call.
        EXPECT_EQ(text, c.out); // the argument is replaced as well
    }
}

TEST(SearchAddress, WordsModesAndExcludedWords)
{
    struct Case
    {
        const char* name;
        SearchForm form;
        QString tail; // behind the template
    };
    // The words appear twice. In the path all of them, wanted and excluded, are joined by "-"; in
    // the title Q20 is the blank and Q2d the minus before an excluded word. Mode 1 puts the wanted
    // words into Q28 and Q29, the brackets, and mode 2 into Q22, the quotes, where the blank
    // between them stays plain. "x\r\ny\nz" gives three words and no empty one, so a CR LF pair
    // counts as one blank, whereas two typed blanks do give an empty word.
    const Case cases[] = {
        {"all words", words(QStringLiteral("alte uhr"), QStringLiteral("kette")),
         QStringLiteral(
             "alte-uhr-kette_W0QQfromZR6QQsalocatedincountryZ77QQsatitleZalteQ20uhrQ20Q2d"
             "ketteQQsorecordsperpageZ1000")},
        {"any word", words(QStringLiteral("alte uhr"), QStringLiteral("kette"), 1),
         QStringLiteral("alte-uhr-kette_W0QQfromZR6QQsalocatedincountryZ77QQsatitleZQ28alteQ20uhr"
                        "Q29Q20Q2dketteQQsorecordsperpageZ1000")},
        {"exact phrase", words(QStringLiteral("alte uhr"), QStringLiteral("kette"), 2),
         QStringLiteral("alte-uhr-kette_W0QQfromZR6QQsalocatedincountryZ77QQsatitleZQ22alte "
                        "uhrQ22Q20Q2dketteQQsorecordsperpageZ1000")},
        {"exact phrase ends in the last excluded word",
         words(QStringLiteral("a"), QStringLiteral("x y"), 2),
         QStringLiteral("a-x-y_W0QQfromZR6QQsalocatedincountryZ77QQsatitleZQ22aQ22Q20Q2dxQ20Q2dyQQ"
                        "sorecordsperpageZ1000")},
        {"any word without excluded words", words(QStringLiteral("a b"), {}, 1),
         QStringLiteral("a-b_W0QQfromZR6QQsalocatedincountryZ77QQsatitleZQ28aQ20bQ29QQ"
                        "sorecordsperpageZ1000")},
        {"umlauts in path and title", words(QStringLiteral(" Größe "), QStringLiteral("A&B")),
         QStringLiteral("GrQF6QDFe-AQ26B_W0QQfromZR6QQsalocatedincountryZ77QQsatitleZGrQF6QDFeQ20"
                        "Q2dAQ26BQQsorecordsperpageZ1000")},
        {"two blanks give an empty word", words(QStringLiteral("a  b")),
         QStringLiteral("a--b_W0QQfromZR6QQsalocatedincountryZ77QQsatitleZaQ20Q20bQQ"
                        "sorecordsperpageZ1000")},
        {"line breaks among excluded words are blanks",
         words(QStringLiteral("a"), QStringLiteral("x\r\ny\nz")),
         QStringLiteral("a-x-y-z_W0QQfromZR6QQsalocatedincountryZ77QQsatitleZaQ20Q2dxQ20Q2dyQ20Q2d"
                        "zQQsorecordsperpageZ1000")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(address(c.form), kSuche + c.tail);
    }
}

TEST(SearchAddress, EveryBoxAndSite)
{
    // Each option's text, in the order the address holds them.
    const QString site77 = QStringLiteral("salocatedincountryZ77QQ");
    // The six lowest bits stand for the six boxes, so 0 to 63 covers every combination. For 5,
    // beendet and payPal are set: the address starts with the template for ended auctions and has
    // "sapaypalZ1QQ" between site and title.
    for (int bits = 0; bits < 64; ++bits) {
        SearchForm f = words(QStringLiteral("uhr"));
        f.beendet = bits & 1;
        f.neu = bits & 2;
        f.payPal = bits & 4;
        f.sofort = bits & 8;
        f.nurAuktion = bits & 16;
        f.artikelBez = bits & 32;
        QString expected = (f.beendet ? kBeendet : kSuche) + QStringLiteral("uhr_W0QQfromZR6QQ");
        if (f.neu)
            expected += QStringLiteral("ga3802Z10425QQ");
        expected += site77;
        if (f.payPal)
            expected += QStringLiteral("sapaypalZ1QQ");
        // The two sale boxes don't exclude each other: with both ticked the address holds both
        // parts, Z2 before Z1.
        if (f.sofort)
            expected += QStringLiteral("sasaleclassZ2QQ");
        if (f.nurAuktion)
            expected += QStringLiteral("sasaleclassZ1QQ");
        expected += QStringLiteral("satitleZuhrQQsorecordsperpageZ1000");
        // This option stands behind the number of records and therefore brings its separator QQ in
        // front.
        expected += f.artikelBez ? QStringLiteral("QQsotextsearchedZ2") : QString();
        SCOPED_TRACE(bits);
        EXPECT_EQ(address(f), expected);
    }
    struct Site
    {
        const char* site;
        QString part;
    };
    // The site is compared with its capitals, so "EBAY.DE" gets no country part, just like a site
    // that isn't known.
    const Site sites[] = {{"ebay.de", site77},
                          {"ebay.at", QStringLiteral("salocatedincountryZ16QQ")},
                          {"EBAY.DE", {}},
                          {"ebay.ch", {}}};
    for (const Site& s : sites) {
        SCOPED_TRACE(s.site);
        EXPECT_EQ(address(words(QStringLiteral("uhr")), QLatin1String(s.site)),
                  kSuche + QStringLiteral("uhr_W0QQfromZR6QQ") + s.part +
                      QStringLiteral("satitleZuhrQQsorecordsperpageZ1000"));
    }
}

TEST(SearchAddress, CategoryAndPricesAsGiven)
{
    SearchForm f = words(QStringLiteral("uhr"));
    // The name does not appear in the address; the number alone picks the category. The prices
    // keep their comma, and the upper one comes first.
    f.categoryName = QStringLiteral("Uhren & Schmuck");
    f.categoryNumber = QStringLiteral("281");
    f.pricelo = QStringLiteral("10,50");
    f.pricehi = QStringLiteral("50");
    EXPECT_EQ(address(f), kSuche + QStringLiteral("uhr_W0QQfromZR6QQsalocatedincountryZ77QQ"
                                                  "sacategoryZ281QQsapricehiZ50QQsapriceloZ10,"
                                                  "50QQsatitleZuhrQQsorecordsperpageZ1000"));
}

TEST(SavedSearchLine, TwelveFields)
{
    SearchForm f = words(QStringLiteral("alte uhr"));
    f.pricelo = QStringLiteral("10");
    f.pricehi = QStringLiteral("50");
    f.nurAuktion = true;
    // Field 2 is the mode, 4 and 5 the prices, 9 nurAuktion, 11 the excluded words and 12 beendet.
    // The form has no category name here, and the line says "Alle Kategorien".
    EXPECT_EQ(optionLine(f), QStringLiteral("alte uhr|0|Alle Kategorien|10|50|0|0|0|1|0||0"));
    // The break has to become a blank, since a saved search takes one line of the file.
    f.minus = QStringLiteral("a\r\nb");
    f.beendet = true;
    f.mode = 2;
    EXPECT_EQ(optionLine(f), QStringLiteral("alte uhr|2|Alle Kategorien|10|50|0|0|0|1|0|a b|1"));
}

class SavedSearchFileTest : public ::testing::Test
{
protected:
    QByteArray fileBytes() const
    {
        QFile f(m_suite.binDir() + QStringLiteral("/Suche.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    test::TempSuite m_suite;
};

TEST_F(SavedSearchFileTest, WrittenInTheWindowsCodePageAndReadBack)
{
    // Before the first save there is no file, and reading gives an empty list.
    EXPECT_TRUE(Read_suche().isEmpty());
    const QStringList lines{QStringLiteral("Größe 5 €|0|Alle Kategorien||||0|0|0|0||0"), QString(),
                            QStringLiteral("Łódź|1|x")};
    Suche_ProtokolFunction(lines);
    // The literal is split after \xdf and \xf3 because the following "e" and "d" are hex digits
    // and would be taken into the escape. The euro sign is the one byte 80 in this code page; "Ł"
    // and "ź" have no place in it and become "?".
    EXPECT_EQ(fileBytes(), QByteArray("Gr\xf6\xdf"
                                      "e 5 \x80|0|Alle Kategorien||||0|0|0|0||0\r\n\r\n?\xf3"
                                      "d?|1|x\r\n"));
    // What was lost in writing stays lost: the third line comes back with its question marks,
    // while the empty line survives.
    EXPECT_EQ(Read_suche(), (QStringList{lines[0], QString(), QStringLiteral("?ód?|1|x")}));
    // Rewritten whole; a file named in another case is the same file.
    Suche_ProtokolFunction({QStringLiteral("eins")});
    EXPECT_EQ(fileBytes(), QByteArray("eins\r\n"));
    QFile::rename(m_suite.binDir() + QStringLiteral("/Suche.txt"),
                  m_suite.binDir() + QStringLiteral("/SUCHE.TXT"));
    EXPECT_EQ(Read_suche(), QStringList{QStringLiteral("eins")});
    // A last line without its line end, and lone line ends, still count.
    m_suite.writeFile(QStringLiteral("bin/SUCHE.TXT"), "a\nb\rc\r\n\r\nd");
    // CR, LF and the pair CR LF each end one line. The second pair follows the first directly and
    // gives the empty entry between "c" and "d".
    EXPECT_EQ(Read_suche(), (QStringList{QStringLiteral("a"), QStringLiteral("b"),
                                         QStringLiteral("c"), QString(), QStringLiteral("d")}));
}

} // namespace
