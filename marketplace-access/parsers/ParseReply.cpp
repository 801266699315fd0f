/*
 * Hands the reply to the parser its request kind selects; results leave only through the context
 * and the sink, as nothing is returned.
 */
#include "marketplace-access/parsers/ParserSink.h"

namespace velmora::quellin {

void parseReply(qint32 lRequestKind, QString sReply, ParserContext& ctx, ParserSink& sink)
{
    switch (lRequestKind) {
    case RequestKind::Html:
        AnalyzeData(sReply, ctx, sink);
        break;
    case RequestKind::Bieter:
        AnalyzeBieter(sReply, ctx, sink);
        break;
    case RequestKind::Bewertungen:
        AnalyzeBewertungen(sReply, ctx, sink);
        // Runs even after a failed overview, since AnalyzeBewertungen catches its own ParseFailure
        // and returns.
        AnzahlBewertungensub(sReply, ctx, sink);
        break;
    case RequestKind::BewertungenZahl:
        AnzahlBewertungensub(sReply, ctx, sink);
        break;
    case RequestKind::BewertungenNeu:
        BewertungenauslesenNeue(sReply, ctx, sink);
        break;
    // With no matching row on the page this kind ends silently, where BewertungenNeu raises Fehler
    // 5.
    case RequestKind::BewertungenUser:
        BewertungenauslesenUser(sReply, ctx, sink);
        break;
    case RequestKind::Morbeku:
        Morbekuproof(sReply, ctx, sink);
        break;
    case RequestKind::Auktionsdaten:
        ReadAuktionsdaten(sReply, ctx, sink);
        break;
    case RequestKind::EbayTime:
        ReadEbayTime(sReply, ctx, sink);
        break;
    case RequestKind::Aktualisierung:
        AktualisierAuktionsdaten(sReply, ctx, sink);
        break;
    case RequestKind::Seller:
        Sellerproof(sReply, ctx, sink);
        break;
    // AllBewertungen lands here too: no event is raised and bgeladen stays as it was.
    default:
        break;
    }
}

} // namespace velmora::quellin
