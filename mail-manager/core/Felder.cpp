/*
 * Turns the lines of a definition file into rules, each with a start marker, an end marker, a
 * table and a field, and cuts single data out of mail text. subGetFelder passes three sections to
 * loadSection, which writes into the one FieldDefinitions object that felder() hands out, so it
 * must run before the rules are used. Cutting needs none of that state: funGetData takes its
 * markers as arguments, finds them with findText and cleans the result with the same routine that
 * funTrim uses.
 */
#include "mail-manager/core/Felder.h"

#include "mail-manager/core/PosteloDb.h"
#include "mail-manager/core/Settings.h"

#include "common/errors/ErrorReporter.h"
#include "common/settingsfile/modIni.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmora::postelo {

namespace {

void readError(const QString& line)
{
    prompter().message(Prompter::Icon::None, programName(),
                       QStringLiteral("Fehler beim Lesen von: ") + line);
}

// The two pieces of `text` around the first `sep`; false when there is no second piece.
bool pieces(const QString& text, QChar sep, QString& first, QString& second)
{
    // Pieces after the second are dropped: "a/b/c" at "/" gives "a" and "b". A marker can
    // therefore hold neither "=" nor "/". Without a separator, first is the whole text and second
    // stays untouched.
    const QStringList parts = text.split(sep);
    first = parts.value(0);
    if (parts.size() < 2)
        return false;
    second = parts.at(1);
    return true;
}

// For offset 2 and a line "...=From/To", target[2] becomes "From" and target[3] "To". A line that
// cannot be split is reported and leaves the earlier markers in place.
void storeMarkers(const QString& line, std::array<QString, 4>& target, int offset)
{
    QString key, value, start, end;
    const bool ok = pieces(line, QLatin1Char('='), key, value) &&
                    pieces(value, QLatin1Char('/'), start, end);
    if (!ok) {
        readError(line);
        return;
    }
    target[offset] = start;
    target[offset + 1] = end;
}

tFeld ruleOf(const QString& line)
{
    tFeld f;
    QString keySide, valueSide;
    bool ok = pieces(line, QLatin1Char('='), keySide, valueSide);
    // pieces stands in front of "&& ok" so that it still runs after an earlier failure; swapped, a
    // line without "=" would lose its key as well. "Name:/=Kunden/Ort" gives the key "Name:", an
    // empty end marker, table "Kunden" and field "Ort".
    ok = pieces(keySide, QLatin1Char('/'), f.sKey, f.sEnde) && ok;
    if (!valueSide.isNull())
        ok = pieces(valueSide, QLatin1Char('/'), f.sTabelle, f.sFeld) && ok;
    if (!ok)
        readError(line);
    return f;
}

// A line of the party blocks' markers, stored in place; false for any other line.
bool storedAsMarkers(const QString& line, FieldDefinitions& d)
{
    struct Marker
    {
        QString prefix;
        std::array<QString, 4> FieldDefinitions::*target;
        int offset;
    };
    // The pointer to member lets one loop serve both arrays; offset 0 is the first pair of
    // markers, 2 the second.
    static const Marker kMarkers[] = {
        {QStringLiteral("#Verkäuferdaten1#"), &FieldDefinitions::sVerkaeuferdaten, 0},
        {QStringLiteral("#Verkäuferdaten2#"), &FieldDefinitions::sVerkaeuferdaten, 2},
        {QStringLiteral("#Käuferdaten1#"), &FieldDefinitions::sKaeuferdaten, 0},
        {QStringLiteral("#Käuferdaten2#"), &FieldDefinitions::sKaeuferdaten, 2},
    };
    for (const Marker& m : kMarkers) {
        if (line.startsWith(m.prefix)) {
            // The answer is true even when storeMarkers rejects the line, so a broken marker line
            // is reported once and never ends up among the rules.
            storeMarkers(line, d.*m.target, m.offset);
            return true;
        }
    }
    return false;
}

void loadSection(const char* section, std::optional<QList<tFeld>>& table, bool markers)
{
    static const settingsfile::modIni ini;
    const std::optional<QStringList> lines =
        ini.funIni_GetAllKeys(settings().sFelderIni, QString::fromUtf8(section), false);
    if (!lines)
        return;
    // Rules are collected apart and replace the table as a whole, so loading again does not append
    // to the old list. Marker lines, by contrast, take effect at once, even if the section turns
    // out to have no rule.
    QList<tFeld> rules;
    FieldDefinitions& d = felder();
    for (const QString& L : *lines) {
        if (markers && storedAsMarkers(L, d))
            continue;
        if (L.startsWith(QStringLiteral("#Betreff#")))
            continue;
        rules << ruleOf(L);
    }
    // A section without a rule line keeps the table it had.
    if (!rules.isEmpty())
        table = rules;
}

bool isBlankish(QChar c)
{
    return c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
           c == QLatin1Char(' ');
}

// funTrim on a view: one copy, of the result only.
QString trimmed(QStringView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isBlankish(text.at(from)))
        ++from;
    while (to > from && isBlankish(text.at(to - 1)))
        --to;
    // From here on the view only gets shorter. The blanks go first, so a leading empty line cannot
    // cut the datum down to nothing.
    QStringView out = text.mid(from, to - from);
    // Most data are one line: no empty line to look for.
    const bool severalLines =
        std::any_of(out.begin(), out.end(), [](QChar c) { return c == u'\r' || c == u'\n'; });
    for (const char16_t* empty : {u"\r\n\r\n", u"\r\r", u"\n\n"}) {
        if (!severalLines)
            break;
        // The order of the patterns decides, not their place in the text: once CR LF CR LF is
        // found, the other two are not tried. The cut is not trimmed again, so a blank in front of
        // the empty line stays.
        const qsizetype at = findText(out, QStringView(empty));
        if (at >= 0) {
            out.truncate(at);
            break;
        }
    }
    static constexpr QStringView notGiven = u"[nicht angegeben]";
    if (out.startsWith(notGiven))
        return notGiven.toString();
    return out.toString();
}

} // namespace

FieldDefinitions& felder()
{
    static FieldDefinitions d;
    return d;
}

void subGetFelder()
{
    VELMORA_PROC("modGlobal", "Public Sub subGetFelder()");
    FieldDefinitions& d = felder();
    // Only this section is searched for party markers. In the other two such a line would go to
    // ruleOf, which reports it because its key side has no "/".
    loadSection("Sofortkauf", d.FelderSofortkauf, true);
    loadSection("Kauf", d.FelderKauf, false);
    loadSection("Verkauf", d.FelderVerkauf, false);
}

qsizetype findText(QStringView text, QStringView part, qsizetype from)
{
    const qsizetype n = text.size();
    const qsizetype m = part.size();
    if (from < 0 || from > n)
        return -1;
    if (m == 0)
        return from;
    // Negative when part is longer than the text; both loops are then skipped and the result is
    // -1.
    const qsizetype last = n - m; // the last place where part still fits
    const char16_t* h = text.utf16();
    const char16_t* w = part.utf16();
    // Needs m of at least 1, which the return for an empty part above ensures.
    const std::size_t restBytes = std::size_t(m - 1) * sizeof(char16_t);
    qsizetype i = from;
#if defined(__SSE2__)
    if (m >= 2) {
        // Eight places at a time whose first two units match, then the rest compared.
        const __m128i first = _mm_set1_epi16(short(w[0]));
        const __m128i second = _mm_set1_epi16(short(w[1]));
        // The second load reads up to h[i + 8]. With i + 7 <= last and m >= 2 that is at most h[n
        // - 1], so no read passes the end of the text.
        for (; i + 7 <= last; i += 8) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + 1));
            unsigned hits = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(a, first), _mm_cmpeq_epi16(b, second))));
            while (hits) {
                // The mask has two bits per unit: a match in unit 3 sets bits 6 and 7, so k is 3.
                // Taking the lowest bits first gives the earliest place, and both bits are cleared
                // when the rest differs.
                const int k = std::countr_zero(hits) / 2;
                if (std::memcmp(h + i + k + 1, w + 1, restBytes) == 0)
                    return i + k;
                hits &= ~(3u << (2 * k));
            }
        }
    }
#endif
    // Takes the places left over from the blocks of eight, and the whole search when part is a
    // single unit; restBytes is then 0 and the first unit alone decides.
    for (; i <= last; ++i)
        if (h[i] == w[0] && std::memcmp(h + i + 1, w + 1, restBytes) == 0)
            return i;
    return -1;
}

QString funGetData(const QString& sText, const QString& sKey, const QString& sEnde)
{
    VELMORA_PROC("modGlobal", "Public Function funGetData(sText As String, sKey As String, Optional sEnde As String) As String");
    const QStringView end = sEnde.isEmpty() ? QStringView(u"\r\n") : QStringView(sEnde);
    const qsizetype at = findText(sText, sKey);
    if (at < 0)
        return QString();
    QStringView rest = QStringView(sText).mid(at + sKey.size());
    // The end is sought only behind the key, so an earlier one does not matter. For "Preis: 5
    // EUR\r\nDatum" and the key "Preis:", rest starts at " 5 EUR", stop is 6 and the result "5
    // EUR". Without an end marker everything up to the end of the text goes on to trimmed.
    const qsizetype stop = findText(rest, end);
    if (stop >= 0)
        rest = rest.left(stop);
    return trimmed(rest);
}

QString funTrim(const QString& sText)
{
    return trimmed(sText);
}

} // namespace velmora::postelo
