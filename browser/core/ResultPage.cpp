#include "browser/core/ResultPage.h"

#include "common/support/modHTML2Text.h"

#include <QStringView>

#include <optional>

namespace velmora::browser {

namespace {

const QString kMarker = QStringLiteral("dSI(");

// The page texts are read with the character positions of the old string
// functions: 1-based, 0 for "not found", and a piece whose start or length is
// out of range is no piece at all (the statement that asked for it fails).
qsizetype inStr(qsizetype start, QStringView text, QStringView find)
{
    if (start < 1 || start > text.size() + 1)
        return 0;
    const qsizetype at = text.indexOf(find, start - 1);
    return at < 0 ? 0 : at + 1;
}

std::optional<QStringView> mid(QStringView text, qsizetype start, qsizetype length)
{
    if (start < 1 || length < 0)
        return std::nullopt;
    if (start > text.size())
        return QStringView();
    return text.mid(start - 1, length);
}

// The next "dSI(" at or after `from` (0-based), -1 when none: its "(" is
// looked for first, which the vectorised character search finds quickly.
qsizetype nextMarker(QStringView text, qsizetype from)
{
    const QStringView head = QStringView(kMarker).left(3);
    for (qsizetype at = qMax<qsizetype>(from + 3, 3);;) {
        const qsizetype paren = text.indexOf(QLatin1Char('('), at);
        if (paren < 0)
            return -1;
        if (text.mid(paren - 3, 3) == head)
            return paren - 3;
        at = paren + 1;
    }
}

// True when the decoding could change the text: a percent code, a reference,
// an apostrophe, markup, a line break or a run of blanks.
bool needsDecoding(QStringView t)
{
    for (qsizetype i = 0; i < t.size(); ++i) {
        switch (t[i].unicode()) {
        case u'%':
        case u'&':
        case u'\'':
        case u'<':
        case u'\r':
        case u'\n':
            return true;
        case u' ':
            if (i + 1 < t.size() && t[i + 1] == QLatin1Char(' '))
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

QString decoded(QStringView field)
{
    QString t = field.toString();
    t.remove(QLatin1Char('"'));
    if (!needsDecoding(t))
        return t;
    return support::HTMLDecode(t, support::HtmlDecodeVariant::Browser);
}

qint32 commasInFirstTwoQuoted(QStringView t)
{
    const qsizetype a1 = inStr(1, t, u"\"") + 1;
    const qsizetype e1 = inStr(a1, t, u"\"");
    const auto t1 = mid(t, a1, e1 - a1);
    const qsizetype a2 = inStr(e1 + 1, t, u"\"") + 1;
    const qsizetype e2 = inStr(a2, t, u"\"");
    const auto t2 = mid(t, a2, e2 - a2);
    qint32 n = 0;
    if (t1)
        n += qint32(t1->count(QLatin1Char(',')));
    if (t2)
        n += qint32(t2->count(QLatin1Char(',')));
    return n;
}

QString unquoted(QStringView field)
{
    QString t = field.toString();
    t.remove(QLatin1Char('"'));
    return t;
}

} // namespace

QString checkitem(const QString& address, const std::optional<QString>& body)
{
    if (!body)
        return QString();
    QString nr;
    const qsizetype p = inStr(1, address.toUpper(), u"ITEM=") + 5;
    if (p > 5) {
        qsizetype q = inStr(p, address, u"&");
        if (q == 0)
            q = inStr(p, address, u"#");
        nr = (q > 0 ? address.mid(p - 1, q - p) : address.mid(p - 1)).trimmed();
    }
    if (body->contains(QStringLiteral("Ungültiger Artikel")))
        return QString();
    return nr;
}

qint32 zaehlekomma(const QString& Text)
{
    return commasInFirstTwoQuoted(Text);
}

QString make_Preis(const QString& Text)
{
    const qsizetype p = Text.lastIndexOf(QLatin1Char('>')) + 2; // 1-based, 1 without ">"
    QString a;
    if (const auto piece = mid(Text, p, Text.size() - p))
        a = piece->toString();
    for (const char* word : {"EUR", "CHF", "US$", "GBP"})
        if (Text.contains(QLatin1String(word)))
            a += QLatin1Char(' ') + QLatin1String(word);
    return a;
}

bool isResultPage(const QString& body)
{
    return nextMarker(body, 0) >= 0;
}

ResultPage Read_Artikel(const QString& HTMLtext)
{
    const QStringView html(HTMLtext);
    ResultPage page;

    // Every call from the first on, in one pass forward; the last one found is
    // the last call of the page.
    QList<qsizetype> calls;
    for (qsizetype at = nextMarker(html, 0); at >= 0; at = nextMarker(html, at + 1))
        calls.append(at);
    const qsizetype p1 = calls.isEmpty() ? 0 : calls.first() + 1;
    const qsizetype pl = calls.isEmpty() ? 0 : calls.last() + 1;
    const qsizetype pz = inStr(pl, html, u");");
    QStringView s;
    if (const auto piece = mid(html, p1, pz))
        s = *piece;

    const qsizetype ps = inStr(1, html, u"Seite ");
    qsizetype b1 = 0;
    if (ps > 0)
        b1 = inStr(ps, html, u"<") + 1;
    const qsizetype b2 = ps > 0 ? inStr(b1, html, u"<") : 0;
    QString h;
    if (ps > 0) {
        if (const auto piece = mid(html, ps, b2 - ps))
            h = piece->toString();
    }
    // The engine writes tag names in lower case where the markup had capitals.
    h.remove(QStringLiteral("</B>"), Qt::CaseInsensitive);
    page.header = QStringLiteral("Bezeichnung   (") + h + QLatin1Char(')');

    if (s.isEmpty())
        return page;
    // The text from the first call on is cut at every call; a call past the
    // end of that text is no entry.
    const qsizetype sEnd = p1 - 1 + s.size();
    page.rows.reserve(calls.size());
    for (qsizetype c = 0; c < calls.size() && calls[c] + 4 <= sEnd; ++c) {
        const qsizetype from = calls[c] + 4;
        const bool nextInside = c + 1 < calls.size() && calls[c + 1] + 4 <= sEnd;
        const qsizetype to = nextInside ? calls[c + 1] : sEnd;
        const QStringView entry = html.mid(from, to - from);
        const QList<QStringView> f = entry.split(QLatin1Char(','));
        const auto field = [&](qsizetype i) { return i < f.size() ? f[i] : QStringView(); };
        const qint32 n = commasInFirstTwoQuoted(entry);
        ResultRow row;
        row.nr = field(15).toString();
        for (qint32 j = 0; j <= n; ++j)
            row.title += decoded(field(16 + j));
        row.price = make_Preis(unquoted(field(20 + n)) + QLatin1Char(',') + unquoted(field(21 + n)));
        row.bids = unquoted(field(13));
        row.time = decoded(field(26 + n));
        if (row.time.isEmpty())
            row.time = decoded(field(27 + n));
        page.rows.append(row);
    }
    return page;
}

} // namespace velmora::browser
