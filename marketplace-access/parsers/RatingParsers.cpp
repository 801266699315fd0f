// Rating page parsers: overview (kind 3), count (kinds 3 and 5) and the
// rating rows (kinds 6 and 7).

#include "marketplace-access/parsers/ParserSink.h"
#include "marketplace-access/parsers/TextOps.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace velmora::quellin {

using namespace detail;

namespace {

// The record's field separator "#//#".
constexpr char16_t kSep[4] = {u'#', u'/', u'/', u'#'};
const QString kEnded = QStringLiteral("Mitgliedschaft beendet");

QString colourMarker(QStringView colour)
{
    return QStringLiteral("color=\"") + colour + QStringLiteral("\">");
}

void addCounts(const PageText& reply, QStringView marker, QStringView end, QStringList& into)
{
    for (int n = 1; n <= 3; ++n)
        into << reply.piece(marker, n).piece(end, 0).toString();
}

QString boldValueAfter(const PageText& reply, QStringView label)
{
    const qsizetype p = reply.searchExact(label, 1);
    const qsizetype b = reply.searchExact(u"<b>", p);
    // Without "<b>" there is no value; never read from the page's start.
    if (b == 0)
        failArgument();
    const qsizetype a = b + 3;
    return reply.cut(a, reply.searchExact(u"</b>", a) - a).toString();
}

// The three icons in the order of their flags in the context.
enum Icon { Negative = 0, Positive = 1, Neutral = 2 };
const QStringView kIconNames[3] = {u"iconNeg_16x16.gif", u"iconPos_16x16.gif",
                                   u"iconNeu_16x16.gif"};
const QStringView kIconTail = u"_16x16.gif";
constexpr qsizetype kIconStem = 7; // "iconNeg" etc. before the tail

// The row markers, prepared once for the searches of every row.
struct RowMarkers
{
    Literal iconTail{kIconTail};
    Literal iconStems[3] = {Literal(kIconNames[0].first(kIconStem)),
                            Literal(kIconNames[1].first(kIconStem)),
                            Literal(kIconNames[2].first(kIconStem))};
    Literal rowEnd{u"</tr>"};
    Literal commentSize{u"size=\"-1\""};
    Literal commentCell{u"<td align=\"left\""};
    Literal tagEnd{u">"};
    Literal fontEnd{u"</font>"};
    Literal lineBreak{u"<br>"};
    Literal seller{u"Verkäufer"};
    Literal link{u"<a"};
    Literal linkEnd{u"</a>"};
    Literal ended{kEnded, Case::Exact};
    Literal userid{u"userid="};
    Literal quote{u"\""};
    Literal smallSize{u"size=\"-2\""};
    Literal nowrap{u"nowrap>"};
    Literal cellEnd{u"</td>"};
    Literal help{u"<span class=\"help\""};
    Literal spanEnd{u"</span>"};
};

const RowMarkers& rowMarkers()
{
    static const RowMarkers markers;
    return markers;
}

// Finds rating rows front to back: the nearest of the wanted icons from a
// position. The three names share their tail, so one walk over the tail's
// occurrences finds the nearest of them; the walk only moves forward, and
// its last hit is reused while it still lies ahead.
class RowFinder
{
public:
    RowFinder(PageText reply, const bool wanted[3]) : m_reply(reply), m_markers(rowMarkers())
    {
        for (int i = 0; i < 3; ++i)
            m_wanted[i] = wanted[i];
    }

    struct Row
    {
        qsizetype start = 0; // 0: no wanted icon from there on
        QChar kind;
    };

    Row find(qsizetype from)
    {
        if (m_found.start >= from && m_searchedFrom <= from && m_searchedFrom > 0)
            return m_found;
        if (m_searchedFrom > 0 && m_searchedFrom <= from && m_found.start == 0)
            return {};
        m_searchedFrom = from;
        m_found = {};
        for (qsizetype t = m_reply.search(m_markers.iconTail, from + kIconStem); t > 0;
             t = m_reply.search(m_markers.iconTail, t + 1)) {
            const qsizetype start = t - kIconStem;
            for (int i = 0; i < 3; ++i) {
                if (m_wanted[i] && m_reply.matchesAt(start, m_markers.iconStems[i])) {
                    static constexpr char16_t kinds[3] = {u'3', u'1', u'2'};
                    m_found = {start, QChar(kinds[i])};
                    return m_found;
                }
            }
        }
        return {};
    }

private:
    PageText m_reply;
    const RowMarkers& m_markers;
    bool m_wanted[3];
    Row m_found;
    qsizetype m_searchedFrom = 0;
};

qsizetype rowsStart(const PageText& reply)
{
    return reply.search(kIconNames[Negative], 1) + 1;
}

// The fields of a row text, behind `kind` (empty for the fields alone).
QString rowFields(const PageText& r, ParserSink& sink, QStringView kind = {});

// The record of the row whose icon stands at `start`: kind and the fields.
QString rowRecord(const PageText& reply, const RowFinder::Row& row, ParserSink& sink)
{
    const PageText text =
        reply.cut(row.start, reply.search(rowMarkers().rowEnd, row.start) - row.start);
    return rowFields(text, sink, QStringView(&row.kind, 1));
}

} // namespace

void AnalyzeBewertungen(QString sReply, ParserContext& ctx, ParserSink& sink)
{
    const PageSource source(sReply);
    const PageText reply = source.text();
    try {
        addCounts(reply, colourMarker(u"#008000"), u"</font>", ctx.colBewertungen);
        const QString neutral = colourMarker(u"#666666");
        if (reply.searchExact(neutral, 1) == 0)
            addCounts(reply, u"class=\"help\">", u"</td>", ctx.colBewertungen);
        else
            addCounts(reply, neutral, u"</font>", ctx.colBewertungen);
        addCounts(reply, colourMarker(u"#FF0000"), u"</font>", ctx.colBewertungen);
        ctx.colBewertungen << boldValueAfter(reply, u"Bewertungsprofil:");
        ctx.colBewertungen << boldValueAfter(reply, u"Positive Bewertungen:");
    } catch (const ParseFailure&) {
        sink.closeSocket();
        return;
    }
    sink.UebersichtBewertung(ctx.colBewertungen);
    sink.yieldEvents();
    sink.closeSocket();
    ctx.bgeladen = true;
}

void AnzahlBewertungensub(QString sReply, ParserContext& ctx, ParserSink& sink)
{
    const PageSource source(sReply);
    const PageText reply = source.text();
    ctx.bZahlGelesen = false;
    if (reply.searchExact(u"Mitgliedsname wurde nicht gefunden", 1) > 0) {
        sink.AnzahlseitenBewertungen(-9000, -9000);
        return;
    }
    const qsizetype p =
        reply.search(QString(QStringLiteral("Bewertungen für ") + ctx.sUsername), 1);
    if (p == 0) {
        sink.AnzahlseitenBewertungen(0, 0);
        return;
    }
    // The count is the number that ends just before the marker, whatever
    // markup stands in front of it and however many digits it has.
    const QStringView head = reply.view().left(p - 1);
    qsizetype end = head.size();
    while (end > 0 && (head[end - 1] == u' ' || head[end - 1] == QChar(0xA0)))
        --end;
    qsizetype start = end;
    while (start > 0 &&
           ((head[start - 1] >= u'0' && head[start - 1] <= u'9') || head[start - 1] == u'.'))
        --start;
    while (start < end && head[start] == u'.')
        ++start;
    ctx.bZahlGelesen = start < end;
    const qint32 n = lenientWholeNumber(head.mid(start, end - start));
    const qint32 seiten = n / 200 + (n % 200 != 0 ? 1 : 0);
    sink.AnzahlseitenBewertungen(n, seiten);
}

void BewertungenauslesenNeue(QString sReply, ParserContext& ctx, ParserSink& sink)
{
    const PageSource source(sReply);
    const PageText reply = source.text();
    const qint32 anzahl = ctx.lAnzahl;
    const bool all[3] = {true, true, true};
    RowFinder finder(reply, all);
    try {
        const RowFinder::Row first = finder.find(rowsStart(reply));
        if (first.start == 0)
            failArgument();
        sink.BewertungenText(rowRecord(reply, first, sink));
        if (anzahl == 1)
            return;
        qsizetype next = first.start + 10;
        for (qint32 i = 1; i < anzahl; ++i) {
            const RowFinder::Row row = finder.find(next);
            if (row.start == 0) {
                // Nothing further on the page: the remaining passes find
                // nothing either.
                sink.yieldEvents();
                break;
            }
            sink.BewertungenText(rowRecord(reply, row, sink));
            if (sink.aborted())
                break;
            next = row.start + 10;
            sink.yieldEvents();
        }
        ctx.bgeladen = true;
    } catch (const ParseFailure& f) {
        ctx.colBewertungenmitText.reset();
        sink.Fehler(f.number, f.description);
    }
}

void BewertungenauslesenUser(QString sReply, ParserContext& ctx, ParserSink& sink)
{
    if (sink.aborted())
        return;
    const PageSource source(sReply);
    const PageText reply = source.text();
    const qint32 anzahl = ctx.lAnzahl;
    const bool wanted[3] = {ctx.bNegativ, ctx.bPositiv, ctx.bNeutral};
    const bool filtered = !(wanted[0] && wanted[1] && wanted[2]);
    RowFinder finder(reply, wanted);
    try {
        const RowFinder::Row first = finder.find(rowsStart(reply));
        if (first.start == 0)
            return;
        sink.BewertungenText(rowRecord(reply, first, sink));
        if (sink.aborted() || anzahl == 1)
            return;
        qsizetype next = first.start + 10;
        for (qint32 i = 1; i < anzahl; ++i) {
            if (filtered)
                sink.BewertungenText(QStringLiteral("nix"));
            const RowFinder::Row row = finder.find(next);
            if (row.start > 0) {
                sink.BewertungenText(rowRecord(reply, row, sink));
                if (sink.aborted())
                    break;
                next = row.start + 10;
            }
            sink.yieldEvents();
        }
        ctx.bgeladen = true;
    } catch (const ParseFailure& f) {
        ctx.colBewertungenmitText.reset();
        sink.Fehler(f.number, f.description);
    }
}

namespace {

// Writes the date without line breaks, tabs and non-breaking spaces, and
// without the blanks at either end that leaves; returns the end.
QChar* putDate(QChar* to, QStringView date)
{
    const auto dropped = [](char16_t c) { return c == 13 || c == 10 || c == 9 || c == 0xA0; };
    const char16_t* d = date.utf16();
    const qsizetype n = date.size();
    qsizetype i = 0;
    while (i < n && (d[i] == u' ' || dropped(d[i])))
        ++i;
    QChar* const start = to;
    // Every character is written; the pointer moves past the kept ones only.
    for (; i < n; ++i) {
        const char16_t c = d[i];
        *to = QChar(c);
        to += !(c <= 13 || c == 0xA0) || !dropped(c);
    }
    while (to > start && to[-1] == u' ')
        --to;
    return to;
}

QChar* put(QChar* to, QStringView text)
{
    return std::copy(text.begin(), text.end(), to);
}

// The separator, of a known length, written without a call.
QChar* putSep(QChar* to)
{
    static_assert(sizeof(QChar) == sizeof(char16_t));
    std::memcpy(to, kSep, sizeof kSep);
    return to + std::size(kSep);
}

QString rowFields(const PageText& r, ParserSink& sink, QStringView kind)
{
    const RowMarkers& k = rowMarkers();
    // Views into the page; only the record is built.
    QStringView comment, role, date, member, item;
    bool dateCleaned = false; // a failure before that leaves the date as found
    try {
        // Comment
        qsizetype a = r.search(k.commentSize, 1);
        if (a == 0)
            a = r.search(k.commentCell, 1);
        const qsizetype g = r.search(k.tagEnd, a);
        if (g == 0)
            failArgument();
        qsizetype e = r.search(k.fontEnd, 1);
        if (e == 0)
            e = r.search(k.lineBreak, 1);
        comment = r.cut(g + 1, e - g - 1).view();

        // Role and member
        const qsizetype v = r.search(k.seller, 1);
        role = v > 0 ? u"V" : u"K";
        qsizetype t;
        if (v > 0) {
            const qsizetype l = r.search(k.link, v);
            // The ended-membership text stands where the member link would;
            // a link behind it is the item's, not the member's. Only where it
            // begins before the link matters, so the search ends there.
            const qsizetype ended =
                l > 0 ? r.cut(1, l + kEnded.size() - 2).search(k.ended, v) : r.search(k.ended, v);
            if (l > 0 && (ended == 0 || l < ended)) {
                const qsizetype m0 = r.search(k.tagEnd, l);
                if (m0 == 0)
                    failArgument();
                const qsizetype m = m0 + 1;
                member = r.cut(m, r.search(k.linkEnd, m) - m).view();
            } else if (ended > 0) {
                member = kEnded;
            }
            t = v;
        } else {
            const qsizetype u = r.search(k.userid, 1) + 7;
            // A row without a member link has no member, or the ended-membership
            // text behind the comment; the date is then searched from where the
            // link would have begun.
            if (u > 7)
                member = r.cut(u, r.search(k.quote, u) - u).view();
            else if (r.search(k.ended, e) > 0)
                member = kEnded;
            t = u;
        }

        // Date
        auto dateFrom = [&](qsizetype from) {
            const qsizetype d = r.search(k.smallSize, from);
            qsizetype ds;
            if (d > 0) {
                const qsizetype gt = r.search(k.tagEnd, d);
                if (gt == 0)
                    failArgument();
                ds = gt + 1;
            } else {
                const qsizetype nw = r.search(k.nowrap, from);
                if (nw == 0)
                    failArgument();
                ds = nw + 7;
            }
            return ds;
        };
        qsizetype ds = dateFrom(t);
        qsizetype de = r.search(k.fontEnd, ds);
        if (de == 0)
            de = r.search(k.cellEnd, ds);
        date = r.cut(ds, de - ds).view();
        if (date.isEmpty() ||
            std::search(date.begin(), date.end(), kEnded.begin(), kEnded.end()) != date.end()) {
            const qsizetype d = r.search(k.smallSize, de);
            const qsizetype gt = r.search(k.tagEnd, d);
            if (gt == 0)
                failArgument();
            ds = gt + 1;
            de = r.search(k.fontEnd, ds);
            date = r.cut(ds, de - ds).view();
        }
        dateCleaned = true;

        // Item
        qsizetype s = 0;
        const qsizetype l = r.search(k.link, de);
        if (l > 0) {
            const qsizetype gt = r.search(k.tagEnd, l);
            if (gt == 0)
                failArgument();
            s = gt + 1;
            e = r.search(k.linkEnd, s);
        } else {
            qsizetype f = r.search(k.smallSize, de);
            if (f == 0) {
                f = r.search(k.help, de);
                if (f == 0) {
                    item = u"???";
                    f = -1;
                } else {
                    f += 18;
                }
            }
            if (f > 0) {
                const qsizetype gt = r.search(k.tagEnd, f);
                if (gt == 0)
                    failArgument();
                s = gt + 1;
                e = r.search(k.fontEnd, s);
                if (e == 0)
                    e = r.search(k.spanEnd, s);
                if (e - s > 20)
                    s = r.searchBack(u">", e) + 1;
            }
        }
        if (item.isEmpty())
            item = r.cut(s, e - s).view();
    } catch (const ParseFailure& f) {
        sink.Fehler(f.number, f.description);
    }
    QString out(kind.size() + comment.size() + role.size() + date.size() + member.size() +
                    item.size() + 6 * std::size(kSep),
                Qt::Uninitialized);
    QChar* to = put(out.data(), kind);
    to = putSep(put(putSep(to), comment));
    to = putSep(put(to, role));
    to = dateCleaned ? putDate(to, date) : put(to, trimBlanks(date));
    to = putSep(put(putSep(put(putSep(to), member)), item));
    out.truncate(to - out.constData());
    return out;
}

} // namespace

QString GetBewertungDaten(const QString& bewertung, ParserSink& sink)
{
    const PageSource source(bewertung);
    return rowFields(source.text(), sink);
}

} // namespace velmora::quellin
