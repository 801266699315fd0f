#include "mail-manager/core/Mime.h"

#include "common/errors/ErrorReporter.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTimeZone>
#include <QUrl>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmora::postelo {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void escapeByte(QByteArray& out, uchar b)
{
    out += '=';
    out += kHex[b >> 4];
    out += kHex[b & 15];
}

bool needsWord(const QString& text)
{
    if (text.contains(QLatin1String("=?")))
        return true;
    for (const QChar c : text)
        if (c.unicode() > 126 || (c.unicode() < 32 && c != QLatin1Char('\t')))
            return true;
    return false;
}

QByteArray cp1252(const QString& text)
{
    QStringEncoder enc("windows-1252");
    return enc(text);
}

QString fromCp1252(const QByteArray& bytes)
{
    QStringDecoder dec("windows-1252");
    return dec(bytes);
}

} // namespace

namespace {

// ISO-8859-15 differs from Latin-1 in eight places.
constexpr char16_t kLatin9Diff[8][2] = {{0x20AC, 0xA4}, {0x0160, 0xA6}, {0x0161, 0xA8}, {0x017D, 0xB4},
                                        {0x017E, 0xB8}, {0x0152, 0xBC}, {0x0153, 0xBD}, {0x0178, 0xBE}};

// The byte of a character in ISO-8859-15, or -1.
constexpr int latin9(char16_t c)
{
    for (const auto& d : kLatin9Diff) {
        if (c == d[0])
            return d[1];
        if (c == d[1])
            return -1; // the Latin-1 character that the euro set replaced
    }
    return c <= 0xFF ? int(c) : -1;
}

} // namespace

QString charsetFor(const QString& text)
{
    bool latin1 = true;
    bool latin9ok = true;
    const char16_t* p = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* const end = p + text.size();
    for (; p < end; ++p) {
#if defined(__SSE2__)
        // Eight units below 0xA0 at a time: they fit every set.
        while (end - p >= 8) {
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i over = _mm_subs_epu16(c, _mm_set1_epi16(0x9F));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(over, _mm_setzero_si128())) != 0xFFFF)
                break;
            p += 8;
        }
        if (p == end)
            break;
#endif
        const char16_t c = *p;
        if (c < 0xA0)
            continue;
        if (c > 0xFF)
            latin1 = false;
        if (latin9(c) < 0)
            latin9ok = false;
        if (!latin1 && !latin9ok)
            break;
    }
    if (latin1)
        return QStringLiteral("ISO-8859-1");
    if (latin9ok)
        return QStringLiteral("ISO-8859-15");
    return QStringLiteral("UTF-8");
}

QByteArray bytesIn(const QString& text, const QString& charset)
{
    if (charset == QLatin1String("UTF-8"))
        return text.toUtf8();
    if (charset == QLatin1String("ISO-8859-1"))
        return text.toLatin1();
    if (charset == QLatin1String("ISO-8859-15")) {
        QByteArray out(text.size(), Qt::Uninitialized);
        char* o = out.data();
        for (const QChar ch : text) {
            const int b = latin9(ch.unicode());
            *o++ = char(b < 0 ? '?' : b);
        }
        return out;
    }
    QStringEncoder enc(charset.toLatin1().constData());
    return enc(text);
}

QString EncodeHeader_qp(const QString& text, int lead)
{
    if (!needsWord(text))
        return text;
    const QString charset = charsetFor(text);
    const QByteArray open = "=?" + charset.toLatin1() + "?Q?";
    // A word holds 75 characters; a line 76, the field name or the folding blank included.
    constexpr int kMaxWord = 75;
    constexpr int kMaxLine = 76;
    int limit = std::min(kMaxWord, kMaxLine - lead);
    QStringList words;
    QByteArray word;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Whole characters only: a surrogate pair stays together.
        qsizetype len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = bytesIn(text.mid(i, len), charset);
        i += len - 1;
        QByteArray token;
        for (const char ch : bytes) {
            const uchar b = uchar(ch);
            if (b == ' ')
                token += '_';
            else if (b > 32 && b < 127 && b != '=' && b != '?' && b != '_')
                token += char(b);
            else
                escapeByte(token, b);
        }
        if (!word.isEmpty() && open.size() + word.size() + token.size() + 2 > limit) {
            words << QString::fromLatin1(open + word + "?=");
            word.clear();
            limit = kMaxWord;
        }
        word += token;
    }
    words << QString::fromLatin1(open + word + "?=");
    return words.join(QStringLiteral("\r\n "));
}

namespace {

enum class Charset { Latin1, Latin9, Utf8 };

// "=XX" of a byte, padded to four units so that one 8-byte store writes it.
struct Escape
{
    char16_t units[4];
};
constexpr std::array<Escape, 256> kEscapes = [] {
    std::array<Escape, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[b] = {{u'=', char16_t(kHex[b >> 4]), char16_t(kHex[b & 15]), 0}};
    return t;
}();

// Bytes that are escaped wherever they stand (blank and tab only at a line's end).
constexpr std::array<bool, 256> kAlwaysEscaped = [] {
    std::array<bool, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[b] = b == '=' || b > 126 || (b < 32 && b != '\t');
    return t;
}();

// What a character becomes where no line break follows it: its units and
// their number. Those that depend on their place (line breaks, blank, tab) and
// those the character set lacks have kSlow, which never fits a line.
struct Coded
{
    char16_t units[7];
    char16_t size;
};
constexpr char16_t kSlow = 0x7FFF;

template <Charset set, int N>
constexpr std::array<Coded, N> codedTable()
{
    std::array<Coded, N> t{};
    for (int c = 0; c < N; ++c) {
        Coded& e = t[c];
        e.size = kSlow;
        if (c == '\r' || c == '\n' || c == ' ' || c == '\t')
            continue;
        if (c < 0x80 && !kAlwaysEscaped[c]) {
            e.units[0] = char16_t(c);
            e.size = 1;
            continue;
        }
        int bytes[2] = {c, -1};
        if (set == Charset::Latin9 && c >= 0x80)
            bytes[0] = latin9(char16_t(c));
        else if (set == Charset::Utf8 && c >= 0x80)
            bytes[0] = 0xC0 | (c >> 6), bytes[1] = 0x80 | (c & 0x3F);
        if (bytes[0] < 0 || bytes[0] > 0xFF)
            continue;
        e.size = 0;
        for (const int b : bytes) {
            if (b < 0)
                break;
            for (int k = 0; k < 3; ++k)
                e.units[e.size++] = kEscapes[b].units[k];
        }
    }
    return t;
}

// Every character below 0x800 in UTF-8 takes at most two bytes.
constexpr auto kCodedUtf8 = codedTable<Charset::Utf8, 0x800>();
constexpr auto kCodedLatin1 = codedTable<Charset::Latin1, 0x100>();
constexpr auto kCodedLatin9 = codedTable<Charset::Latin9, 0x100>();

#if defined(__SSE2__)
// Bit i set: the unit p[i] is not copied as it stands (it is no printable
// ASCII or blank, or it is "="). A blank or letter in front of a line break is
// copied too and put right when the break comes (see lineBreak).
unsigned specialUnits(__m128i lo, __m128i hi)
{
    // Narrowed with unsigned saturation every unit keeps its kind: those above
    // 0xFF become 0xFF, those from 0x8000 on (negative as signed) become 0.
    const __m128i b = _mm_packus_epi16(lo, hi);
    // 32 to 126: moved to -128 to -34, the only bytes below -33 as signed.
    const __m128i printable = _mm_cmpgt_epi8(_mm_set1_epi8(-33), _mm_add_epi8(b, _mm_set1_epi8(96)));
    const __m128i plain = _mm_andnot_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8('=')), printable);
    return ~unsigned(_mm_movemask_epi8(plain)) & 0xFFFFu;
}

void copy16(char16_t* to, const char16_t* from)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 8), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 8)));
}

// The window: 64 units, four of the tests above. A letter's line mostly fits
// one window, so the loop turns once a line.
constexpr int kWindow = 64;

// A window's units, loaded once: the test reads them and the copy writes them.
struct WindowUnits
{
    __m128i v[8];

    explicit WindowUnits(const char16_t* p)
    {
        for (int i = 0; i < 8; ++i)
            v[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8 * i));
    }
    std::uint64_t special() const
    {
        std::uint64_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= std::uint64_t(specialUnits(v[2 * i], v[2 * i + 1])) << (16 * i);
        return bits;
    }
    void store(char16_t* to) const
    {
        for (int i = 0; i < 8; ++i)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 8 * i), v[i]);
    }
};

// The units from `from` up to `stop`, and some beyond; most stretches are
// short and take one or two stores.
Q_ALWAYS_INLINE void copyStretch(char16_t* to, const char16_t* from, const char16_t* stop)
{
    copy16(to, from);
    if (stop - from > 16) {
        copy16(to + 16, from + 16);
        if (stop - from > 32) {
            copy16(to + 32, from + 32);
            copy16(to + 48, from + 48);
        }
    }
}

// After a unit is written: true when p has left the window, else the units
// behind p are the ones still to test.
Q_ALWAYS_INLINE bool windowDone(const char16_t*& p, const char16_t* window, std::uint64_t& special)
{
    const qsizetype done = p - window;
    if (done >= kWindow) {
        if (done == kWindow)
            p = window + kWindow;
        return true;
    }
    special &= ~std::uint64_t(0) << done;
    return false;
}
#endif

// A line holds 75 characters and the soft break's "="; the last one before a
// hard break may take the 76th place itself.
constexpr int kSoftLimit = 75;
constexpr int kEndLimit = 76;

// "=" CR LF at o; returns the place behind it.
Q_ALWAYS_INLINE char16_t* putSoftBreak(char16_t* o)
{
    o[0] = u'=';
    o[1] = u'\r';
    o[2] = u'\n';
    return o + 3;
}

// The nine units of a UTF-8 character of three bytes, c from U+0800 on.
Q_ALWAYS_INLINE void putEscapes3(char16_t* o, unsigned c)
{
    std::memcpy(o, kEscapes[0xE0 | (c >> 12)].units, sizeof(Escape));
    std::memcpy(o + 3, kEscapes[0x80 | ((c >> 6) & 0x3F)].units, sizeof(Escape));
    std::memcpy(o + 6, kEscapes[0x80 | (c & 0x3F)].units, sizeof(Escape));
}

// Where the encoded text goes on and how long its current line is.
struct QpCursor
{
    char16_t* o;
    int column;

    void softBreak()
    {
        o = putSoftBreak(o);
        column = 0;
    }

    // A hard CR LF. A blank copied in front of it as it stood becomes "=20",
    // as a blank that ends a line must.
    void lineBreak()
    {
        if (column > 0 && o[-1] == u' ') {
            --o;
            --column;
            byte(' ', true);
        }
        o[0] = u'\r';
        o[1] = u'\n';
        o += 2;
        column = 0;
    }

    // One byte; lineEnd: a line break or the end follows it.
    void byte(uchar b, bool lineEnd)
    {
        const bool literal = !kAlwaysEscaped[b] && !((b == ' ' || b == '\t') && lineEnd);
        const int width = literal ? 1 : 3;
        if (column + width > (lineEnd ? kEndLimit : kSoftLimit))
            softBreak();
        if (literal) {
            *o++ = b;
        } else {
            std::memcpy(o, kEscapes[b].units, sizeof(Escape));
            o += 3;
        }
        column += width;
    }
};

// Any one character at q, the slow way; returns the position behind it.
Q_NEVER_INLINE const char16_t* encodeCharacter(const char16_t* q, const char16_t* end, Charset set, QpCursor& w)
{
    const char16_t c = *q;
    if (c == u'\r' || c == u'\n') {
        // Any line break is a hard CR LF.
        if (c == u'\r' && q + 1 < end && q[1] == u'\n')
            ++q;
        w.lineBreak();
        return q + 1;
    }
    uchar bytes[4] = {};
    int count = 1;
    const char16_t* next = q + 1;
    if (c < 0x80) {
        bytes[0] = uchar(c);
    } else if (set == Charset::Latin1) {
        bytes[0] = c <= 0xFF ? uchar(c) : uchar('?');
    } else if (set == Charset::Latin9) {
        const int b = latin9(c);
        bytes[0] = b < 0 ? uchar('?') : uchar(b);
    } else if (c < 0x800) {
        bytes[0] = uchar(0xC0 | (c >> 6));
        bytes[1] = uchar(0x80 | (c & 0x3F));
        count = 2;
    } else if (!QChar::isSurrogate(c)) {
        bytes[0] = uchar(0xE0 | (c >> 12));
        bytes[1] = uchar(0x80 | ((c >> 6) & 0x3F));
        bytes[2] = uchar(0x80 | (c & 0x3F));
        count = 3;
    } else if (QChar::isHighSurrogate(c) && next < end && QChar::isLowSurrogate(*next)) {
        const char32_t u = QChar::surrogateToUcs4(c, *next);
        bytes[0] = uchar(0xF0 | (u >> 18));
        bytes[1] = uchar(0x80 | ((u >> 12) & 0x3F));
        bytes[2] = uchar(0x80 | ((u >> 6) & 0x3F));
        bytes[3] = uchar(0x80 | (u & 0x3F));
        count = 4;
        ++next;
    } else {
        // A lone surrogate has no UTF-8 form; the converter writes "?".
        bytes[0] = uchar('?');
    }
    if (kAlwaysEscaped[bytes[0]] && w.column + 3 * count <= kSoftLimit) {
        // Escapes that fit the line: four stores, count of them count.
        for (int i = 0; i < 4; ++i)
            std::memcpy(w.o + 3 * i, kEscapes[bytes[i]].units, sizeof(Escape));
        w.o += 3 * count;
        w.column += 3 * count;
        return next;
    }
    const bool lineEnd = next == end || *next == u'\r' || *next == u'\n';
    for (int i = 0; i + 1 < count; ++i)
        w.byte(bytes[i], false);
    w.byte(bytes[count - 1], lineEnd);
    return next;
}

// The body's encoded text, written straight from the UTF-16 units into one
// buffer: no byte copy of the body, no intermediate text. One copy per set
// keeps its table's place and size out of the registers.
template <Charset set>
QString encodeBody(const char16_t* in, qsizetype n)
{
    // Room for one character's widest output (four escapes, a break) and the
    // stores that write a little beyond it.
    constexpr qsizetype kCharRoom = 64;
    // The same for a window.
    constexpr qsizetype kWindowRoom = 1024;

    QString out;
    // Enough for most bodies in one go; grown when escapes need more.
    out.resize(2 * n + kWindowRoom);
    auto base = [&out] { return reinterpret_cast<char16_t*>(out.data()); };
    // The cursor stays in registers: no lambda holds it, the slow path gets a copy.
    char16_t* o = base();
    int column = 0;
    char16_t* limit = o + out.size();
    const char16_t* p = in;
    const char16_t* const end = in + n;

    auto ensure = [&out, &limit](char16_t* at, qsizetype room) {
        if (limit - at >= room)
            return at;
        const qsizetype used = at - reinterpret_cast<char16_t*>(out.data());
        out.resize(2 * out.size());
        limit = reinterpret_cast<char16_t*>(out.data()) + out.size();
        return reinterpret_cast<char16_t*>(out.data()) + used;
    };

#if defined(__SSE2__)
    constexpr const Coded* coded = set == Charset::Utf8     ? kCodedUtf8.data()
                                   : set == Charset::Latin9 ? kCodedLatin9.data()
                                                            : kCodedLatin1.data();
    constexpr unsigned codedCount = set == Charset::Utf8 ? 0x800 : 0x100;
    // Windows of 64 units: one test finds the units that need more than a
    // copy; the plain stretches between them are copied 16 units at a time,
    // reading and writing a little beyond them, so 128 units of input must follow.
    // The current line ends at edge at the latest: its column is o - (edge - 75).
    char16_t* edge = o + kSoftLimit;
    while (end - p > 2 * kWindow) {
        if (limit - o < kWindowRoom) {
            const qsizetype left = edge - o;
            o = ensure(o, kWindowRoom);
            edge = o + left;
        }
        const char16_t* const window = p;
        const WindowUnits units(window);
        std::uint64_t special = units.special();
        if (!special && o + kWindow <= edge) {
            // The next window's place follows from this one's, not from the test
            // of its units: the loads of the next one start at once.
            units.store(o);
            o += kWindow;
            p = window + kWindow;
            continue;
        }
        for (;;) {
            // Most of them: a character of the table whose stretch and code fit
            // the line. Nothing is written before both are known to fit.
            while (special != 0) {
                const char16_t* const stop = window + std::countr_zero(special);
                const unsigned c = *stop;
                char16_t* const gapEnd = o + (stop - p);
                if (c < codedCount) {
                    if (gapEnd + coded[c].size > edge)
                        break;
                    copyStretch(o, p, stop);
                    std::memcpy(gapEnd, coded[c].units, sizeof(Coded));
                    o = gapEnd + coded[c].size;
                } else if (set == Charset::Utf8 && !QChar::isSurrogate(char16_t(c)) && gapEnd + 9 <= edge) {
                    // Three bytes: the euro sign and the quotes, common in letters.
                    copyStretch(o, p, stop);
                    putEscapes3(gapEnd, c);
                    o = gapEnd + 9;
                } else {
                    break;
                }
                p = stop + 1;
                special &= special - 1;
            }
            // The next unit that needs more than a copy, kWindow when none is left.
            const unsigned at = unsigned(std::countr_zero(special));
            const char16_t* const stop = window + at;
            copyStretch(o, p, stop);
            char16_t* gapEnd = o + (stop - p);
            const unsigned c = *stop;
            // A stretch that passes the line's end gets its soft break here; only
            // its last unit may take the 76th place, in front of a line break.
            if (gapEnd > edge && !(gapEnd == edge + 1 && (c == u'\r' || c == u'\n'))) {
                const qsizetype room = edge - o;
                o = putSoftBreak(o + room);
                p += room;
                edge = o + kSoftLimit;
                copyStretch(o, p, stop);
                gapEnd = o + (stop - p);
            }
            if (special == 0 && gapEnd <= edge) {
                // The same places as gapEnd and stop, but reckoned from the
                // window, not from its test: the next window's loads need not
                // wait for that test.
                o += window + kWindow - p;
                p = window + kWindow;
                break;
            }
            // One test for the plain units and the character behind them.
            if (special != 0 && c < codedCount && gapEnd + coded[c].size <= edge) {
                std::memcpy(gapEnd, coded[c].units, sizeof(Coded));
                o = gapEnd + coded[c].size;
                p = stop + 1;
                special &= special - 1;
                continue;
            }
            if constexpr (set == Charset::Utf8) {
                // Three bytes: the euro sign and the quotes, common in letters.
                if (special != 0 && c >= 0x800 && !QChar::isSurrogate(char16_t(c)) && gapEnd + 9 <= edge) {
                    putEscapes3(gapEnd, c);
                    o = gapEnd + 9;
                    p = stop + 1;
                    special &= special - 1;
                    continue;
                }
            }
            if (special != 0 && c == u'\r' && stop[1] == u'\n' && gapEnd + 2 <= edge) {
                // CR LF where the line has room for a blank in front of it to
                // become "=20".
                char16_t* q = gapEnd;
                if (q > edge - kSoftLimit && q[-1] == u' ') {
                    std::memcpy(q - 1, kEscapes[' '].units, sizeof(Escape));
                    q += 2;
                }
                q[0] = u'\r';
                q[1] = u'\n';
                o = q + 2;
                edge = o + kSoftLimit;
                p = stop + 2;
                if (windowDone(p, window, special))
                    break;
                continue;
            }
            column = int(o - edge) + kSoftLimit;
            if (column + (stop - p) > kSoftLimit && stop > p) {
                const int room = kSoftLimit - column;
                // The last one in front of a line break may take the 76th place.
                const bool lastFits = stop - p == room + 1 && (*stop == u'\r' || *stop == u'\n');
                if (!lastFits) {
                    o = putSoftBreak(o + room);
                    p += room;
                    column = 0;
                    copyStretch(o, p, stop);
                }
            }
            o += stop - p;
            column += int(stop - p);
            if (at == kWindow) {
                p = window + kWindow;
                edge = o - column + kSoftLimit;
                break;
            }
            p = stop;
            if (c < codedCount && column + coded[c].size <= kSoftLimit) {
                std::memcpy(o, coded[c].units, sizeof(Coded));
                o += coded[c].size;
                column += coded[c].size;
                ++p;
            } else if (c == u'\r' && p[1] == u'\n') {
                QpCursor w{o, column};
                w.lineBreak();
                o = w.o;
                column = w.column;
                p += 2;
            } else if (set == Charset::Utf8 && c >= 0x800 && !QChar::isSurrogate(char16_t(c)) &&
                       column + 9 <= kSoftLimit) {
                putEscapes3(o, c);
                o += 9;
                column += 9;
                ++p;
            } else {
                QpCursor w{o, column};
                p = encodeCharacter(p, end, set, w);
                o = w.o;
                column = w.column;
            }
            edge = o - column + kSoftLimit;
            if (windowDone(p, window, special))
                break;
        }
    }
    column = int(o - edge) + kSoftLimit;
#endif
    while (p < end) {
        o = ensure(o, kCharRoom);
        QpCursor w{o, column};
        p = encodeCharacter(p, end, set, w);
        o = w.o;
        column = w.column;
    }
    out.truncate(o - base());
    return out;
}

} // namespace

QString EncodeBody_qp(const QString& text, QString& charset)
{
    charset = charsetFor(text);
    const Charset set = charset == QLatin1String("UTF-8")          ? Charset::Utf8
                        : charset == QLatin1String("ISO-8859-15") ? Charset::Latin9
                                                                   : Charset::Latin1;
    const auto* in = reinterpret_cast<const char16_t*>(text.utf16());
    switch (set) {
    case Charset::Utf8:
        return encodeBody<Charset::Utf8>(in, text.size());
    case Charset::Latin9:
        return encodeBody<Charset::Latin9>(in, text.size());
    case Charset::Latin1:
        break;
    }
    return encodeBody<Charset::Latin1>(in, text.size());
}

QString headerName(const QString& name, bool dropApostrophes, int lead)
{
    QString n = name;
    if (n.size() >= 2 && n.startsWith(QLatin1Char('"')) && n.endsWith(QLatin1Char('"')))
        n = n.mid(1, n.size() - 2);
    if (dropApostrophes && n.size() >= 2 && n.startsWith(QLatin1Char('\'')) && n.endsWith(QLatin1Char('\'')))
        n = n.mid(1, n.size() - 2);
    n = EncodeHeader_qp(n, lead);
    if (!n.isEmpty() && !n.startsWith(QLatin1String("=?"))) {
        // Quotes and backslashes inside a quoted name are escaped.
        n.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        n.replace(QLatin1Char('"'), QLatin1String("\\\""));
        n = QLatin1Char('"') + n + QLatin1Char('"');
    }
    return n;
}

QString EncodeAddress_qp(const QString& text)
{
    const qsizetype lt = text.indexOf(QLatin1Char('<'));
    if (lt < 0 || text.indexOf(QLatin1Char('>'), lt) < 0)
        return text;
    return headerName(text.left(lt), false) + text.mid(lt);
}

QString Decode_qp(const QString& text)
{
    static const QString header = QStringLiteral("Content-Transfer-Encoding: quoted-printable");
    const qsizetype at = text.indexOf(header, 0, Qt::CaseInsensitive);
    if (at < 0)
        return text;
    QByteArray charset = "windows-1252";
    static const QRegularExpression cs(QStringLiteral("charset=\"?([A-Za-z0-9_:.-]+)\"?"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = cs.match(text);
    if (m.hasMatch())
        charset = m.captured(1).toLatin1();
    const QString head = text.left(at + 1);
    const QString rest = text.mid(at + 1);
    QByteArray bytes;
    bytes.reserve(rest.size());
    auto hexValue = [](QChar c) -> int {
        const ushort u = c.unicode();
        if (u >= '0' && u <= '9') return u - '0';
        if (u >= 'A' && u <= 'F') return u - 'A' + 10;
        if (u >= 'a' && u <= 'f') return u - 'a' + 10;
        return -1;
    };
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QChar c = rest.at(i);
        if (c != QLatin1Char('=')) {
            bytes += c.unicode() < 128 ? QByteArray(1, char(c.unicode())) : bytesIn(QString(c), QString::fromLatin1(charset));
            continue;
        }
        const int hi = i + 1 < rest.size() ? hexValue(rest.at(i + 1)) : -1;
        const int lo = i + 2 < rest.size() ? hexValue(rest.at(i + 2)) : -1;
        if (hi >= 0 && lo >= 0) {
            bytes += char(hi * 16 + lo);
            i += 2;
        } else if (rest.mid(i + 1, 2) == QLatin1String("\r\n")) {
            i += 2; // soft line break
        } else if (i + 1 < rest.size() && rest.at(i + 1) == QLatin1Char('\n')) {
            i += 1;
        } else {
            i += 2; // "=" with two characters that are no number: all three go
        }
    }
    QStringDecoder dec(charset.constData());
    if (!dec.isValid())
        return head + fromCp1252(bytes);
    const QString decoded = dec(bytes);
    return head + decoded;
}

QString Base64Encode(const QString& text, int lineLength)
{
    const QString plain = QString::fromLatin1(cp1252(text).toBase64());
    if (lineLength <= 0 || plain.size() <= lineLength + 1)
        return plain;
    QString out;
    for (qsizetype i = 0; i < plain.size(); i += lineLength) {
        if (i > 0)
            out += QStringLiteral("\r\n");
        // A result one character longer than a line keeps it on the line.
        if (plain.size() - i == lineLength + 1) {
            out += plain.mid(i);
            break;
        }
        out += plain.mid(i, lineLength);
    }
    return out;
}

QString Base64Decode(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(' '));
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    if (t.isEmpty() || t.size() % 4 != 0)
        return QString();
    constexpr int kPad = 64;
    auto sextet = [](QChar c) -> int {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            return u - u'A';
        if (u >= u'a' && u <= u'z')
            return u - u'a' + 26;
        if (u >= u'0' && u <= u'9')
            return u - u'0' + 52;
        if (u == u'+')
            return 62;
        if (u == u'/')
            return 63;
        return u == u'=' ? kPad : -1;
    };
    // Each group of four stands on its own, so padding may end any group, not
    // only the last one.
    QByteArray bytes;
    bytes.reserve(t.size() / 4 * 3);
    for (qsizetype i = 0; i < t.size(); i += 4) {
        int v[4];
        for (int k = 0; k < 4; ++k) {
            v[k] = sextet(t.at(i + k));
            if (v[k] < 0)
                return QString();
        }
        if (v[0] == kPad || v[1] == kPad)
            return QString();
        bytes += char(v[0] << 2 | v[1] >> 4);
        if (v[2] == kPad)
            continue;
        bytes += char((v[1] & 15) << 4 | v[2] >> 2);
        if (v[3] == kPad)
            continue;
        bytes += char((v[2] & 3) << 6 | v[3]);
    }
    return fromCp1252(bytes);
}

QString Base10ToBinary(qint64 value)
{
    return QString::number(value, 2);
}

qint64 BinaryToBase10(const QString& digits)
{
    bool ok = false;
    const qint64 v = digits.toLongLong(&ok, 2);
    return ok ? v : 0;
}

void Bin3x8To4x6(const QString& a, const QString& b, const QString& c, QString& o1, QString& o2,
                 QString& o3, QString& o4)
{
    const QString all = a.rightJustified(8, QLatin1Char('0')) + b.rightJustified(8, QLatin1Char('0')) +
                        c.rightJustified(8, QLatin1Char('0'));
    o1 = all.mid(0, 6);
    o2 = all.mid(6, 6);
    o3 = all.mid(12, 6);
    o4 = all.mid(18, 6);
}

void Bin4x6To3x8(const QString& a, const QString& b, const QString& c, const QString& d, QString& o1,
                 QString& o2, QString& o3)
{
    const QString all = a.rightJustified(6, QLatin1Char('0')) + b.rightJustified(6, QLatin1Char('0')) +
                        c.rightJustified(6, QLatin1Char('0')) + d.rightJustified(6, QLatin1Char('0'));
    o1 = all.mid(0, 8);
    o2 = all.mid(8, 8);
    o3 = all.mid(16, 8);
}

QString RemoveFromString(const QString& text, const QString& part)
{
    if (part.isEmpty())
        return text;
    QString out = text;
    out.remove(part);
    return out;
}

QString FormatMailDate(const QDateTime& now)
{
    static const char* days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = now.date();
    return QString::fromLatin1(days[d.dayOfWeek() - 1]) + QStringLiteral(", ") +
           QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0')) + QLatin1Char(' ') +
           QString::fromLatin1(months[d.month() - 1]) + QLatin1Char(' ') + QString::number(d.year());
}

QString utcOffsetText(const QDateTime& now)
{
    const int secs = now.offsetFromUtc();
    const int minutes = std::abs(secs) / 60;
    return QString(secs < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

int GetUTCOffset(const QDateTime& now)
{
    VELMORA_PROC("modMail", "Public Function GetUTCOffset() As Integer");
    return now.offsetFromUtc() / 3600;
}

QString dateLine(const QDateTime& now)
{
    return QStringLiteral("DATE: ") + FormatMailDate(now) + QLatin1Char(' ') +
           now.time().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') + utcOffsetText(now);
}

bool splitAddress(const QString& text, QString& name, QString& address)
{
    const qsizetype lt = text.indexOf(QLatin1Char('<'));
    if (lt < 0) {
        name.clear();
        address = text;
        return true;
    }
    const qsizetype gt = text.indexOf(QLatin1Char('>'), lt);
    if (gt < 0)
        return false;
    name = text.left(lt).trimmed();
    address = text.mid(lt + 1, gt - lt - 1);
    for (QChar q : {QLatin1Char('"'), QLatin1Char('\'')})
        if (name.size() >= 2 && name.startsWith(q) && name.endsWith(q))
            name = name.mid(1, name.size() - 2).trimmed();
    return true;
}

QString BuildMessage(const QString& body)
{
    const qsizetype at = body.indexOf(QLatin1String("subject:"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return body;
    const qsizetype from = at + 8;
    const qsizetype eol = body.indexOf(QStringLiteral("\r\n"), from);
    const QString subject = eol < 0 ? body.mid(from) : body.mid(from, eol - from);
    const QString text = eol < 0 ? QString() : body.mid(eol + 2);
    QString charset;
    const QString encoded = EncodeBody_qp(text, charset);
    const QLatin1String field("Subject: ");
    return QStringLiteral("X-Mailer: Quor Velmora 2005\r\n") + field + EncodeHeader_qp(subject, int(field.size())) +
           QStringLiteral("\r\nMime-Version: 1.0\r\nContent-Type: text/plain; charset=\"") + charset +
           QStringLiteral("\"\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n") + encoded;
}

namespace {

// field, name and "<address>" on one line, unless the address would push an
// encoded name's last line past 76 characters.
QString addressLine(QLatin1String field, const QString& name, const QString& address)
{
    const QString bracketed = QLatin1Char('<') + address + QLatin1Char('>');
    const qsizetype lastBreak = name.lastIndexOf(QLatin1String("\r\n"));
    const qsizetype lastLine = lastBreak < 0 ? field.size() + name.size() : name.size() - lastBreak - 2;
    // Encoded names are the only ones that hold "=?".
    if (name.contains(QLatin1String("=?")) && lastLine + bracketed.size() > 76)
        return field + name + QStringLiteral("\r\n ") + bracketed;
    return field + name + bracketed;
}

} // namespace

QByteArray dataText(const QDateTime& now, const QString& fromName, const QString& fromAddress,
                    const QString& toName, const QString& toAddress, const QString& message)
{
    QString text = dateLine(now) + QStringLiteral("\r\n") + addressLine(kFromField, fromName, fromAddress) +
                   QStringLiteral("\r\n") + addressLine(kToField, toName, toAddress) + QStringLiteral("\r\n") +
                   message;
    QByteArray bytes = cp1252(text);
    // A line that begins with "." gets a second one, so no line ends the data early.
    QByteArray out;
    out.reserve(bytes.size() + 16);
    qsizetype start = 0;
    while (start <= bytes.size()) {
        qsizetype eol = bytes.indexOf("\r\n", start);
        const qsizetype end = eol < 0 ? bytes.size() : eol;
        if (end > start && bytes.at(start) == '.')
            out += '.';
        out += bytes.mid(start, end - start);
        if (eol < 0)
            break;
        out += "\r\n";
        start = eol + 2;
    }
    if (!out.endsWith("\r\n"))
        out += "\r\n";
    out += ".\r\n";
    return out;
}

QString mailtoAddress(const QString& to, const QString& subject, const QString& cc, const QString& bcc,
                      const QString& body, bool subjectBlanksKept)
{
    auto enc = [](const QString& s, const QByteArray& keep = {}) {
        return QString::fromLatin1(QUrl::toPercentEncoding(s, keep));
    };
    QString out = QStringLiteral("mailto:") + enc(to.trimmed(), "@") + QStringLiteral("?subject=") +
                  enc(subjectBlanksKept ? subject : subject.trimmed());
    if (!cc.trimmed().isEmpty())
        out += QStringLiteral("&cc=") + enc(cc.trimmed(), "@");
    if (!bcc.trimmed().isEmpty())
        out += QStringLiteral("&bcc=") + enc(bcc.trimmed(), "@");
    if (!body.isNull()) {
        QString b = body;
        b.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        b.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        b.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        out += QStringLiteral("&body=") + enc(b);
    }
    return out;
}

} // namespace velmora::postelo
