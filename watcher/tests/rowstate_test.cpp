/*
 * Checks what the list window shows and marks: looks and ticks of rows, the red list, the status
 * line, the seller list and the end of a refresh. A typical test writes rows into the database,
 * loads them through showAll into colAuktionen and the list model, calls the function under test
 * and compares the model, the recorded window calls and the stored flags. The first auction sits
 * in model row 2, so position n (from 1) is row n + 1. View state, settings and model are shared
 * with the tested code, so a loop over cases has to reset what the case before left.
 */
#include "watcher/tests/WatcherDbFixture.h"

#include "watcher/core/RowLooks.h"
#include "watcher/core/RowState.h"
#include "watcher/core/WatcherDb.h"

using namespace velmora;
using namespace velmora::watcher;
using namespace velmora::watcher::fakes;

namespace {

// Adds the loading step and a compact reading of one flag column, so that a test can compare a
// whole column of the member's rows with one short string.
class RowStateTest : public WatcherDbFixture
{
protected:
    // Shows the member's rows as the list window would: colAuktionen and the model's rows.
    void showAll()
    {
        listModel().clearRecords();
        read_Auktionen(All);
        // Reload requests recorded up to here are dropped, so a later expectation counts just
        // those that the test's own call made.
        m_list.reloads.clear();
    }
    // Gives one character per row of the member hansi in the order of Endet, x for a set flag and
    // a dot for a clear one: with items 1 and 3 of four flagged it reads "x.x.". Equal end times
    // would leave the order open, so the tests give hansi's rows different ends.
    QString flags(const char* column)
    {
        // SQL can't bind a column name as a parameter, so it is joined into the text; pass
        // literals.
        db::Statement st =
            shared().prepare(QStringLiteral("SELECT ") + QLatin1String(column) +
                             QStringLiteral(" FROM TabAuktionenWatcher WHERE "
                                            "StandardUser = 'hansi' ORDER BY Endet"));
        QString out;
        while (st.step())
            out += st.flag(0) ? QLatin1Char('x') : QLatin1Char('.');
        return out;
    }
};

// The button starts hidden and bAktuOffen set, so that their change proves the work of setallBack.
// The two cases turn two inputs at once: bEinzelAktu decides whether the list is reloaded, the
// launcher link whether "QL-PE" is sent.
TEST_F(RowStateTest, SetAllBackEndsARun)
{
    struct Case
    {
        const char* name;
        bool single;
        bool linked;
    };
    const Case cases[] = {{"whole view", false, true}, {"single auctions", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder per case starts empty; with one for both, the calls of the first case
        // would still be listed in the second.
        ListRecorder list;
        viewState().bEinzelAktu = c.single;
        viewState().bAktuOffen = true;
        watcherState().setLauncherLinked(c.linked);
        watcherState().setRefreshButtonVisible(false);
        setallBack();
        EXPECT_FALSE(listModel().progressVisible());
        EXPECT_TRUE(watcherState().mainTimer().isActive());
        EXPECT_TRUE(watcherState().refreshButtonVisible());
        EXPECT_FALSE(watcherState().locked());
        EXPECT_EQ(list.calls, QStringList({"enableall(True)", "makecmdenable"}));
        EXPECT_EQ(list.reloads, c.single ? QList<int>() : QList<int>({0}));
        EXPECT_FALSE(viewState().bAktuOffen);
        EXPECT_EQ(list.sent, c.linked ? QStringList({"QL-PE"}) : QStringList());
    }
}

// The first argument picks the way: 1 moves the auction at the position given second, 2 goes
// through the whole list, 3 does nothing here. A passed end time alone is not enough to move an
// auction; it must also be flagged ended.
TEST_F(RowStateTest, MoveToTheRedList)
{
    const QString none = QStringLiteral("Es sind keine Auktionen in der Liste vorhanden!");
    moveRedList(2);
    EXPECT_EQ(m_desktop.texts(), QStringList({none}));
    EXPECT_TRUE(m_list.reloads.isEmpty());

    // The ends rise from item 1 to item 4, so character n of flags belongs to item n.
    addRow({.item = QStringLiteral("1"), .end = kNow.addSecs(-100), .ended = true});
    addRow({.item = QStringLiteral("2"), .end = kNow.addSecs(-50)}); // ended by the clock only
    addRow({.item = QStringLiteral("3"), .end = kNow.addSecs(-10), .ended = true});
    addRow({.item = QStringLiteral("4"), .end = kNow.addDays(1)});
    showAll();
    m_desktop.messages.clear();

    // One auction without its final refresh: the message, nothing changes.
    moveRedList(1, 2);
    // This has to be an ASSERT: the next lines index the first message and would read past the end
    // of an empty list.
    ASSERT_EQ(m_desktop.messages.size(), 1);
    EXPECT_EQ(m_desktop.messages[0].icon, MessageIcon::Critical);
    EXPECT_EQ(m_desktop.messages[0].text,
              QStringLiteral("Diese Auktion kann nur verschoben werden\rwenn nach der Beendigung "
                             "noch eine Aktualisierung gemacht wurde.\rSo lange die Checkbox bei "
                             "der beendeten Auktion noch vorhanden ist, kann die Auktion nicht "
                             "verschoben werden!\rBitte aktualisieren Sie diese Auktion"));
    EXPECT_EQ(flags("bRedlist"), QStringLiteral("...."));
    EXPECT_TRUE(m_list.reloads.isEmpty());

    // Position 1 is item 1, which is flagged ended, so "...." becomes "x..." with one reload.
    moveRedList(1, 1);
    EXPECT_EQ(flags("bRedlist"), QStringLiteral("x..."));
    EXPECT_EQ(m_list.reloads, QList<int>({0}));

    // All: the two ended ones move; the red title is counted.
    m_desktop.messages.clear();
    m_list.reloads.clear();
    // The count in the message comes from the red titles in the model. The test hasn't called
    // makeTime, so it colours the row itself; look is copied here and has to be written back with
    // setLook.
    RowLook red = listModel().look(3); // row of item 2
    red.fore = kRedText;
    listModel().setLook(3, red);
    // A seller row other than 0 shows that moving the whole list reloads with 0 and not with the
    // chosen row, unlike demarkcheck.
    viewState().lVerkaeuferZeile = 4;
    moveRedList(2);
    // Item 1 keeps its mark from the single move and item 3 joins it; item 2 lacks its final
    // refresh and item 4 still runs.
    EXPECT_EQ(flags("bRedlist"), QStringLiteral("x.x."));
    EXPECT_EQ(m_desktop.texts(),
              QStringList({QStringLiteral("1 konnten nicht verschoben werden, da die "
                                          "Abschlussaktualisierung\rnoch nicht gemacht wurde.\rSo "
                                          "lange die Checkbox bei der beendeten Auktion noch "
                                          "vorhanden ist,\rkann die Auktion nicht verschoben "
                                          "werden!\rBitte aktualisieren Sie die Auktionen")}));
    EXPECT_EQ(m_list.reloads, QList<int>({0}));

    m_list.reloads.clear();
    moveRedList(3);
    EXPECT_TRUE(m_list.reloads.isEmpty());
    EXPECT_TRUE(m_reported.isEmpty());
}

// The looks and marks of the rows live in the model: leaving the light blue
// of a new row clears its mark in the database, the loading look gives the
// old background back, a tick becomes a mark under view and row.
TEST_F(RowStateTest, RowLooksAndMarksInTheModel)
{
    addRow({.item = QStringLiteral("1"), .end = kNow.addDays(1), .neu = true});
    addRow({.item = QStringLiteral("2"), .end = kNow.addDays(2)});
    settings().sTabindex = QStringLiteral("S3");
    showAll();
    WatcherListModel& m = listModel();
    // The light blue is set first, so that the loading look has a known background to give back.
    makeBackground(2, kNewRow);
    makeItalic(2, true);
    EXPECT_EQ(m.look(2).back, kLoading);
    EXPECT_TRUE(m.look(2).italic);
    makeItalic(2, false);
    EXPECT_EQ(m.look(2).back, kNewRow);
    // Passing through kLoading does not count as leaving the light blue: the stored mark survives
    // until the row turns kSelected.
    EXPECT_EQ(flags("bneu"), QStringLiteral("x."));
    makeBackground(2, kSelected);
    EXPECT_EQ(flags("bneu"), QStringLiteral(".."));
    // Two auctions fill rows 2 and 3, so there is no row 9 and the call throws.
    EXPECT_THROW(makeBackground(9, kWhite), errors::Error);

    // One tick has to arrive in three places: the marks of the model, colMarkiert and bchecked in
    // the database.
    setCheck(3, true);
    ASSERT_EQ(m.marks().size(), 1u);
    // The key is the view code followed by the row number: "S3" and row 3 give "S33".
    EXPECT_EQ(m.marks().front().first, QStringLiteral("S33"));
    EXPECT_EQ(colMarkiert(), std::vector<AuktionPtr>{colAuktionen()[1]});
    EXPECT_EQ(flags("bchecked"), QStringLiteral(".x"));
    // This takes the tick back from the collection and the database as well, not just from the
    // row's look.
    makeBeendet(3, false);
    EXPECT_TRUE(colMarkiert().empty());
    EXPECT_TRUE(m.look(3).placeVisible);
    EXPECT_FALSE(m.look(3).checkVisible);
    EXPECT_EQ(flags("bchecked"), QStringLiteral(".."));
}

// A row whose time reads "beendet" or "gelöscht" turns red; unless its
// auction is flagged ended it is ticked for its final refresh and locked.
TEST_F(RowStateTest, RowsWhoseTimeIsOverTurnRed)
{
    struct Case
    {
        const char* name;
        qint64 endsIn;  // seconds from now
        bool ended;     // flagged ended by a refresh
        bool cancelled; // withdrawn at the marketplace
        const char* time;
        bool red, ticked, enabled;
    };
    // Traced for the second case: the end lies 5 seconds back, so the text is "beendet " and the
    // title red; ended is false, so the row is ticked, joins colMarkiert and has its box disabled.
    // In the last case a day is left, but the cancel flag outweighs the end time. The trailing
    // blank of the texts is part of the comparison.
    const Case cases[] = {
        {"running", 90, false, false, "00:01:30 ", false, false, true},
        {"ended by the clock", -5, false, false, "beendet ", true, true, false},
        {"ended and flagged so", -5, true, false, "beendet ", true, false, true},
        {"withdrawn", 86400, false, true, "gelöscht ", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row of the case before has to go, or the new auction would not be the single one at
        // model row 2.
        shared().exec(QStringLiteral("DELETE FROM TabAuktionenWatcher"));
        addRow({.item = QStringLiteral("1"), .end = kNow.addSecs(c.endsIn), .ended = c.ended});
        // The flag columns store true as -1, so the cancel flag is written that way too.
        run(shared(), QStringLiteral("UPDATE TabAuktionenWatcher SET bebaycancel = ?1"),
            {qint64(c.cancelled ? -1 : 0)});
        showAll();
        makeTime();
        const WatcherListModel& m = listModel();
        EXPECT_EQ(m.timeText(2), QString::fromUtf8(c.time));
        EXPECT_EQ(titleIsRed(2), c.red);
        EXPECT_EQ(m.look(2).checked, c.ticked);
        EXPECT_EQ(m.look(2).checkEnabled, c.enabled);
        // The third case expects no mark right after the second left one, so marks must not
        // outlive the new load.
        EXPECT_EQ(colMarkiert().size(), c.ticked ? 1u : 0u);
    }
}

// A refreshed auction shows its texts anew in its row; a row that shows
// another auction by now keeps its own.
TEST_F(RowStateTest, RefreshedTextsOnlyInTheAuctionsOwnRow)
{
    addRow({.item = QStringLiteral("1"), .end = kNow.addDays(1)});
    addRow({.item = QStringLiteral("2"), .end = kNow.addDays(2)});
    showAll();
    m_list.calls.clear();
    // shown is the object the collection holds, while copy is a separate one. The price set on
    // copy can therefore reach shown through makeAktuText alone.
    const AuktionPtr shown = colAuktionen()[0];
    auto copy = std::make_shared<cAuktion>(*shown);
    copy->setsPreis(QStringLiteral("3,00"));
    makeAktuText(copy);
    EXPECT_EQ(shown->sPreis(), QStringLiteral("3,00"));
    // This is item 2 under the ID of item 1. The ID leads to the row of item 1, but the auction is
    // another one, so the price must stay 3,00 and not become 9,00.
    auto other = std::make_shared<cAuktion>(*colAuktionen()[1]);
    other->setID(shown->ID());
    other->setsPreis(QStringLiteral("9,00"));
    makeAktuText(other);
    EXPECT_EQ(shown->sPreis(), QStringLiteral("3,00"));
    EXPECT_EQ(m_list.shownTexts.size(), 1);
    EXPECT_TRUE(m_list.shownTexts.front().startsWith(QStringLiteral("3,00|")));
}

// A refresh the list window opened gives its timer and button back once.
TEST_F(RowStateTest, RefreshEndRestoresTimerAndButton)
{
    // bAktuOffen is the condition: the first aktualisiere finds it unset and leaves timer and
    // button alone, the second restores both and clears it.
    WatcherState& state = watcherState();
    state.setRefreshButtonVisible(false);
    aktualisiere();
    EXPECT_FALSE(state.refreshButtonVisible());
    EXPECT_FALSE(state.mainTimer().isActive());
    viewState().bAktuOffen = true;
    aktualisiere();
    EXPECT_TRUE(state.refreshButtonVisible());
    EXPECT_TRUE(state.mainTimer().isActive());
    EXPECT_FALSE(viewState().bAktuOffen);
}

TEST_F(RowStateTest, MarkOperations)
{
    addRow({.item = QStringLiteral("1"), .end = kNow.addDays(1), .checked = true, .neu = true});
    addRow({.item = QStringLiteral("2"), .end = kNow.addDays(2)});
    addRow({.item = QStringLiteral("3"), .end = kNow.addDays(3), .checked = true, .neu = true});
    // The same item number with both marks set for another member: a statement that left out the
    // member would change this row and fail the last check.
    addRow({.user = QStringLiteral("grete"),
            .item = QStringLiteral("1"),
            .checked = true,
            .neu = true});
    viewState().lVerkaeuferZeile = 2;
    struct Case
    {
        qint32 flag;
        const char* after;
        bool reload;
    };
    // The cases build on each other, starting from "x.x": 3 inverts the marks and inverts them
    // back, 1 sets them all, 2 clears them all, 4 changes nothing and asks for no reload. In
    // another order the expected strings would differ.
    const Case cases[] = {
        {3, ".x.", true}, {3, "x.x", true}, {1, "xxx", true}, {2, "...", true}, {4, "...", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        showAll();
        demarkcheck(c.flag);
        EXPECT_EQ(flags("bchecked"), QString::fromLatin1(c.after));
        EXPECT_EQ(m_list.reloads, c.reload ? QList<int>({2}) : QList<int>());
    }
    showAll();
    demarkneu();
    EXPECT_EQ(flags("bneu"), QStringLiteral("..."));
    EXPECT_EQ(m_list.reloads, QList<int>({2}));
    // Both of grete's marks are still stored as -1, and -1 + -1 gives -2.
    EXPECT_EQ(scalar(shared(), QStringLiteral("SELECT bchecked + bneu FROM TabAuktionenWatcher "
                                              "WHERE StandardUser = 'grete'"))
                  .toLongLong(),
              -2);
}

TEST_F(RowStateTest, StatusLine)
{
    viewState().lErsteZeile = 1;
    viewState().lLetzteZeile = 100;
    viewState().lAnzahlAuktionen = 250;
    viewState().lVerkaeuferZeile = 3;
    // The fields are count, title and name. lVerkaeuferZeile 3 counts the rows from 1 and so means
    // otto; the 3 before anna is her count and not a row.
    for (const char* row : {"2|Verkäufer|Alle", "3|anna (1)|anna", "7|otto (5)|otto"}) {
        const QStringList parts = QString::fromUtf8(row).split(QLatin1Char('|'));
        listModel().appendSeller({parts[0], parts[1], parts[2]});
    }
    struct Case
    {
        const char* view;
        qint32 flag;
        const char* before;
        const char* caption;
    };
    // The T views add the count and title of the chosen seller, the S views do not. Flag 9 brings
    // no text of its own and keeps the caption found, so "alt" becomes "alt 7 :  otto (5)" in T2.
    const Case cases[] = {
        {"S3", 1, "", "Anzeige: 1 - 100 von 250 Auktion(en)"},
        {"T3", 1, "", "Anzeige: 1 - 100 von 250 Auktion(en) 7 :  otto (5)"},
        {"S1", 2, "", "Neue Auktionen wurden eingelesen"},
        {"S2", 3, "", "Ausgewählte Auktionen wurden aktualisiert"},
        {"S2", 4, "", "Info: Bild wird aus dem Web geladen!"},
        {"T1", 5, "", "Info: Daten werden eingelesen!"},
        {"S4", 6, "", "info: Tabelle wird gefüllt!"},
        {"T4", 7, "", "Info: Keine Daten vorhanden 7 :  otto (5)"},
        {"T2", 9, "alt", "alt 7 :  otto (5)"},
        {"S2", 9, "alt", "alt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        settings().sTabindex = QString::fromLatin1(c.view);
        watcherState().setCaption(QString::fromUtf8(c.before));
        makeInfo(c.flag);
        EXPECT_EQ(watcherState().caption(), QString::fromUtf8(c.caption));
    }
    // The seller row "Alle" adds nothing.
    settings().sTabindex = QStringLiteral("T2");
    // The view still is one that names its seller, so the missing addition is due to the row
    // alone.
    viewState().lVerkaeuferZeile = 0;
    makeInfo(2);
    EXPECT_EQ(watcherState().caption(), QStringLiteral("Neue Auktionen wurden eingelesen"));
}

TEST_F(RowStateTest, SellerListOfTheView)
{
    addRow({.item = QStringLiteral("1"),
            .seller = QStringLiteral("otto"),
            .end = kNow.addDays(1),
            .ratingV = 12});
    addRow({.item = QStringLiteral("2"),
            .seller = QStringLiteral("otto"),
            .end = kNow.addDays(1),
            .ratingV = 40});
    addRow({.item = QStringLiteral("3"), .seller = QStringLiteral("anna"), .end = kNow.addDays(1)});
    addRow({.item = QStringLiteral("4"),
            .seller = QStringLiteral("anna"),
            .end = kNow.addDays(-2),
            .redlist = true});
    settings().lRedlist = 90;
    settings().sTabindex = QStringLiteral("T2");
    // A row left from an earlier fill; it must be gone from both expected lists.
    listModel().appendSeller({QStringLiteral("old"), QString(), QString()});
    Fillliste2();
    // The first row carries the number of sellers, 2, and not the 3 auctions counted below it. The
    // red-listed auction of anna is left out here, and otto shows 40 out of his ratings 12 and 40.
    EXPECT_EQ(m_list.sellerRows(),
              QStringList({"2|Verkäufer|Alle", "1|anna (0)|anna", "2|otto (40)|otto"}));
    // This view turns the choice round: just the red-listed auction counts, which leaves anna as
    // the one seller.
    settings().sTabindex = QStringLiteral("S4");
    Fillliste2();
    EXPECT_EQ(m_list.sellerRows(), QStringList({"1|Verkäufer|Alle", "1|anna (0)|anna"}));
    EXPECT_TRUE(m_reported.isEmpty());
    // An unknown view code is reported and not thrown, so the call returns normally.
    settings().sTabindex = QStringLiteral("X9");
    Fillliste2();
    EXPECT_EQ(m_reported.size(), 1);
}

TEST_F(RowStateTest, CategoryNameForTheDetailPane)
{
    addCategory(353, true, QStringLiteral("Sammeln & Seltenes"));
    addCategory(5, false, QString());
    settings().sKategorieSpalte = QStringLiteral("bezeichnung");
    // Qt labels take a single & as the sign of a shortcut letter; doubled, it is shown as one &.
    EXPECT_EQ(getKategorieName(QStringLiteral("353")), QStringLiteral("Sammeln && Seltenes"));
    EXPECT_EQ(getKategorieName(QStringLiteral("5")), QStringLiteral("5"));
    EXPECT_EQ(getKategorieName(QStringLiteral("77")), QStringLiteral("77"));
    CloseDB2();
    // 353 had a name a moment ago; after CloseDB2 the caller gets the number back instead of an
    // error.
    EXPECT_EQ(getKategorieName(QStringLiteral("353")), QStringLiteral("353"));
}

} // namespace
