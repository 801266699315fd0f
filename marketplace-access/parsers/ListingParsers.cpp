// Listing page parsers: listed items with their high bidders (kind 8) and
// listed items of a seller (kind 12).

#include "marketplace-access/parsers/ParserSink.h"
#include "marketplace-access/parsers/TextOps.h"

namespace velmora::quellin {

using namespace detail;

namespace {

// Upper limit for one page. Items beyond it are left out, and the walk still counts as successful.
constexpr int kMaxItems = 1000;

// Walks the "item=" segments of the page front to back and hands each
// segment to `onItem`; false when a segment could not be cut.
template <typename OnItem> bool walkItems(const PageText& reply, ParserSink& sink, OnItem onItem)
{
    try {
        qsizetype p = 1;
        for (int n = 0; n < kMaxItems; ++n) {
            const qsizetype i = reply.search(u"item=", p);
            if (i == 0)
                break;
            qsizetype j = reply.search(u"item=", i + 5);
            // Positions count from 1, so length() + 1 lets the last segment include the page's
            // final character.
            if (j == 0)
                j = reply.length() + 1;
            const PageText segment = reply.cut(i, j - i);
            // The segment starts with "item=", so the item number begins at position 6 and runs up
            // to the closing `">`.
            const qsizetype k = segment.search(u"item=", 1) + 5;
            const QString artikel = segment.cut(k, segment.search(u"\">", k) - k).toString();
            onItem(segment, artikel);
            // An abort leaves the loop but not as a failure: true comes back, and the callers
            // still set bgeladen.
            if (sink.aborted())
                break;
            sink.yieldEvents();
            p = j;
        }
    } catch (const ParseFailure&) {
        // Segments handed over before the failure stay handed over; nothing is taken back.
        return false;
    }
    return true;
}

} // namespace

void Morbekuproof(QString sReply, ParserContext& ctx, ParserSink& sink)
{
    const PageSource source(sReply);
    const PageText reply = source.text();
    if (reply.searchExact(u"Ungültiger Mitgliedsname des Verkäufers", 1) > 0) {
        // An unknown seller is reported in place of an item number, with an empty bidder, and
        // bgeladen is not set.
        sink.MorbekuWant(QString(), QStringLiteral("Ungültig"));
        return;
    }
    const bool ok = walkItems(reply, sink, [&](const PageText& segment, const QString& artikel) {
        const qsizetype u = segment.search(u"userid=", 1) + 7;
        // A missing "userid=" gives 0 + 7, so exactly 7 means that the segment names no bidder,
        // and "nix" is reported instead.
        const QString bieter = u > 7 ? segment.cut(u, segment.search(u"\">", u) - u).toString()
                                     : QStringLiteral("nix");
        sink.MorbekuWant(bieter, artikel);
    });
    if (!ok) {
        sink.BewertungenText(QStringLiteral("Fehler"));
        return;
    }
    ctx.bgeladen = true;
}

// Same walk as Morbekuproof, but only the item numbers are reported. The failure text names the
// seller list, so the two kinds can be told apart.
void Sellerproof(QString sReply, ParserContext& ctx, ParserSink& sink)
{
    const PageSource source(sReply);
    const PageText reply = source.text();
    if (reply.searchExact(u"Ungültiger Mitgliedsname des Verkäufers", 1) > 0) {
        sink.SellerWant(QStringLiteral("Ungültig"));
        return;
    }
    const bool ok = walkItems(
        reply, sink, [&](const PageText&, const QString& artikel) { sink.SellerWant(artikel); });
    if (!ok) {
        sink.BewertungenText(QStringLiteral("Fehler: Seller"));
        return;
    }
    ctx.bgeladen = true;
}

} // namespace velmora::quellin
