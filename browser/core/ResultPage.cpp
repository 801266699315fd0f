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

QString decoded(QStringView field)
{
    QString t = field.toString();
    t.remove(QLatin1Char('"'));
    return support::HTMLDecode(t, support::HtmlDecodeVariant::Browser);
}

QString unquoted(QStringView field)
{
    QString t = field.toString();
    t.remove(QLatin1Char('"'));
    return t;
}

} // namespace

QString checkitem(const QString& address, const QString& body)
{
    QString nr;
    const qsizetype p = inStr(1, address.toUpper(), u"ITEM=") + 5;
    if (p > 5) {
        qsizetype q = inStr(p, address, u"&");
        if (q == 0)
            q = inStr(p, address, u"#");
        nr = (q > 0 ? address.mid(p - 1, q - p) : address.mid(p - 1)).trimmed();
    }
    if (body.contains(QStringLiteral("Ungültiger Artikel")))
        return QString();
    return nr;
}

qint32 zaehlekomma(const QString& Text)
{
    const QStringView t(Text);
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
    return body.contains(kMarker);
}

ResultPage Read_Artikel(const QString& HTMLtext)
{
    const QStringView html(HTMLtext);
    ResultPage page;

    const qsizetype p1 = inStr(1, html, kMarker);
    const qsizetype pl = html.lastIndexOf(kMarker) + 1;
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
    // Entry 0 is the text before the first call.
    const QList<QStringView> entries = s.split(kMarker);
    page.rows.reserve(entries.size() - 1);
    for (qsizetype e = 1; e < entries.size(); ++e) {
        const QStringView entry = entries[e];
        const QList<QStringView> f = entry.split(QLatin1Char(','));
        const auto field = [&](qsizetype i) { return i < f.size() ? f[i] : QStringView(); };
        const qint32 n = zaehlekomma(entry.toString());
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
