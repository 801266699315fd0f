/*
 * Checks what BrowserData writes to TabAuktionenWatcher when it saves an item record. Each case
 * fills a record, saves it through save_Auktion() and compares the row, read back column by column
 * with its storage types, against a fixed list. The database comes from BrowserFixture, which
 * opens a new one for the test. The cases share that database, so each uses an item number of its
 * own.
 */
#include "browser/core/BrowserData.h"
#include "browser/tests/BrowserFixture.h"

#include <gtest/gtest.h>

using namespace velmora::browser;
using namespace velmora::browser::test;

namespace {

using Record = velmora::records::browser::cAuktion;

class BrowserDataTest : public BrowserFixture
{
protected:
    // Every column of the stored row as "type:value", so that a Null, an empty
    // text and a number stay apart.
    QStringList storedRow(const QString& nr)
    {
        QStringList out;
        // The order here is the order of the expected texts below: 29 columns, 29 texts. A column
        // added or moved here has to be added or moved in every case.
        const QStringList columns = {QStringLiteral("Artikelnummer"),
                                     QStringLiteral("Bezeichnung"),
                                     QStringLiteral("Preis"),
                                     QStringLiteral("Endet"),
                                     QStringLiteral("\"Höchstbieter\""),
                                     QStringLiteral("Sofortkaufen"),
                                     QStringLiteral("Menge"),
                                     QStringLiteral("Bild"),
                                     QStringLiteral("FlagEigene"),
                                     QStringLiteral("FlagGeboten"),
                                     QStringLiteral("Gebote"),
                                     QStringLiteral("Verkauf"),
                                     QStringLiteral("StandardUser"),
                                     QStringLiteral("cat0"),
                                     QStringLiteral("Cat1"),
                                     QStringLiteral("cat2"),
                                     QStringLiteral("Cat3"),
                                     QStringLiteral("Cat4"),
                                     QStringLiteral("lBewertungV"),
                                     QStringLiteral("lBewertungK"),
                                     QStringLiteral("bneu"),
                                     QStringLiteral("bBeendet"),
                                     QStringLiteral("bRedlist"),
                                     QStringLiteral("lIcon"),
                                     QStringLiteral("letzteAktu"),
                                     QStringLiteral("bebaycancel"),
                                     QStringLiteral("bchecked"),
                                     QStringLiteral("bKalender"),
                                     QStringLiteral("bTikora")};
        for (const QString& c : columns) {
            // A column name cannot be bound as a parameter, so it is joined into the statement;
            // the item number is bound. Each query returns two values, the storage type first and
            // the content second, which together give for example "integer:7".
            const auto r = rows(QStringLiteral("select typeof(") + c + QStringLiteral("), ") + c +
                                    QStringLiteral(" from TabAuktionenWatcher where "
                                                   "Artikelnummer = ?"),
                                {nr});
            // A missing or doubled row ends the reading with one text such as "rows: 0", so the
            // failed comparison shows the row count instead of empty values.
            if (r.size() != 1)
                return {QStringLiteral("rows: %1").arg(r.size())};
            out << r[0][0].toString() + QLatin1Char(':') + r[0][1].toString();
        }
        return out;
    }
};

// What the browser stores for a new item stays as it was, column by column:
// its own decoding, dates as seconds text (a missing one as empty text), the
// last update and bebaycancel written, no tool marks.
TEST_F(BrowserDataTest, NewRowIsStoredColumnByColumn)
{
    struct Case
    {
        const char* name;
        std::function<void(Record&)> fill;
        QStringList expected;
    };
    const QList<Case> cases = {
        {"entities and every field",
         [](Record& a) {
             a.setsArtikelnummer(QStringLiteral("4711000001"));
             // The stored title reads "Omas `beste` Uhr & Kette": each &quot; becomes a backtick,
             // &amp; becomes a plain ampersand and the <wbr> tag disappears. The bidder and seller
             // names below show the same replacements.
             a.setsBezeichnung(QStringLiteral("Omas &quot;beste&quot; Uhr &amp; Kette<wbr>"));
             // The no-break space between currency and amount is gone in the stored text:
             // "EUR12,50". The buy-now price is treated alike.
             a.setsPreis(QStringLiteral("EUR\u00a012,50"));
             a.setdEndet(QDateTime(QDate(2005, 11, 20), QTime(18, 30, 15)));
             a.setsHöchstbieter(QStringLiteral("hans&quot;bieter"));
             a.setsSofortkaufen(QStringLiteral("EUR\u00a099,00"));
             a.setsMenge(QStringLiteral("3"));
             a.setsBild(QStringLiteral("http://i.ebayimg.de/1.JPG"));
             // True is stored as -1 and false as 0, so a query that compares such a column with 1
             // would find nothing.
             a.setbEigene(true);
             a.setbGeboten(true);
             a.setlGebote(7);
             a.setsverkauf(QStringLiteral("vera&amp;co"));
             a.setlCat0(1);
             a.setlCat1(2);
             a.setlCat2(3);
             a.setlCat3(4);
             a.setlCat4(5);
             a.setlBewertungV(100);
             a.setlBewertungK(-3);
             // The record gets icon 4, but the row is expected to hold 1, while the cases that set
             // no icon expect 4. The stored icon is thus not simply the one handed in.
             a.setlIcon(4);
             // Seconds are part of both stored dates; the time 12:00:01 here and 18:30:15 above
             // would show a value cut to minutes.
             a.setdLetzteAktu(QDateTime(QDate(2005, 11, 20), QTime(12, 0, 1)));
         },
         QString::fromUtf8(
             "text:4711000001 | text:Omas `beste` Uhr & Kette | text:EUR12,50 | text:2005-11-20 "
             "18:30:15 | "
             "text:hans`bieter | text:EUR99,00 | text:3 | text:http://i.ebayimg.de/1.JPG | "
             "integer:-1 | integer:-1 | integer:7 | text:vera&co | "
             "text:hansi | integer:1 | integer:2 | integer:3 | "
             "integer:4 | integer:5 | integer:100 | integer:-3 | "
             "integer:-1 | integer:0 | integer:0 | integer:1 | "
             "text:2005-11-20 12:00:01 | integer:0 | integer:-1 | integer:0 | "
             "integer:0")
             .split(QStringLiteral(" | "))},
        {"defaults", [](Record& a) { a.setsArtikelnummer(QStringLiteral("4711000002")); },
         QString::fromUtf8("text:4711000002 | text: | text:0,00 | text:1899-12-30 00:00:00 | "
                           "text:--- | text:--- | text:--- | text: | "
                           "integer:0 | integer:0 | integer:0 | text: | "
                           "text:hansi | integer:0 | integer:0 | integer:0 | "
                           "integer:0 | integer:0 | integer:0 | integer:0 | "
                           "integer:-1 | integer:0 | integer:0 | integer:4 | "
                           "text:1899-12-30 00:00:00 | integer:0 | integer:-1 | integer:0 | "
                           "integer:0")
             .split(QStringLiteral(" | "))},
        {"dates that are none",
         [](Record& a) {
             // This case differs from the defaults only in its dates. A date never set is stored
             // as 1899-12-30 00:00:00, the zero point of OLE dates, whereas the invalid QDateTime
             // set here is stored as empty text. In both cases the bidder, buy-now price and
             // quantity read "---" and the price "0,00".
             a.setsArtikelnummer(QStringLiteral("4711000003"));
             a.setdEndet(QDateTime());
             a.setdLetzteAktu(QDateTime());
         },
         QString::fromUtf8("text:4711000003 | text: | text:0,00 | text: | "
                           "text:--- | text:--- | text:--- | text: | "
                           "integer:0 | integer:0 | integer:0 | text: | "
                           "text:hansi | integer:0 | integer:0 | integer:0 | "
                           "integer:0 | integer:0 | integer:0 | integer:0 | "
                           "integer:-1 | integer:0 | integer:0 | integer:4 | "
                           "text: | integer:0 | integer:-1 | integer:0 | "
                           "integer:0")
             .split(QStringLiteral(" | "))},
    };
    // One object saves all the records, so a value carried over from one save to the next would
    // show in the later rows. The user "hansi" in each row is not set on the record; it matches
    // the Username in the fixture's config.ini.
    BrowserData data;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record a;
        c.fill(a);
        // A save that fails ends the whole test, since there would be no row to compare. A wrong
        // column below only marks its case as failed and lets the next one run.
        ASSERT_TRUE(data.save_Auktion(a));
        const QStringList got = storedRow(a.sArtikelnummer());
        EXPECT_EQ(got, c.expected);
    }
}

} // namespace
