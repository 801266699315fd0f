// Item page parsers: new auction (kind 9), refresh (kind 11), high bidder
// (kind 2) and the generic summary (kind 1).

#include "marketplace-access/parsers/PageDate.h"
#include "marketplace-access/parsers/ParserSink.h"
#include "marketplace-access/parsers/TextOps.h"

#include "platform/Clock.h"

namespace velmora::quellin {

using namespace detail;

namespace {

// Separates a link's target from its text: `vera">123` splits into "vera" as piece 0 and "123" as
// piece 1.
const QString kQuoteBracket = QStringLiteral("\">");
// The path of the rating link as bidder pages write it, behind the rating
// server's address and directly followed by the member.
const QString kRatingPath = QStringLiteral("/aw-cgi/eBayISAPI.dll?ViewFeedback&amp;userid=");

// Values that both the new and the refresh parse read. A `gebote` of -1 means that no bid count
// could be read or that the item is sold by quantity.
struct ItemValues
{
    QString preis;
    qint32 gebote = 0;
    QString hoechstbieter;
    qint32 lBewertungKaeu = 0;
    QString sofortkaufen;
    QString verfuegbar;
    bool beendet = false;
    // Position in the section, counted from 1, where readSeller starts looking; 0 means none, and
    // readSeller then starts at 1.
    qsizetype anchor = 0;
};

// From the first "Artikelnummer" up to the description, or to the end.
PageText itemSection(const PageText& reply)
{
    // Positions count from 1 throughout, and 0 means not found. A page without the word fails the
    // whole parse.
    const qsizetype a = reply.search(u"Artikelnummer", 1);
    if (a == 0)
        failArgument();
    const qsizetype d = reply.search(u"<!-- Begin Description -->", a + 5);
    // Without a description the length given reaches beyond the end of the page, so this relies on
    // cut() stopping there.
    return reply.cut(a, d > 0 ? d - a : reply.length());
}

// The amount behind the first "EUR" from `from`; empty when there is no "EUR"
// (rather than reading the section's first characters as an amount).
QString amountAfter(const PageText& section, qsizetype from, bool thirtyRule)
{
    const qsizetype eur = section.search(u"EUR", from);
    if (eur == 0)
        return QString();
    const qsizetype p = eur + 3;
    qsizetype r = section.search(u"<", p);
    // When the next tag is more than 30 characters away, the amount runs up to "</font" instead.
    // That tag also starts with "<", so this cut is never shorter than the first one.
    if (thirtyRule && r - p > 30)
        r = section.search(u"</font", p);
    return section.cut(p, r - p).toString();
}

void readPrice(const PageText& section, ItemValues& v)
{
    static const QStringView labels[] = {u"Aktuelles Gebot:", u"Startpreis:",
                                         u"Erfolgreiches Gebot:", u"Verkauft für:", u"Preis:"};
    // The order of the list decides, not the order on the page: the first label found anywhere in
    // the section supplies the price.
    for (QStringView label : labels) {
        const qsizetype c = section.search(label, 1);
        if (c > 0) {
            v.preis = amountAfter(section, c, true);
            break;
        }
    }
    // A starting price replaces whatever the loop found and is cut without the 30-character rule.
    // Its position also becomes the anchor; otherwise the anchor is the section's start.
    const qsizetype d = section.search(u"Startpreis:", 1);
    if (d > 0)
        v.preis = amountAfter(section, d, false);
    v.anchor = d > 0 ? d : 1;
}

void readBuyItNow(const PageText& section, ItemValues& v)
{
    // The image name marks the buy-now price. Without the image the field stays empty.
    const qsizetype h = section.search(u"bin_15x54.gif", 1);
    if (h > 0)
        v.sofortkaufen = trimBlanks(amountAfter(section, h, false));
}

void readQuantity(const PageText& section, ItemValues& v)
{
    const qsizetype l = section.search(u"Menge:", 1);
    if (l == 0)
        return;
    // The marker is 9 characters long, so the quantity starts at m + 9: `Menge:</td><td>5
    // verfügbar` gives "5".
    const qsizetype m = section.search(u"</td><td>", l);
    if (m == 0)
        return;
    const qsizetype o = section.search(u"verfügbar", m + 9);
    if (o > 0)
        v.verfuegbar = trimBlanks(section.cut(m + 9, o - m - 9).view());
}

void readBids(const PageText& section, ItemValues& v)
{
    // An item with a quantity gets no bid count, and the anchor stays where readPrice put it.
    if (!v.verfuegbar.isEmpty()) {
        v.gebote = -1;
    } else if (const qsizetype a = section.search(u"1 Gebot<", 1); a > 0) {
        v.gebote = 1;
        v.anchor = a;
    } else {
        qsizetype g = section.search(u"Gebote", 1);
        // The first hit may only be the start of the word "Geboten", which carries no count; it is
        // then treated as no hit.
        if (g == section.search(u"Geboten", 1))
            g = 0;
        v.anchor = g;
        if (g == 0) {
            v.gebote = -1;
        } else {
            // Looks for the bracket from 10 characters before the word. In `">3 Gebote` with the
            // quote at 100, g is 104 and b is 102, so the cut is "3 " and the count 3. A bracket
            // found behind the word makes g < b and gives -1.
            const qsizetype q = section.search(kQuoteBracket, g - 10);
            const qsizetype b = q + 2;
            // No quote-bracket at all: no readable count, not the section's start.
            v.gebote = (q == 0 || g < b) ? -1 : lenientWholeNumber(section.cut(b, g - b).view());
        }
    }

    // Without bids there is no high bidder to read: the name stays empty and the rating 0.
    if (v.gebote <= 0)
        return;
    const qsizetype u0 = section.search(u"userid=", v.anchor);
    if (u0 == 0)
        failArgument();
    const qsizetype u = u0 + 7;
    // The link's rest is `vera">123`: the member's name first, then the rating shown as link text.
    const PageText x = section.cut(u, section.search(u"</a>", u) - u);
    v.hoechstbieter = x.piece(kQuoteBracket, 0, Case::Exact).toString();
    QString rating = x.piece(kQuoteBracket, 1, Case::Exact).toString();
    // A private rating is shown as a word, so it is set to "0" before strictWholeNumber sees it.
    if (rating.contains(u"privat"))
        rating = QStringLiteral("0");
    // When the page withholds the member's name, whatever the link gave is replaced by "---" and
    // 0.
    if (section.contains(u"Mitgliedsname wird nicht veröffentlicht", Case::Exact)) {
        rating = QStringLiteral("0");
        v.hoechstbieter = QStringLiteral("---");
    }
    v.lBewertungKaeu = strictWholeNumber(rating);
    // Lies behind this link's "userid=", so readSeller cannot find the bidder's link again.
    v.anchor = u;
}

void clean(ItemValues& v)
{
    const QChar nbsp(0xA0);
    v.preis.remove(nbsp);
    v.sofortkaufen.remove(nbsp);
    v.verfuegbar.remove(nbsp);
    // Keeps the text up to and including "Posten", which is 6 letters long: "2 Posten mit 5"
    // becomes "2 Posten".
    const qsizetype p = v.verfuegbar.indexOf(u"Posten");
    if (p >= 0)
        v.verfuegbar.truncate(p + 6);
}

// Steps shared by the new and the refresh parse, in their order.
ItemValues readItemCommon(const PageText& section)
{
    ItemValues v;
    v.beendet = section.contains(u"Angebot ist beendet", Case::Exact);
    // The order matters. readPrice sets the anchor that readBids may move, and readBids needs the
    // quantity to decide whether bids are counted at all. clean() comes last, so readBids tests
    // the quantity before it is cleaned.
    readPrice(section, v);
    readBuyItNow(section, v);
    readQuantity(section, v);
    readBids(section, v);
    clean(v);
    return v;
}

QString readTitle(const PageText& reply)
{
    const qsizetype t = reply.search(u"<title>", 1);
    const qsizetype e = reply.search(u"</title>", t + 5);
    const PageText title = reply.cut(t, e - t);
    // Only the first " - " separates, so later ones stay in the title: "<title>Shop - Uhr - alt"
    // gives "Uhr - alt".
    const qsizetype s = title.search(u" - ", 1);
    // A title without " - " has no listing title in it.
    if (s == 0)
        return QString();
    return title.cut(s + 3, title.length() - s - 2).toString();
}

Kategorien readCategories(const PageText& reply)
{
    // First "category<i> = " for each i, found in one pass over the page.
    qsizetype first[5] = {0, 0, 0, 0, 0};
    int missing = 5;
    const QStringView text = reply.view();
    for (qsizetype k = reply.search(u"category", 1); k > 0 && missing > 0;
         k = reply.search(u"category", k + 1)) {
        // The checks below read up to index k + 10. A later hit would lie even closer to the end,
        // so the loop can stop.
        if (k + 11 > reply.length())
            break;
        // The view counts from 0 while k counts from 1, so text[k + 7] is the character right
        // after the 8 letters of "category".
        const char16_t digit = text[k + 7].unicode();
        if (digit < u'0' || digit > u'4' || text.sliced(k + 8, 3) != u" = ")
            continue;
        if (first[digit - u'0'] == 0) {
            first[digit - u'0'] = k;
            --missing;
        }
    }
    Kategorien result{0, 0, 0, 0, 0};
    for (int i = 0; i < 5; ++i) {
        const qsizetype k = first[i];
        if (k == 0)
            continue;
        // `category0 = "` is 13 characters long, so the value starts at k + 13. A closing quote
        // right there means an empty value, and the category stays 0.
        const qsizetype q = reply.search(u"\"", k + 13);
        if (q == k + 13)
            continue;
        result[i] = lenientWholeNumber(reply.cut(k + 13, q - k - 13).view());
    }
    return result;
}

QString readEndTime(const PageText& reply)
{
    const qsizetype e0 = reply.search(u"Endet", 1);
    if (e0 == 0)
        failArgument();
    // Skips the 5 letters of "Endet" and the one character behind them.
    const qsizetype e = e0 + 6;
    // The summer-time mark is tried over the whole rest of the page before "MEZ" is. The text
    // returned ends just before the mark.
    qsizetype z = reply.search(u"MESZ", e);
    if (z == 0)
        z = reply.search(u"MEZ", e);
    return reply.cut(e, z - e).toString();
}

struct Seller
{
    QString name;
    qint32 rating = 0;
};

// The second "userid=" link from `from`; with none at all from there, the
// second search starts at 7 and takes the section's first link instead.
PageText sellerLinkText(const PageText& section, qsizetype from, qsizetype* end)
{
    const qsizetype v1 = section.search(u"userid=", from);
    const qsizetype v0 = section.search(u"userid=", v1 + 7);
    if (v0 == 0)
        failArgument();
    const qsizetype v = v0 + 7;
    const qsizetype w = section.search(u"</A>", v);
    *end = w;
    return section.cut(v, w - v);
}

Seller readSeller(const PageText& section, qsizetype anchor)
{
    qsizetype w = 0;
    PageText text = sellerLinkText(section, anchor > 0 ? anchor : 1, &w);
    // A link with further parameters behind the name is not the plain member link, so the next
    // "userid=" link after it is taken.
    if (text.contains(u"&amp", Case::Exact)) {
        const qsizetype v0 = section.search(u"userid=", w);
        if (v0 == 0)
            failArgument();
        const qsizetype v = v0 + 7;
        w = section.search(u"</A>", v);
        text = section.cut(v, w - v);
    }
    PageText rating = text.piece(kQuoteBracket, 1, Case::Exact);
    // This link text leads to the comments and is no rating. The search starts again from the top
    // of the section and takes its second link.
    if (rating.view() == u"Bewertungskommentare lesen") {
        text = sellerLinkText(section, 1, &w);
        rating = text.piece(kQuoteBracket, 1, Case::Exact);
    }
    Seller s;
    s.name = text.piece(kQuoteBracket, 0, Case::Exact).toString();
    QString r = rating.toString();
    if (r.contains(u"privat"))
        r = QStringLiteral("0");
    s.rating = strictWholeNumber(r);
    return s;
}

QString readPicture(const PageText& section)
{
    QString address;
    if (const qsizetype i = section.search(u"hostedimageSRc=", 1); i > 0) {
        // The marker has 15 characters and a quote follows it, so the address starts at i + 16.
        address = trimBlanks(section.cut(i + 16, section.search(u"';", i + 16) - i - 16).view());
    } else if (const qsizetype j = section.search(u"#ebayphotohosting", 1); j > 0) {
        const qsizetype src = section.search(u"src=", j + 17);
        if (src == 0)
            return QString();
        // Skips "src=" and the opening quote.
        const qsizetype p = src + 5;
        address = trimBlanks(section.cut(p, section.search(u"\"", p) - p).view());
    } else {
        return QString();
    }
    // A closing quote written as \" leaves its backslash at the end of the address.
    if (address.endsWith(u'\\'))
        address.chop(1);
    return address;
}

// Works on one UTF-16 unit at a time, so the length never changes. Surrogate halves stay as they
// are, and an upper-case form that needs more than one unit is replaced by the original character.
QString upperChars(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.utf16()[i];
        const char32_t u = QChar::isSurrogate(c) ? c : QChar::toUpper(char32_t(c));
        out[i] = QChar(u <= 0xFFFF ? char16_t(u) : c);
    }
    return out;
}

// SingleItemLoad passes over both numbers in its Fehler handler and relies on Finished to end the
// load.
void raiseItemFailure(const PageText& reply, ParserSink& sink)
{
    if (reply.contains(u"Ungültiger Artikel", Case::Exact))
        sink.Fehler(199, QStringLiteral("Ungültiger Artikel"));
    else
        sink.Fehler(200, QStringLiteral("Fehler bei der Überprüfung"));
}

} // namespace

void ReadAuktionsdaten(QString sReply, ParserContext& ctx, ParserSink& sink)
{
    const PageSource source(sReply);
    const PageText reply = source.text();
    QString title, restzeit, picture;
    Kategorien kategorien{};
    ItemValues v;
    Seller seller;
    try {
        title = readTitle(reply);
        // Price, bids, seller and picture are read from the section only, so wording in the
        // seller's description is not mistaken for them. Title, categories and end time are read
        // from the whole page.
        const PageText section = itemSection(reply);
        kategorien = readCategories(reply);
        restzeit = readEndTime(reply);
        v = readItemCommon(section);
        seller = readSeller(section, v.anchor);
        picture = readPicture(section);
    } catch (const ParseFailure&) {
        raiseItemFailure(reply, sink);
        return;
    }
    // Reached only when every read above succeeded, so no half-read item is reported.
    sink.Auktionsdaten(title, v.preis, restzeit, v.gebote, seller.name, seller.rating,
                       v.hoechstbieter, v.lBewertungKaeu, picture, v.sofortkaufen, v.verfuegbar,
                       kategorien, v.beendet);
    sink.yieldEvents();
    ctx.bgeladen = true;
}

// Reads only what can change while an auction runs. Title, end, seller and picture are not looked
// at, so their absence does not fail a refresh.
void AktualisierAuktionsdaten(QString sReply, ParserContext& ctx, ParserSink& sink)
{
    const PageSource source(sReply);
    const PageText reply = source.text();
    ItemValues v;
    try {
        v = readItemCommon(itemSection(reply));
    } catch (const ParseFailure&) {
        raiseItemFailure(reply, sink);
        return;
    }
    sink.AktuelleAuktionsdaten(v.preis, v.gebote, v.hoechstbieter, v.lBewertungKaeu, v.sofortkaufen,
                               v.verfuegbar, v.beendet);
    sink.yieldEvents();
    ctx.bgeladen = true;
}

void AnalyzeBieter(QString sReply, ParserContext& ctx, ParserSink& sink)
{
    const PageSource source(sReply);
    const PageText reply = source.text();
    try {
        if (reply.contains(u">Abgeschlossene Transaktionen aufrufen<")) {
            ctx.sBieter = QStringLiteral("verdeckt");
        } else {
            ctx.sBieter = reply.piece(u"requested=", 1).piece(u"&amp;", 0).toString();
            // The full link including the member's name serves as the separator. What follows it,
            // such as `">123</a> )`, is cut at "</a> )" and leaves 123 once the bracket is
            // removed.
            const QString link =
                QStringLiteral("http://") + ctx.sRatingHost + kRatingPath + ctx.sBieter;
            QString rest = reply.piece(link, 1).piece(u"</a> )", 0).toString();
            rest.remove(kQuoteBracket, Qt::CaseInsensitive);
            ctx.sBieterPosBew = roundToLong(leadingNumber(rest));
        }
    } catch (const ParseFailure&) {
        // A failure here is not reported through the sink; the socket is closed and bgeladen is
        // not set.
        sink.closeSocket();
        return;
    }
    sink.bieter(ctx.sBieter);
    sink.yieldEvents();
    sink.closeSocket();
    ctx.bgeladen = true;
}

void AnalyzeData(QString sReply, ParserContext& ctx, ParserSink& sink)
{
    const PageSource source(sReply);
    const PageText reply = source.text();
    QString title, price, endText;
    qint16 bids = 0;
    try {
        title = reply.piece(u") -", 1).piece(u"</title>", 0).piece(u"\r\n", 0).toString();

        // " Gebot" is also the start of " Gebote", so the singular is used only when the plural is
        // nowhere on the page.
        const QStringView delimiter = reply.contains(u"Gebote") ? u" Gebote" : u" Gebot";
        // Takes what stands between the last ">" and the word: `<b>3 Gebote` gives 3.
        bids = roundToInteger(leadingNumber(reply.piece(delimiter, 0).lastPiece(u">").view()));

        // Splitting at "EUR" removes it, so it is put back in front of the amount.
        price = QStringLiteral("EUR") + reply.piece(u"EUR", 1).piece(u"<", 0).toString();

        // Upper-cased character by character (an "ß" stays one character), so
        // the case-blind split equals a split of the upper-cased page.
        const PageText tail = reply.piece(u"endet:", 1);
        const QStringView zone = tail.contains(u"mesz") ? u"mesz" : u"mez";
        const QString head = tail.piece(zone, 0).toString();
        // "14.12.26 18:30:00 " with its trailing blank is exactly 18 characters long.
        endText = upperChars(head.size() > 18 ? QStringView(head).right(18) : QStringView(head));
        if (reply.contains(u"Angebot ist beendet"))
            endText += QStringLiteral(" beendet");
        // The text is in upper case by now, so only the lower-case suffix added above can match.
        // The date is therefore read only when the page does not call the item ended.
        if (!endText.contains(u"beendet")) {
            const std::optional<QDateTime> end = readGermanDateTime(endText);
            if (!end)
                failType();
            if (*end < Clock::instance().now())
                endText += QStringLiteral(" beendet");
        }
    } catch (const ParseFailure&) {
        sink.closeSocket();
        // Drops the whole collection, including entries added by earlier pages.
        ctx.ColAuktionsdaten.reset();
        return;
    }
    if (!ctx.ColAuktionsdaten)
        ctx.ColAuktionsdaten = QVariantList();
    *ctx.ColAuktionsdaten << title << QVariant::fromValue(bids) << price << endText;
    sink.yieldEvents();
    sink.closeSocket();
    ctx.bgeladen = true;
}

} // namespace velmora::quellin
