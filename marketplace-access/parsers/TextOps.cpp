#include "marketplace-access/parsers/TextOps.h"

#include "common/basic/Conversions.h"
#include "common/basic/Digits.h"
#include "common/basic/Trim.h"

#include <QChar>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace velmora::quellin::detail {

void failArgument()
{
    throw ParseFailure{5, QStringLiteral("Unzulässiger Prozeduraufruf oder ungültiges Argument")};
}

void failSubscript()
{
    throw ParseFailure{9, QStringLiteral("Index außerhalb des gültigen Bereichs")};
}

void failOverflow()
{
    try {
        basic::failOverflow();
    } catch (const basic::ConversionError& e) {
        throw ParseFailure{e.number, e.description};
    }
}

void failType()
{
    try {
        basic::failTypeMismatch();
    } catch (const basic::ConversionError& e) {
        throw ParseFailure{e.number, e.description};
    }
}

namespace {

inline char16_t foldChar(char16_t c)
{
    if (c < 0x80)
        return (char16_t(c - u'A') < 26u) ? char16_t(c + 32) : c;
    if (c < 0x100)
        return (c >= 0xC0 && c <= 0xDE && c != 0xD7) ? char16_t(c + 32) : c;
    if (QChar::isSurrogate(c))
        return c;
    const char32_t l = QChar::toLower(char32_t(c));
    return l <= 0xFFFF ? char16_t(l) : c;
}

using Needle = QVarLengthArray<char16_t, 64>;

// Four characters at once: none above ASCII and none from "A" to "Z".
inline bool lowerAscii4(const char16_t* w)
{
    quint64 x;
    std::memcpy(&x, w, sizeof x);
    constexpr quint64 lanes = 0x0001000100010001ull;
    if (x & (0xFF80 * lanes))
        return false;
    // Bit 7 of a lane: at least "A" after the first sum, above "Z" after the second.
    const quint64 fromA = x + (0x80 - u'A') * lanes;
    const quint64 aboveZ = x + (0x80 - u'Z' - 1) * lanes;
    return (fromA & ~aboveZ & (0x80 * lanes)) == 0;
}

// The parsers' literals are mostly lower case already; those need no copy.
QStringView foldedNeedle(QStringView literal, Needle& buf)
{
    const char16_t* w = literal.utf16();
    const qsizetype n = literal.size();
    qsizetype i = 0;
    while (i + 4 <= n && lowerAscii4(w + i))
        i += 4;
    while (i < n && foldChar(w[i]) == w[i])
        ++i;
    if (i == n)
        return literal;
    buf.resize(n);
    std::copy(w, w + i, buf.data());
    for (; i < n; ++i)
        buf[i] = foldChar(w[i]);
    return QStringView(buf.constData(), buf.size());
}

using basic::digitValue;
using basic::isDigit;

inline bool sameChars(const char16_t* a, const char16_t* b, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

std::array<FoldClass, 256> makeNarrowClasses()
{
    std::array<FoldClass, 256> t{};
    for (char16_t c = 0; c < 0x100; ++c) {
        const bool hasUpper = (c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7);
        t[c] = {c, char16_t(hasUpper ? 0x20 : 0), false};
    }
    for (char32_t c = 0x100; c <= 0xFFFF; ++c) {
        const char16_t f = foldChar(char16_t(c));
        if (f < 0x100)
            t[f].wide = true;
    }
    return t;
}

// The classes of the characters below 0x100, made on first use, as literals
// may be prepared while other files' statics are still being made.
inline const std::array<FoldClass, 256>& narrowClasses()
{
    static const std::array<FoldClass, 256> table = makeNarrowClasses();
    return table;
}

inline FoldClass foldClass(char16_t lower)
{
    return lower < 0x100 ? narrowClasses()[lower] : FoldClass{lower, 0, true};
}

inline bool inClass(char16_t c, const FoldClass& f)
{
    return (c | f.caseBit) == f.lower || (f.wide && c >= 0x100 && foldChar(c) == f.lower);
}

// Only this one page character lower-cases into it, as with "<" or "=".
inline bool caseless(const FoldClass& f)
{
    return f.caseBit == 0 && !f.wide;
}

inline bool sameFolded(const char16_t* h, const char16_t* w, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = h[i];
        if (c == w[i])
            continue;
        // Below 0x100 only a character that differs in bit 5 lower-cases into it.
        if ((c < 0x100 && char16_t(c | 0x20) != w[i]) || foldChar(c) != w[i])
            return false;
    }
    return true;
}

using Mode = ScanMode;

inline bool sameRest(Mode m, const char16_t* h, const char16_t* w, qsizetype n)
{
    switch (m) {
    case Mode::Exact:
        return sameChars(h + 1, w + 1, n - 2);
    case Mode::Fold:
        return sameFolded(h + 1, w + 1, n - 2);
    case Mode::FoldWide:
        break;
    }
    return sameFolded(h, w, n);
}

// The scans below test the needle's probes over eight or sixteen positions at
// once and compare the rest only where all three match, so
// that dense characters such as "<" or "=" cost no more than rare ones. They
// need at least one block of positions; the last block is moved back to end
// at the last position, so that no position is left to a character-wise
// loop (the positions tested twice did not match the first time). Without
// regard to case they test the page's characters against the literal's
// classes, so that the page itself is never copied to lower-case it.
#if defined(__x86_64__) && defined(__GNUC__)
struct Wide
{
    __m256i lower, caseBit, wideMask;
};

__attribute__((target("avx2"))) inline Wide wideClass(const FoldClass& f)
{
    return {_mm256_set1_epi16(short(f.lower)), _mm256_set1_epi16(short(f.caseBit)),
            _mm256_set1_epi16(short(f.wide ? 0xFF00 : 0))};
}

template <Mode M> __attribute__((target("avx2"))) inline __m256i wideHits(__m256i a, const Wide& c)
{
    const __m256i same = _mm256_cmpeq_epi16(_mm256_or_si256(a, c.caseBit), c.lower);
    if (M != Mode::FoldWide)
        return same;
    const __m256i narrow =
        _mm256_cmpeq_epi16(_mm256_and_si256(a, c.wideMask), _mm256_setzero_si256());
    return _mm256_or_si256(same, _mm256_andnot_si256(narrow, _mm256_set1_epi16(-1)));
}

// Whether the literal's lanes stand at `h`: 1 yes, 0 no, -1 where only
// characters above 0xFF differ, which the comparison of the whole settles.
template <Mode M>
__attribute__((target("avx2"))) inline int laneMatch(const char16_t* h, const Lanes& l)
{
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h));
    const __m256i text = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(l.text));
    const __m256i caseBits = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(l.caseBits));
    const unsigned miss =
        ~unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi16(_mm256_or_si256(v, caseBits), text))) &
        l.mask;
    if (miss == 0)
        return 1;
    if (M == Mode::Exact)
        return 0;
    const unsigned narrow = unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi16(
        _mm256_and_si256(v, _mm256_set1_epi16(short(0xFF00))), _mm256_setzero_si256())));
    return (miss & narrow) ? 0 : -1;
}

[[gnu::noinline]] bool sameFoldedSlow(const char16_t* h, const char16_t* w, qsizetype n)
{
    return sameFolded(h, w, n);
}

// `lanes`, where given, compares a candidate at once while sixteen
// characters from it lie inside the text.
template <Mode M, bool WithLanes = false>
__attribute__((target("avx2"))) qsizetype
scanWide(const char16_t* h, qsizetype from, qsizetype lastStart, const char16_t* w, qsizetype n,
         const Probes& probes, const Lanes* lanes = nullptr)
{
    const Wide cf = wideClass(probes.first);
    const Wide cl = wideClass(probes.last);
    const qsizetype lastBlock = lastStart - 15;
    const qsizetype lastLanes = lastStart + n - 16;
    for (qsizetype i = from;; i = std::min(i + 16, lastBlock)) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h + i + n - 1));
        unsigned mask = unsigned(
            _mm256_movemask_epi8(_mm256_and_si256(wideHits<M>(a, cf), wideHits<M>(b, cl))));
        while (mask) {
            const int bit = __builtin_ctz(mask);
            const qsizetype at = i + bit / 2;
            if (WithLanes && at <= lastLanes) {
                const int same = laneMatch<M>(h + at, *lanes);
                if (same > 0 || (same < 0 && sameFoldedSlow(h + at, w, n)))
                    return at;
            } else if (sameRest(M, h + at, w, n)) {
                return at;
            }
            mask &= ~(3u << bit);
        }
        if (i == lastBlock)
            return -1;
    }
}

struct Bytes
{
    __m256i lower, caseBit;
};

__attribute__((target("avx2"))) inline Bytes byteClass(const FoldClass& f)
{
    return {_mm256_set1_epi8(char(f.lower)), _mm256_set1_epi8(char(f.caseBit))};
}

// Thirty-two characters from `h` as bytes in their order; characters above
// 0xFF become 0xFF or 0, which no byte probe takes for them (0 only for a
// literal holding character 0, whose candidates the lanes then reject).
__attribute__((target("avx2"))) inline __m256i packed(const char16_t* h)
{
    return _mm256_packus_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(h)),
                               _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h + 16)));
}

// The first `c` at or after `from`; -1 when none.
__attribute__((target("avx2"))) qsizetype findCharWide(const char16_t* h, qsizetype from,
                                                       qsizetype size, char16_t c)
{
    const __m256i wanted = _mm256_set1_epi16(short(c));
    qsizetype i = from;
    for (; i + 16 <= size; i += 16) {
        const unsigned mask = unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi16(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h + i)), wanted)));
        if (mask)
            return i + __builtin_ctz(mask) / 2;
    }
    for (; i < size; ++i)
        if (h[i] == c)
            return i;
    return -1;
}

// Asked at load time, possibly before the run-time library did so itself.
const bool kHasAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
#endif

#ifdef __SSE2__
struct Narrow
{
    __m128i lower, caseBit, wideMask;
};

inline Narrow narrowClass(const FoldClass& f)
{
    return {_mm_set1_epi16(short(f.lower)), _mm_set1_epi16(short(f.caseBit)),
            _mm_set1_epi16(short(f.wide ? 0xFF00 : 0))};
}

template <Mode M> inline __m128i narrowHits(__m128i a, const Narrow& c)
{
    const __m128i same = _mm_cmpeq_epi16(_mm_or_si128(a, c.caseBit), c.lower);
    if (M != Mode::FoldWide)
        return same;
    const __m128i narrow = _mm_cmpeq_epi16(_mm_and_si128(a, c.wideMask), _mm_setzero_si128());
    return _mm_or_si128(same, _mm_andnot_si128(narrow, _mm_set1_epi16(-1)));
}

template <Mode M>
qsizetype scanNarrow(const char16_t* h, qsizetype from, qsizetype lastStart, const char16_t* w,
                     qsizetype n, const Probes& probes)
{
    const Narrow cf = narrowClass(probes.first);
    const Narrow cl = narrowClass(probes.last);
    const qsizetype lastBlock = lastStart - 7;
    for (qsizetype i = from;; i = std::min(i + 8, lastBlock)) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + n - 1));
        unsigned mask =
            unsigned(_mm_movemask_epi8(_mm_and_si128(narrowHits<M>(a, cf), narrowHits<M>(b, cl))));
        while (mask) {
            const int bit = __builtin_ctz(mask);
            const qsizetype at = i + bit / 2;
            if (sameRest(M, h + at, w, n))
                return at;
            mask &= ~(3u << bit);
        }
        if (i == lastBlock)
            return -1;
    }
}
#endif

inline bool matchesAt(const char16_t* h, const char16_t* w, qsizetype n, Case cs)
{
    return cs == Case::Exact ? sameChars(h, w, n) : sameFolded(h, w, n);
}

// The classes a scan tests first and how it compares the rest; `needle` is
// lower-cased already where the case is ignored.
inline Mode planFor(QStringView needle, Case cs, Probes& probes)
{
    const char16_t* w = needle.utf16();
    const qsizetype n = needle.size();
    if (cs == Case::Exact) {
        probes = {{w[0], 0, false}, {w[n - 1], 0, false}};
        return Mode::Exact;
    }
    probes = {foldClass(w[0]), foldClass(w[n - 1])};
    return probes.first.wide || probes.last.wide ? Mode::FoldWide : Mode::Fold;
}

qsizetype findPlanned(QStringView hay, QStringView needle, qsizetype from, const Probes& probes,
                      Mode mode)
{
    const qsizetype n = needle.size();
    const qsizetype size = hay.size();
    const char16_t* h = hay.utf16();
    const char16_t* w = needle.utf16();
    if (n == 1) {
        if (caseless(probes.first)) {
            // Mostly the next tag's end, a few characters on.
            const qsizetype near = std::min(size, from + 32);
            for (qsizetype i = from; i < near; ++i)
                if (h[i] == w[0])
                    return i;
            return near < size ? hay.indexOf(QChar(w[0]), near) : -1;
        }
        const qsizetype near = std::min(size, from + 32);
        for (qsizetype i = from; i < near; ++i)
            if (inClass(h[i], probes.first))
                return i;
        if (near >= size)
            return -1;
        from = near;
    }
    if (from + n > size)
        return -1;
    const qsizetype lastStart = size - n;
#if defined(__x86_64__) && defined(__GNUC__)
    if (kHasAvx2 && lastStart - from >= 15) {
        switch (mode) {
        case Mode::Exact:
            return scanWide<Mode::Exact>(h, from, lastStart, w, n, probes);
        case Mode::Fold:
            return scanWide<Mode::Fold>(h, from, lastStart, w, n, probes);
        case Mode::FoldWide:
            return scanWide<Mode::FoldWide>(h, from, lastStart, w, n, probes);
        }
    }
#endif
#ifdef __SSE2__
    if (lastStart - from >= 7) {
        switch (mode) {
        case Mode::Exact:
            return scanNarrow<Mode::Exact>(h, from, lastStart, w, n, probes);
        case Mode::Fold:
            return scanNarrow<Mode::Fold>(h, from, lastStart, w, n, probes);
        case Mode::FoldWide:
            return scanNarrow<Mode::FoldWide>(h, from, lastStart, w, n, probes);
        }
    }
#endif
    for (qsizetype i = from; i <= lastStart; ++i)
        if (inClass(h[i], probes.first) && inClass(h[i + n - 1], probes.last) &&
            sameRest(mode, h + i, w, n))
            return i;
    return -1;
}

qsizetype findIn(QStringView hay, QStringView needle, qsizetype from, Case cs)
{
    Probes probes;
    const Mode mode = planFor(needle, cs, probes);
    return findPlanned(hay, needle, from, probes, mode);
}

// The last start at or below `last`; -1 when none.
qsizetype findBackIn(QStringView hay, QStringView needle, qsizetype last, Case cs)
{
    const qsizetype n = needle.size();
    const char16_t* h = hay.utf16();
    const char16_t* w = needle.utf16();
    for (qsizetype i = std::min(last, hay.size() - n); i >= 0; --i)
        if (matchesAt(h + i, w, n, cs))
            return i;
    return -1;
}

} // namespace

QString foldCase(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    auto* d = reinterpret_cast<char16_t*>(out.data());
    const char16_t* s = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i)
        d[i] = foldChar(s[i]);
    return out;
}

QString trimBlanks(QStringView text)
{
    return basic::Trim(text);
}

PageSource::PageSource(const QString& text) : m_text(text) {}

qsizetype PageText::search(QStringView literal, qsizetype from, Case cs) const
{
    if (from < 1)
        failArgument();
    if (from > m_len)
        return 0;
    if (literal.isEmpty())
        return from;
    Needle buf;
    const QStringView needle = cs == Case::Exact ? literal : foldedNeedle(literal, buf);
    const qsizetype idx = findIn(view(), needle, from - 1, cs);
    return idx < 0 ? 0 : idx + 1;
}

// The scans a literal may be given, one per kind of literal, so that a search
// goes from its caller to the scan in one call.
struct LiteralScan
{
    static qsizetype none(const char16_t*, qsizetype, qsizetype start, const Literal&)
    {
        return start + 1;
    }

    static qsizetype planned(const char16_t* h, qsizetype size, qsizetype start, const Literal& l)
    {
        return findPlanned(QStringView(h, size), l.m_text, start, l.m_probes, l.m_mode) + 1;
    }

#if defined(__x86_64__) && defined(__GNUC__)
    __attribute__((target("avx2"))) static qsizetype character(const char16_t* h, qsizetype size,
                                                               qsizetype start, const Literal& l)
    {
        return findCharWide(h, start, size, l.m_text.front().unicode()) + 1;
    }

    template <Mode M>
    [[gnu::noinline]] __attribute__((target("avx2"))) static qsizetype
    wide(const char16_t* h, qsizetype size, qsizetype start, const Literal& l)
    {
        const qsizetype n = l.m_text.size();
        if (size - n - start < 15)
            return planned(h, size, start, l);
        const char16_t* w = QStringView(l.m_text).utf16();
        const qsizetype at =
            l.m_lanes.mask ? scanWide<M, true>(h, start, size - n, w, n, l.m_probes, &l.m_lanes)
                           : scanWide<M>(h, start, size - n, w, n, l.m_probes);
        return at + 1;
    }

    // Two of the literal's characters tested as bytes, the candidates compared
    // by the lanes. Every call it makes is its last act, so that it keeps
    // nothing in its registers across one.
    template <Mode M>
    __attribute__((target("avx2"))) static qsizetype bytes(const char16_t* h, qsizetype size,
                                                           qsizetype start, const Literal& l)
    {
        const qsizetype n = l.m_text.size();
        const qsizetype lastStart = size - n;
        if (lastStart - start < 31)
            return wide<M>(h, size, start, l);
        const Bytes c0 = byteClass(l.m_bytes.first);
        const Bytes c1 = byteClass(l.m_bytes.second);
        const qsizetype q = l.m_bytes.secondAt;
        const qsizetype lastBlock = lastStart - 31;
        const qsizetype lastLanes = lastStart + n - 16;
        for (qsizetype i = start;; i = std::min(i + 32, lastBlock)) {
            const __m256i a = _mm256_or_si256(packed(h + i), c0.caseBit);
            const __m256i b = _mm256_or_si256(packed(h + i + q), c1.caseBit);
            const __m256i hits =
                _mm256_and_si256(_mm256_cmpeq_epi8(a, c0.lower), _mm256_cmpeq_epi8(b, c1.lower));
            // The packing interleaves the two halves' quarters; put them back in order.
            unsigned mask = unsigned(_mm256_movemask_epi8(_mm256_permute4x64_epi64(hits, 0xD8)));
            while (mask) {
                const qsizetype at = i + __builtin_ctz(mask);
                if (at > lastLanes)
                    return settle<M>(h, size, at, l);
                const int same = laneMatch<M>(h + at, l.m_lanes);
                if (same > 0)
                    return at + 1;
                if (same < 0)
                    return settle<M>(h, size, at, l);
                mask &= mask - 1;
            }
            if (i == lastBlock)
                return 0;
        }
    }

    // A candidate the lanes could not settle: compared whole, and the scan
    // goes on behind it where it was none.
    template <Mode M>
    [[gnu::noinline]] __attribute__((target("avx2"))) static qsizetype
    settle(const char16_t* h, qsizetype size, qsizetype at, const Literal& l)
    {
        const char16_t* w = QStringView(l.m_text).utf16();
        const qsizetype n = l.m_text.size();
        if (M == Mode::Exact ? sameChars(h + at, w, n) : sameFolded(h + at, w, n))
            return at + 1;
        return bytes<M>(h, size, at + 1, l);
    }
#endif

    static Literal::Find choose(const Literal& l)
    {
        const qsizetype n = l.m_text.size();
        if (n == 0)
            return none;
#if defined(__x86_64__) && defined(__GNUC__)
        if (!kHasAvx2)
            return planned;
        if (n == 1)
            return caseless(l.m_probes.first) ? character : planned;
        // The byte scan falls back to the scan of the literal's own mode.
        const bool viaBytes = l.m_bytes.usable;
        switch (l.m_mode) {
        case Mode::Exact:
            return viaBytes ? bytes<Mode::Exact> : wide<Mode::Exact>;
        case Mode::Fold:
            return viaBytes ? bytes<Mode::Fold> : wide<Mode::Fold>;
        case Mode::FoldWide:
            return viaBytes ? bytes<Mode::FoldWide> : wide<Mode::FoldWide>;
        }
#endif
        return planned;
    }
};

Literal::Literal(QStringView text, Case cs)
{
    if (cs == Case::Exact) {
        m_text = text.toString();
    } else {
        Needle buf;
        m_text = foldedNeedle(text, buf).toString();
    }
    m_find = LiteralScan::none;
    if (m_text.isEmpty())
        return;
    m_mode = planFor(m_text, cs, m_probes);
    const qsizetype n = m_text.size();
    if (n <= 16) {
        for (qsizetype i = 0; i < n; ++i) {
            m_lanes.text[i] = m_text[i].unicode();
            m_lanes.caseBits[i] = cs == Case::Exact ? 0 : foldClass(m_text[i].unicode()).caseBit;
        }
        m_lanes.mask = n == 16 ? ~0u : (1u << (2 * n)) - 1;
    }
    // The byte probes' second character: the one before the last where it
    // lower-cases only from characters below 0x100, else the nearest such.
    const auto byteClassAt = [&](qsizetype at) {
        const char16_t c = m_text[at].unicode();
        return cs == Case::Exact ? FoldClass{c, 0, false} : foldClass(c);
    };
    const auto narrowOnly = [](const FoldClass& f) { return f.lower < 0x100 && !f.wide; };
    const auto tryAt = [&](qsizetype at) {
        if (!m_bytes.usable && at >= 1 && narrowOnly(byteClassAt(at)))
            m_bytes = {m_probes.first, byteClassAt(at), at, true};
    };
    if (n >= 2 && n <= 16 && narrowOnly(m_probes.first)) {
        tryAt(n - 2);
        tryAt(n - 1);
        for (qsizetype at = n - 3; at >= 1; --at)
            tryAt(at);
    }
    m_find = LiteralScan::choose(*this);
}

bool PageText::matchesAt(qsizetype at, const Literal& literal) const
{
    const qsizetype n = literal.m_text.size();
    if (at < 1 || at - 1 + n > m_len)
        return false;
    const char16_t* h = view().utf16() + at - 1;
    const char16_t* w = QStringView(literal.m_text).utf16();
#if defined(__x86_64__) && defined(__GNUC__)
    if (kHasAvx2 && literal.m_lanes.mask && at - 1 + 16 <= m_len) {
        const int same = literal.m_mode == Mode::Exact ? laneMatch<Mode::Exact>(h, literal.m_lanes)
                                                       : laneMatch<Mode::Fold>(h, literal.m_lanes);
        return same > 0 || (same < 0 && sameFoldedSlow(h, w, n));
    }
#endif
    return literal.m_mode == Mode::Exact ? sameChars(h, w, n) : sameFolded(h, w, n);
}

qsizetype PageText::searchBack(QStringView literal, qsizetype before) const
{
    const qsizetype last = std::min(before, m_len + 1) - literal.size() - 1;
    if (last < 0 || literal.isEmpty())
        return 0;
    Needle buf;
    const qsizetype idx = findBackIn(view(), foldedNeedle(literal, buf), last, Case::Ignore);
    return idx < 0 ? 0 : idx + 1;
}

PageText PageText::piece(QStringView delimiter, qsizetype n, Case cs) const
{
    if (m_len == 0 || n < 0)
        failSubscript();
    Needle buf;
    const QStringView needle = cs == Case::Exact ? delimiter : foldedNeedle(delimiter, buf);
    if (needle.isEmpty())
        return n == 0 ? *this : (failSubscript(), *this);
    qsizetype pos = 0;
    for (qsizetype k = 0; k < n; ++k) {
        const qsizetype idx = findIn(view(), needle, pos, cs);
        if (idx < 0)
            failSubscript();
        pos = idx + needle.size();
    }
    qsizetype end = findIn(view(), needle, pos, cs);
    if (end < 0)
        end = m_len;
    return window(pos, end - pos);
}

PageText PageText::lastPiece(QStringView delimiter, Case cs) const
{
    if (m_len == 0)
        failSubscript();
    Needle buf;
    const QStringView needle = cs == Case::Exact ? delimiter : foldedNeedle(delimiter, buf);
    if (needle.isEmpty())
        return *this;
    if (needle.size() == 1) {
        const qsizetype idx = findBackIn(view(), needle, m_len - 1, cs);
        const qsizetype pos = idx < 0 ? 0 : idx + 1;
        return window(pos, m_len - pos);
    }
    // Walk forward so that overlapping delimiters split as they do from the left.
    qsizetype pos = 0;
    for (;;) {
        const qsizetype idx = findIn(view(), needle, pos, cs);
        if (idx < 0)
            break;
        pos = idx + needle.size();
    }
    return window(pos, m_len - pos);
}

namespace {

// A conversion whose failure becomes the parsers' own.
template <class F> auto parsed(F&& conversion) -> decltype(conversion())
{
    try {
        return conversion();
    } catch (const basic::ConversionError& e) {
        throw ParseFailure{e.number, e.description};
    }
}

} // namespace

double leadingNumber(QStringView t)
{
    return parsed([&] { return basic::Val(t); });
}

qint16 roundToInteger(double value)
{
    return parsed([&] { return basic::CInt(value); });
}

qint32 roundToLong(double value)
{
    return parsed([&] { return basic::CLng(value); });
}

qint32 strictWholeNumber(QStringView text)
{
    const QStringView t = basic::blanksTrimmed(text);
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        negative = t[i] == u'-';
        ++i;
    }
    double whole = 0.0;
    bool any = false;
    for (; i < t.size() && (isDigit(t[i]) || (t[i] == u'.' && any)); ++i) {
        if (t[i] == u'.')
            continue;
        whole = whole * 10.0 + (t[i].unicode() - u'0');
        any = true;
    }
    double fraction = 0.0;
    if (i < t.size() && t[i] == u',') {
        ++i;
        double scale = 0.1;
        for (; i < t.size() && isDigit(t[i]); ++i) {
            fraction += (t[i].unicode() - u'0') * scale;
            scale /= 10.0;
            any = true;
        }
    }
    if (!any || i != t.size())
        failType();
    const double v = whole + fraction;
    return roundToLong(negative ? -v : v);
}

qint32 lenientWholeNumber(QStringView text)
{
    try {
        return strictWholeNumber(text);
    } catch (const ParseFailure&) {
        return 0;
    }
}

} // namespace velmora::quellin::detail
