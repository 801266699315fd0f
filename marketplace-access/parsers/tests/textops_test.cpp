/*
 * Checks the text primitives for searching, cutting, splitting and reading numbers in a page. A
 * PageSource holds the text and hands out PageText windows, whose positions count from 1 and whose
 * searches return 0 for no match. Fixed cases pin down positions, window edges and the numbers
 * carried by ParseFailure. Random texts then compare the searches with QString's own indexOf,
 * lastIndexOf and split, and finally prepared Literals with the plain search.
 */
#include "marketplace-access/parsers/TextOps.h"

#include <QRandomGenerator>
#include <QStringList>

#include <gtest/gtest.h>

using namespace velmora::quellin::detail;

namespace {

// Runs f and returns the number of the ParseFailure it throws, or 0 if it throws nothing.
// Exceptions of other types pass through. The tests meet 5 for a bad position or length, 6 for
// overflow, 9 for a missing piece and 13 for text that is no number.
int failureNumber(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ParseFailure& e) {
        return e.number;
    }
    return 0;
}

} // namespace

TEST(TextOps, SearchIsOneBasedAndIgnoresCaseUnlessExact)
{
    // 17 characters: the blanks stand at 4 and 14, V at 5 and z at 17.
    const PageSource source(QStringLiteral("abc VERKÄUFER xyz"));
    const PageText t = source.text();
    EXPECT_EQ(t.search(u"abc", 1), 1);
    EXPECT_EQ(t.search(u"verkäufer", 1), 5);
    EXPECT_EQ(t.searchExact(u"verkäufer", 1), 0);
    EXPECT_EQ(t.search(u"abc", 2), 0);
    EXPECT_EQ(t.search(u"xyz", 15), 15);
    EXPECT_EQ(t.search(u"z", 17), 17);
    EXPECT_EQ(t.search(u"z", 18), 0); // beyond the end
    // A start below 1 is a failure, while a start beyond the end only finds nothing.
    EXPECT_EQ(failureNumber([&] { t.search(u"a", 0); }), 5);
    // A match has to end before the given position: from 15 the blank at 14 counts, from 4 the
    // blank at 4 itself does not.
    EXPECT_EQ(t.searchBack(u" ", 15), 14);
    EXPECT_EQ(t.searchBack(u" ", 4), 0);
}

TEST(TextOps, CutAndPiecesWorkInsideTheirWindow)
{
    const PageSource source(QStringLiteral("0123456789"));
    const PageText t = source.text();
    EXPECT_EQ(t.cut(3, 4).toString(), QStringLiteral("2345"));
    // A length beyond the end is clipped, and a start just behind the end gives an empty text
    // instead of a failure.
    EXPECT_EQ(t.cut(9, 10).toString(), QStringLiteral("89"));
    EXPECT_EQ(t.cut(11, 2).toString(), QString());
    EXPECT_EQ(t.cut(5, 0).toString(), QString());
    EXPECT_EQ(failureNumber([&] { t.cut(0, 1); }), 5);
    EXPECT_EQ(failureNumber([&] { t.cut(1, -1); }), 5);

    const PageText inner = t.cut(3, 4); // "2345"
    // Positions count from the start of the window: 4 is the third character of "2345", though the
    // fifth of the source.
    EXPECT_EQ(inner.search(u"4", 1), 3);
    EXPECT_EQ(inner.search(u"8", 1), 0); // outside the window

    const PageSource split(QStringLiteral("a<B>b<b>c"));
    const PageText s = split.text();
    // Pieces count from 0, unlike positions. Ignoring case the text has three; with Case::Exact
    // only the second tag separates, leaving "a<B>b" and "c".
    EXPECT_EQ(s.piece(u"<b>", 0).toString(), QStringLiteral("a"));
    EXPECT_EQ(s.piece(u"<b>", 2).toString(), QStringLiteral("c"));
    EXPECT_EQ(s.piece(u"<b>", 1, Case::Exact).toString(), QStringLiteral("c"));
    EXPECT_EQ(failureNumber([&] { s.piece(u"<b>", 3); }), 9);
    const PageSource arrows(QStringLiteral("x>y>z"));
    EXPECT_EQ(arrows.text().lastPiece(u">").toString(), QStringLiteral("z"));
    // Without the separator the last piece is the whole text.
    EXPECT_EQ(arrows.text().lastPiece(u"#").toString(), QStringLiteral("x>y>z"));
    // An empty text has no pieces, not even piece 0.
    const PageSource empty{QString()};
    EXPECT_EQ(failureNumber([&] { empty.text().piece(u"x", 0); }), 9);
    // The same holds for a window cut down to nothing, not only for an empty source.
    EXPECT_EQ(failureNumber([&] { s.piece(u"<b>", 1).cut(2, 0).piece(u"q", 0); }), 9);
}

TEST(TextOps, NumbersReadAsTheTableSays)
{
    struct Case
    {
        const char16_t* text;
        // A point is a decimal point here but a thousands separator for the whole-number readers,
        // so 1.234 reads as 1.234 and as 1234. A comma ends the leading number, yet is the decimal
        // sign for whole numbers.
        double leading;
        // Halves go to the even neighbour: 2,5 gives 2 and 3,5 gives 4. The value -999 only marks
        // text that is no whole number, for which the lenient reader returns 0 and the strict one
        // fails with 13.
        qint32 lenient; // strict fails where this is -999
    } cases[] = {
        {u"42", 42, 42},       {u" 1 2 3 ", 123, -999}, {u"1.234", 1.234, 1234},
        {u"2,5", 2, 2},        {u"3,5", 3, 4},          {u"-7", -7, -7},
        {u"1e3x", 1000, -999}, {u"&H1F", 31, -999},     {u"privat", 0, -999},
        {u"", 0, -999},        {u"  12  ", 12, 12},     {u"12abc", 12, -999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        const QString text = QString::fromUtf16(c.text);
        EXPECT_DOUBLE_EQ(leadingNumber(text), c.leading);
        if (c.lenient == -999) {
            EXPECT_EQ(lenientWholeNumber(text), 0);
            EXPECT_EQ(failureNumber([&] { strictWholeNumber(text); }), 13);
        } else {
            EXPECT_EQ(lenientWholeNumber(text), c.lenient);
            EXPECT_EQ(strictWholeNumber(text), c.lenient);
        }
    }
    // Leading number only: blanks inside, a bare decimal point, octal, a
    // second point, a carriage return that ends the number.
    EXPECT_DOUBLE_EQ(leadingNumber(u"- 5"), -5);
    EXPECT_DOUBLE_EQ(leadingNumber(u".5"), 0.5);
    EXPECT_DOUBLE_EQ(leadingNumber(u"&O17"), 15);
    EXPECT_DOUBLE_EQ(leadingNumber(u"1.2.3"), 1.2);
    EXPECT_DOUBLE_EQ(leadingNumber(u"\t4\n2\r9"), 42);
    EXPECT_EQ(roundToInteger(2.5), 2);
    EXPECT_EQ(roundToInteger(-3.5), -4);
    // One more than a signed 16-bit integer can hold.
    EXPECT_EQ(failureNumber([] { roundToInteger(32768); }), 6);
    // Overflow is told from bad text: 3000000000 is a number but exceeds 32 bits, so it fails with
    // 6 and not with 13.
    EXPECT_EQ(failureNumber([] { strictWholeNumber(u"3000000000"); }), 6);
    // Only plain blanks are trimmed; the non-breaking space stays and shields nothing but itself.
    EXPECT_EQ(trimBlanks(QStringLiteral("  a\u00A0 ")), QStringLiteral("a\u00A0"));
}

TEST(TextOps, SearchAgreesWithAPlainScanEverywhere)
{
    // Short alphabets make many near-matches, at every offset from the
    // window's ends, so that the eight-at-a-time test meets all its edges.
    QRandomGenerator rng(1970);
    const QString alphabet = QStringLiteral("ab<>\"=Aä");
    for (int round = 0; round < 400; ++round) {
        QString hay;
        const int len = rng.bounded(0, 70);
        for (int i = 0; i < len; ++i)
            hay += alphabet[rng.bounded(int(alphabet.size()))];
        QString needle;
        // The upper bound is exclusive, so needles have 1 to 4 characters.
        const int nlen = rng.bounded(1, 5);
        for (int i = 0; i < nlen; ++i)
            needle += alphabet[rng.bounded(int(alphabet.size()))];
        const PageSource source(hay);
        const PageText t = source.text();
        // Includes the start just behind the last character, where nothing may be found.
        for (qsizetype from = 1; from <= len + 1; ++from) {
            SCOPED_TRACE(QString(hay + QStringLiteral(" / ") + needle).toStdString());
            // indexOf counts from 0 and gives -1 for no match, so adding 1 yields both the
            // position and the 0.
            EXPECT_EQ(t.searchExact(needle, from), hay.indexOf(needle, from - 1) + 1);
            EXPECT_EQ(t.search(needle, from),
                      hay.indexOf(needle, from - 1, Qt::CaseInsensitive) + 1);
        }
    }
}

// Without regard to case a search finds what it finds in the lower-cased page,
// also where characters above ASCII lower-case into it ("İ" to "i", the Kelvin
// sign to "k") and where the literal's ends are no ASCII.
TEST(TextOps, SearchIgnoringCaseAgreesWithTheLowerCasedText)
{
    // A fixed seed repeats the same texts on each run, so a failing round can be reproduced.
    QRandomGenerator rng(2005);
    const QString alphabet = QString::fromUtf8("iIkK<>\"aÄäÿ\u0130\u212A\u0178\u00A0 ");
    for (int round = 0; round < 600; ++round) {
        QString hay;
        const int len = rng.bounded(0, 80);
        for (int i = 0; i < len; ++i)
            hay += alphabet[rng.bounded(int(alphabet.size()))];
        QString needle;
        const int nlen = rng.bounded(1, 5);
        for (int i = 0; i < nlen; ++i)
            needle += alphabet[rng.bounded(int(alphabet.size()))];
        const PageSource source(hay);
        const PageText t = source.text();
        // Positions in the folded text are compared with positions in the original, so foldCase
        // has to give exactly one character for each one it reads.
        const QString foldedHay = foldCase(hay);
        const QString foldedNeedle = foldCase(needle);
        SCOPED_TRACE(QString(hay + QStringLiteral(" / ") + needle).toStdString());
        for (qsizetype from = 1; from <= len + 1; ++from) {
            ASSERT_EQ(t.search(needle, from), foldedHay.indexOf(foldedNeedle, from - 1) + 1);
            // Highest zero-based start whose match still ends before from. Below 0 there is no
            // room for one, and lastIndexOf would take a negative start as counted from the end,
            // hence the guard.
            const qsizetype last = from - nlen - 1;
            ASSERT_EQ(t.searchBack(needle, from),
                      last < 0 ? 0 : foldedHay.lastIndexOf(foldedNeedle, last) + 1);
        }
        const QStringList pieces = foldedHay.split(foldedNeedle);
        // An empty text is left out because split() gives one empty piece for it, while piece()
        // fails with 9.
        for (qsizetype n = 0; n < pieces.size() && len > 0; ++n) {
            const PageText p = t.piece(needle, n);
            EXPECT_EQ(foldCase(p.view()), pieces[n]);
        }
        if (len > 0) {
            EXPECT_EQ(foldCase(t.lastPiece(needle).view()), pieces.last());
        }
    }
}

// A literal prepared once finds what the plain search finds, and where it
// stands: literals of every length up to beyond sixteen characters, taken from
// the text with their case changed, near both ends of the text and with
// characters above 0xFF that lower-case into the literal's.
TEST(TextOps, PreparedLiteralsAgreeWithThePlainSearch)
{
    QRandomGenerator rng(2026);
    const QString alphabet = QString::fromUtf8("iIkK<>/\"=aAÄäÿ\u0130\u212A\u0178 ");
    for (int round = 0; round < 800; ++round) {
        QString hay;
        const int len = rng.bounded(0, 120);
        for (int i = 0; i < len; ++i)
            hay += alphabet[rng.bounded(int(alphabet.size()))];
        QString needle;
        // About three rounds in four take the needle from the text itself, so that long needles
        // are found often enough to test a hit.
        if (len > 0 && rng.bounded(4) != 0) {
            const int start = rng.bounded(len);
            // mid() clips at the end of the text, so a needle taken there may be shorter than the
            // 1 to 20 characters drawn.
            needle = hay.mid(start, rng.bounded(1, 21));
            for (QChar& c : needle)
                if (rng.bounded(3) == 0)
                    c = c.isUpper() ? c.toLower() : c.toUpper();
        } else {
            for (int i = rng.bounded(1, 20); i > 0; --i)
                needle += alphabet[rng.bounded(int(alphabet.size()))];
        }
        const PageSource source(hay);
        const PageText t = source.text();
        const Literal ignoring(needle);
        const Literal exact(needle, Case::Exact);
        SCOPED_TRACE(QString(hay + QStringLiteral(" / ") + needle).toStdString());
        for (qsizetype from = 1; from <= len + 1; ++from) {
            ASSERT_EQ(t.search(ignoring, from), t.search(needle, from));
            ASSERT_EQ(t.search(exact, from), t.searchExact(needle, from));
            // matchesAt looks at one position only: it must agree with a search in a cut of the
            // literal's length, and a literal running past the end of the text must not match.
            ASSERT_EQ(t.matchesAt(from, ignoring),
                      t.cut(from, needle.size()).search(needle, 1) == 1 &&
                          from - 1 + needle.size() <= len);
        }
    }
    const PageSource source(QStringLiteral("abc"));
    EXPECT_EQ(failureNumber([&] { source.text().search(Literal(u"b"), 0); }), 5);
    EXPECT_EQ(source.text().search(Literal(u"c"), 4), 0);
    // An empty literal is found right at the start position asked for.
    EXPECT_EQ(source.text().search(Literal(u""), 2), 2);
}
