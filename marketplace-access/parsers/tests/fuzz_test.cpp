/*
 * Throws empty, random and marker-laden bytes at parseReply for the request kinds 0 to 13. A test
 * passes when every call returns; what the parsers make of the noise is not compared with
 * anything. noise builds the bytes from a seeded generator, win1252 turns them into text, and
 * runAllKinds hands the same text to each kind with a new context and sink. The seeds are fixed,
 * so the pages are the same on each run and a failing one can be met again.
 */
#include "marketplace-access/parsers/tests/RecordingSink.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace velmora::quellin;
using namespace velmora::quellin::test;

namespace {

// Pieces the parsers look for, so that noise reaches their deeper steps.
const char* const kPieces[] = {"item=",
                               "userid=",
                               "\">",
                               "</a>",
                               "</A>",
                               "<",
                               ">",
                               "EUR",
                               "Gebote",
                               "Geboten",
                               "1 Gebot<",
                               "Artikelnummer",
                               "<title>",
                               "</title>",
                               " - ",
                               "Endet",
                               "MESZ",
                               "MEZ",
                               "Startpreis:",
                               "Aktuelles Gebot:",
                               "Menge:",
                               "</td><td>",
                               "verf\xfc"
                               "gbar",
                               "Posten",
                               "hostedimageSRc=",
                               "';",
                               "#ebayphotohosting",
                               "src=",
                               "bin_15x54.gif",
                               "category0 = \"",
                               "category3 = \"",
                               "iconPos_16x16.gif",
                               "iconNeg_16x16.gif",
                               "iconNeu_16x16.gif",
                               "</tr>",
                               "size=\"-1\"",
                               "size=\"-2\"",
                               "</font>",
                               "<br>",
                               "nowrap>",
                               "<span class=\"help\"",
                               "Verk\xe4"
                               "ufer",
                               "Mitgliedschaft beendet",
                               "color=\"#008000\">",
                               "color=\"#666666\">",
                               "color=\"#FF0000\">",
                               "Bewertungsprofil:",
                               "<b>",
                               "</b>",
                               "Bewertungen f\xfcr anna",
                               "ebay.com (eBay-Zeit)",
                               "Deutschland",
                               "size=\"2\">",
                               ") -",
                               "endet:",
                               "requested=",
                               "&amp;",
                               "privat",
                               "12",
                               "-7",
                               " ",
                               "\r\n",
                               "\xa0"};

// Whole chunks are appended until the size is reached, so the result may be a little longer: with
// size 10 and 9 bytes present, a chunk of 12 gives 21. The 64 spare bytes cover that, as the
// longest piece has 22.
QByteArray noise(QRandomGenerator& rng, qsizetype size, bool markers)
{
    QByteArray out;
    out.reserve(size + 64);
    while (out.size() < size) {
        // About one chunk in three is a marker. Without markers the draw is skipped, so one seed
        // gives different bytes in the two modes.
        if (markers && rng.bounded(3) == 0) {
            out += kPieces[rng.bounded(int(std::size(kPieces)))];
        } else {
            const int n = 1 + rng.bounded(12);
            // Any byte value can come up, 0 included, so the text may hold NUL characters in its
            // middle.
            for (int i = 0; i < n; ++i)
                out += char(rng.bounded(256));
        }
    }
    return out;
}

void runAllKinds(const QString& reply)
{
    // The upper bound is written out, so a kind above 13 is not covered until it is raised here.
    for (qint32 kind = 0; kind <= 13; ++kind) {
        ParserContext ctx;
        ctx.sUsername = QStringLiteral("anna");
        ctx.lAnzahl = 200;
        ctx.bNegativ = true;
        ctx.bNeutral = true;
        // Taken from the real clock, this is the one input that differs from run to run.
        ctx.dFirstData = QDateTime::currentDateTime();
        RecordingSink sink;
        parseReply(kind, reply, ctx, sink);
        sink.events << QStringLiteral("Finished"); // the transport's part
        ASSERT_EQ(sink.events.last(), QStringLiteral("Finished"));
    }
}

} // namespace

TEST(ParserFuzz, EmptyRandomAndNoisyRepliesEndWithoutCrashOrHang)
{
    runAllKinds(QString());
    QRandomGenerator rng(20051120);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        // bounded(1, 4000) gives 1 to 3999 bytes; even rounds mix in markers, odd ones are plain
        // random bytes.
        runAllKinds(win1252(noise(rng, rng.bounded(1, 4000), round % 2 == 0)));
    }
}

// No time limit is set here, so a search that rescans the rest of the page for each hit shows
// itself as a very long run.
TEST(ParserFuzz, FiveMegabytesOfNoise)
{
    QRandomGenerator rng(4711);
    runAllKinds(win1252(noise(rng, 5 * 1024 * 1024, false)));
    runAllKinds(win1252(noise(rng, 5 * 1024 * 1024, true)));
}
