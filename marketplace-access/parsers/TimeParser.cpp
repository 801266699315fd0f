// Official time page parser (kind 10).

#include "marketplace-access/parsers/ParserSink.h"
#include "marketplace-access/parsers/TextOps.h"

#include "platform/Clock.h"

namespace velmora::quellin {

using namespace detail;

namespace {

// The label the time page puts before the marketplace's US time.
const QString kUsLabel = QStringLiteral("ebay.com (eBay-Zeit)");
const QString kSizeMarker = QStringLiteral("size=\"2\">");

// Whole seconds between two moments taken to the second.
qint32 secondsBetween(const QDateTime& from, const QDateTime& to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    const qint64 a = from.toSecsSinceEpoch();
    const qint64 b = to.toSecsSinceEpoch();
    return qint32(std::clamp<qint64>(b - a, INT32_MIN, INT32_MAX));
}

} // namespace

void ReadEbayTime(QString sReply, ParserContext& ctx, ParserSink& sink)
{
    const PageSource source(sReply);
    const PageText reply = source.text();
    QString time;
    try {
        const qsizetype a = reply.search(kUsLabel, 1);
        const qsizetype b = reply.search(u"Deutschland", a);
        const qsizetype m = reply.search(kSizeMarker, b);
        if (m == 0)
            failArgument();
        const qsizetype c = m + 9;
        // Summer time ends the text at "MESZ", winter time at "MEZ":
        // whichever comes first.
        const qsizetype summer = reply.search(u"MESZ", c);
        const qsizetype winter = reply.search(u"MEZ", c);
        const qsizetype z = (summer == 0 || (winter > 0 && winter < summer)) ? winter : summer;
        time = reply.cut(c, z - c).toString();
    } catch (const ParseFailure&) {
        sink.Fehler(5, QString());
        return;
    }
    const qint32 differenz = secondsBetween(ctx.dFirstData, Clock::instance().now());
    sink.EbayTime(time, differenz);
    sink.yieldEvents();
    ctx.bgeladen = true;
}

} // namespace velmora::quellin
