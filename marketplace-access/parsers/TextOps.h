#pragma once

// Text operations the page parsers are built from. Positions are 1-based and
// 0 means "not found", as the parsers' rules are written that way; misuse
// (a search from below 1, a cut with a negative length, a missing split
// piece, a text that is no number) throws ParseFailure, which each parser
// turns into its own failure event.

#include <QString>
#include <QStringView>

#include <algorithm>

namespace velmora::quellin::detail {

struct ParseFailure
{
    int number;
    QString description;
};

[[noreturn]] void failArgument();  // 5: bad search start, cut start or length
[[noreturn]] void failSubscript(); // 9: a split piece that is not there
[[noreturn]] void failOverflow();  // 6: a number outside its range
[[noreturn]] void failType();      // 13: a text that is no number

enum class Case { Ignore, Exact };

// A character of a lower-cased literal and the page characters that lower-case
// into it: itself, its upper-case partner below 0x100 and, where a character
// above 0xFF lower-cases into it (the Kelvin sign into "k"), every character
// above 0xFF as a candidate that the full comparison then settles.
struct FoldClass
{
    char16_t lower;
    char16_t caseBit; // 0x20 where an upper-case partner below 0x100 differs in it
    bool wide;        // where characters above 0xFF are candidates
};

// How a scan picks its candidates by the literal's ends and compares the rest:
// exactly, case observed; without regard to case, where the ends' partners
// are below 0x100 ("a" or "A": the page's character with bit 5 set equals
// "a"); or by their FoldClass with every character above 0xFF, which the
// comparison of the whole literal then settles.
enum class ScanMode { Exact, Fold, FoldWide };

// The literal's characters a scan tests over many positions at once: its
// first and its last.
struct Probes
{
    FoldClass first, last;
};

// A literal of up to sixteen characters laid out for comparing them at once:
// the page's characters, with the bits of `caseBits` set, must equal `text`
// in the lanes of `mask` (two bits a character; 0 for longer literals).
struct Lanes
{
    char16_t text[16];
    char16_t caseBits[16];
    quint32 mask;
};

// Two characters of a literal that a scan tests as bytes, thirty-two
// positions at a time, where both lower-case only from characters below 0x100:
// the first and, where it can, the one before the last, which tells most tags
// of the same length apart ("</tr>", "</td>"); else the nearest other.
struct ByteProbes
{
    FoldClass first, second;
    qsizetype secondAt;
    bool usable;
};

// A literal prepared once for the many searches of a parser's loop: lower-cased
// where the case is ignored, with the classes its scans test first.
class Literal
{
public:
    explicit Literal(QStringView text, Case cs = Case::Ignore);

    qsizetype size() const { return m_text.size(); }

private:
    friend class PageText;
    friend struct LiteralScan;
    // The scan chosen for the literal and the processor: the position, as
    // search() gives it, of the first occurrence from `start` (0-based) in
    // the `size` characters at `h`; 0 when there is none.
    using Find = qsizetype (*)(const char16_t* h, qsizetype size, qsizetype start,
                               const Literal& literal);
    Find m_find = nullptr;
    QString m_text;
    Probes m_probes{};
    Lanes m_lanes{};
    ByteProbes m_bytes{};
    ScanMode m_mode = ScanMode::Exact;
};

// A read-only window on a page text held by a PageSource, which must outlive
// it. Searches without regard to case compare the page's characters lower-cased
// one by one, so that a page is never copied whole.
class PageText
{
public:
    PageText() = default;

    qsizetype length() const { return m_len; }
    bool isEmpty() const { return m_len == 0; }
    QStringView view() const { return QStringView(m_text, m_len); }
    QString toString() const { return view().toString(); }

    // First occurrence at or after `from`; 0 when there is none or when
    // `from` lies beyond the end.
    qsizetype search(QStringView literal, qsizetype from, Case cs = Case::Ignore) const;
    qsizetype searchExact(QStringView literal, qsizetype from) const
    {
        return search(literal, from, Case::Exact);
    }
    bool contains(QStringView literal, Case cs = Case::Ignore) const
    {
        return search(literal, 1, cs) > 0;
    }
    qsizetype search(const Literal& literal, qsizetype from) const
    {
        if (from < 1)
            failArgument();
        if (from > m_len)
            return 0;
        return literal.m_find(view().utf16(), m_len, from - 1, literal);
    }
    // Whether the literal stands at `at`; false where it would pass the end.
    bool matchesAt(qsizetype at, const Literal& literal) const;
    // Last occurrence that ends before position `before`; 0 when none.
    qsizetype searchBack(QStringView literal, qsizetype before) const;

    // At most `length` characters from `start`; empty beyond the end.
    PageText cut(qsizetype start, qsizetype length) const
    {
        if (start < 1 || length < 0)
            failArgument();
        if (start > m_len)
            return window(m_len, 0);
        return window(start - 1, std::min(length, m_len - start + 1));
    }
    // Piece n (from 0) of the text divided at every occurrence of `delimiter`.
    PageText piece(QStringView delimiter, qsizetype n, Case cs = Case::Ignore) const;
    PageText lastPiece(QStringView delimiter, Case cs = Case::Ignore) const;

private:
    friend class PageSource;
    PageText(const QChar* text, qsizetype len) : m_text(text), m_len(len) {}
    PageText window(qsizetype off, qsizetype len) const { return PageText(m_text + off, len); }

    const QChar* m_text = nullptr;
    qsizetype m_len = 0;
};

// Holds a page text (shared, not copied) for the windows taken on it.
class PageSource
{
public:
    explicit PageSource(const QString& text);
    PageSource(const PageSource&) = delete;
    PageSource& operator=(const PageSource&) = delete;

    PageText text() const { return PageText(m_text.constData(), m_text.size()); }

private:
    QString m_text;
};

// Lower-cases character by character, keeping the length, as the searches
// without regard to case compare.
QString foldCase(QStringView text);

// Drops blanks (character 32 only) at both ends.
QString trimBlanks(QStringView text);

// The numeric beginning of a text, blanks, tabs and line feeds ignored
// anywhere; "&H"/"&O" read hexadecimal and octal; 0 when there is none.
double leadingNumber(QStringView text);
// Rounds half to even; throws on overflow.
qint16 roundToInteger(double value);
qint32 roundToLong(double value);
// German whole number: "." groups thousands, a "," decimal part is rounded
// half to even, blanks around allowed. Throws on any other text.
qint32 strictWholeNumber(QStringView text);
// The same, 0 instead of a failure.
qint32 lenientWholeNumber(QStringView text);

} // namespace velmora::quellin::detail
