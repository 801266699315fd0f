/*
 * Defines the menu bar and the popup menus as tables and carries out their commands. A click does
 * not run its command directly: the click handler stores the item's key and starts a timer, and
 * the timer handler passes the key to runCommand. Bar and popups have separate menus, keys and
 * timers but share runCommand, so an item present in both behaves alike except where fromPopup is
 * tested. pBuildMenus must run before anything uses m_menu or m_pop. Commands about an auction act
 * on the current row or on the texts shown in the detail pane.
 */
#include "watcher/window/frmmain.h"

#include "watcher/core/RowState.h"
#include "watcher/core/ViewState.h"
#include "watcher/core/WatcherDb.h"
#include "watcher/core/WatcherSettings.h"
#include "watcher/dialogs/frmVerkaufinput.h"
#include "watcher/dialogs/frmartikelinput.h"
#include "watcher/dialogs/frmsuche.h"
#include "watcher/ui/AuctionIcons.h"
#include "watcher/ui/frmLegende.h"
#include "watcher/ui/frmOptionen.h"
#include "watcher/window/SellerList.h"

#include "common/errors/ErrorReporter.h"
#include "common/widgets/MenuAdapter.h"
#include "common/widgets/frmAbout.h"
#include "platform/appdir/AppDir.h"

#include <QLabel>

namespace velmora::watcher::window {

namespace {

using M = widgets::MenuAdapter;

// One line of a menu table. An empty parent makes a top-level title; separators have an empty key,
// and runCommand ignores empty keys.
struct MenuItem
{
    // Key of the item this one hangs under. Both tables list a parent ahead of its children, and
    // fill adds the items in table order, so keep that order when inserting lines.
    const char* parent;
    const char* key;
    int kind;
    const char* caption;
    // Shortcut modifier and key; both stay 0 for an item without a shortcut. Ctrl+O, for example,
    // is kCtrl with 'O', while F5 has mask 0 and kF5.
    int mask = 0;
    int keyCode = 0;
};

constexpr int kCtrl = M::CtrlMask;
// Windows virtual-key codes, in which the function keys follow one another: F1 is 0x70, so F5 is
// 0x70 + 4 = 0x74.
constexpr int kF1 = 0x70;
constexpr int kF5 = 0x74;

// The menu bar, title by title.
const MenuItem kBar[] = {
    {"", "keyEinstellungen", M::KindTitle, "Einstellungen"},
    {"keyEinstellungen", "keyOptionen", M::KindItem, "&Optionen", kCtrl, 'O'},
    {"keyEinstellungen", "keyInfo", M::KindItem, "&Info", kCtrl, 'I'},
    {"keyEinstellungen", "keyLegende", M::KindItem, "&Legende", kCtrl, 'L'},
    {"keyEinstellungen", "keyHelp", M::KindTitle, "&Hilfe", 0, kF1},
    {"keyEinstellungen", "", M::KindSeparator, ""},
    {"keyEinstellungen", "keyExit", M::KindTitle, "Beenden", kCtrl, 'B'},
    {"", "keyAktion", M::KindTitle, "Aktionen"},
    {"keyAktion", "keyArtikel", M::KindItem, "Artikelnummer &eingeben", kCtrl, 'E'},
    {"keyAktion", "keySuche", M::KindItem, "Artikel &suchen", kCtrl, 'S'},
    {"keyAktion", "keySucheUser", M::KindItem, "Verkäufer suchen", kCtrl, 'A'},
    {"keyAktion", "keyAktu", M::KindItem, "markierte Auktion aktualisieren"},
    {"keyAktion", "", M::KindSeparator, ""},
    {"keyAktion", "keyMeinEbay", M::KindItem, "Mein Ebay aufrufen"},
    {"keyAktion", "", M::KindSeparator, ""},
    {"keyAktion", "keybeendetalle", M::KindItem,
     "Alle beendeten Auktionen zu 'Beendete Auktionen' verschieben"},
    {"keyAktion", "keydelete", M::KindItem, "Markierte Auktion löschen"},
    {"keyAktion", "keydemarkneu", M::KindItem, "Alle Neu/Geänderten Auktionen demarkieren"},
    {"keyAktion", "", M::KindSeparator, ""},
    {"keyAktion", "keybewertungK", M::KindItem, "Bewertungen Höchstbieter anzeigen"},
    {"keyAktion", "", M::KindSeparator, ""},
    {"keyAktion", "keyQN", M::KindItem, "Auktion an den Dorvimo übergeben"},
    {"keyAktion", "", M::KindSeparator, ""},
    {"keyAktion", "keyQH", M::KindItem, "Auktion an den Holvento übergeben"},
    {"keyAktion", "", M::KindSeparator, ""},
    {"keyAktion", "keyQT", M::KindItem, "Auktion an die Tikora übergeben"},
    {"keyAktion", "", M::KindSeparator, ""},
    {"keyAktion", "keyrefresh", M::KindItem, "Liste aktualisieren", 0, kF5},
    {"keyAktion", "keynewread", M::KindItem, "Alle Auktionen neu einlesen"},
    {"", "keyAnsicht", M::KindTitle, "Ansicht"},
    {"keyAnsicht", "keysortmenue", M::KindItem, "Liste sortieren...."},
    {"keysortmenue", "keysort2", M::KindItem, "nach Bezeichnung (aufsteigend)"},
    {"keysortmenue", "keysort21", M::KindItem, "nach Bezeichnung (absteigend)"},
    {"keysortmenue", "", M::KindSeparator, ""},
    {"keysortmenue", "keysort3", M::KindItem, "nach Höchstbieter (aufsteigend)"},
    {"keysortmenue", "keysort31", M::KindItem, "nach Höchstbieter (absteigend)"},
    {"keysortmenue", "", M::KindSeparator, ""},
    {"keysortmenue", "keysort01", M::KindItem, "nach Neu/geändert"},
    {"keysortmenue", "keysort0", M::KindItem, "nach Datum (Standard)"},
    {"", "keyMarkierung", M::KindTitle, "Markierung"},
    {"keyMarkierung", "keyallemark", M::KindItem, "Alle anhaken"},
    {"keyMarkierung", "keyalledemark", M::KindItem, "Alle abhaken"},
    {"keyMarkierung", "keyalleumkehren", M::KindItem, "Alle umkehren"},
    {"", "keyBild", M::KindTitle, "Bild"},
    {"keyBild", "keyanzeigen", M::KindItem, "Bild laden"},
    {"keyBild", "keyQJ", M::KindItem, "Bild mit Bastrino öffnen"},
};

// The popups, root by root.
const MenuItem kPopups[] = {
    {"", "keypop2", M::KindTitle, "POPUP2"},
    {"keypop2", "keyzurauktion", M::KindItem, "Zur Auktion"},
    {"keypop2", "keyAktu", M::KindItem, "Diese Auktion aktualisieren"},
    {"keypop2", "", M::KindSeparator, ""},
    {"keypop2", "keybeendetalle", M::KindItem,
     "Alle beendeten Auktionen zu 'Beendete Auktionen' verschieben"},
    {"keypop2", "keydelete", M::KindItem, "Diese Auktion löschen"},
    {"keypop2", "keydemarkneu", M::KindItem, "Alle Neu/Geänderten Auktionen demarkieren"},
    {"keypop2", "keybeendeteinzeln", M::KindItem,
     "Diese Auktion zu 'Beendete Auktionen' verschieben"},
    {"keypop2", "", M::KindSeparator, ""},
    {"keypop2", "keybewertungK", M::KindItem, "Bewertungen Höchstbieter anzeigen"},
    {"keypop2", "", M::KindSeparator, ""},
    {"keypop2", "keysort", M::KindItem, "Liste sortieren...."},
    {"keysort", "keysort2", M::KindItem, "nach Bezeichnung (aufsteigend)"},
    {"keysort", "keysort21", M::KindItem, "nach Bezeichnung (absteigend)"},
    {"keysort", "", M::KindSeparator, ""},
    {"keysort", "keysort3", M::KindItem, "nach Höchstbieter (aufsteigend)"},
    {"keysort", "keysort31", M::KindItem, "nach Höchstbieter (absteigend)"},
    {"keysort", "", M::KindSeparator, ""},
    {"keysort", "keysort01", M::KindItem, "nach Neu/geändert"},
    {"keysort", "keysort0", M::KindItem, "nach Datum (Standard)"},
    {"keysort", "keysort3", M::KindItem, "nach Höchstbieter"},
    {"keysort", "keysort0", M::KindItem, "nach Datum (Standard)"},
    {"keypop2", "keyLegende", M::KindItem, "Legende anzeigen"},
    {"keypop2", "", M::KindSeparator, ""},
    {"keypop2", "keyQH", M::KindItem, "Auktion an den Holvento übergeben"},
    {"keypop2", "", M::KindSeparator, ""},
    {"keypop2", "keyQN", M::KindItem, "Auktion an den Dorvimo übergeben"},
    {"keypop2", "", M::KindSeparator, ""},
    {"keypop2", "keyQT", M::KindItem, "Auktion an die Tikora übergeben"},
    {"", "keypop1", M::KindTitle, "POPUP1"},
    {"keypop1", "keyalleartikel", M::KindItem, "Andere Artikel vom Verkäufer anzeigen"},
    {"keypop1", "keybewertungV", M::KindItem, "Bewertungen anzeigen"},
    {"", "keypop3", M::KindTitle, "POPUP3"},
    {"keypop3", "keyanzeigen", M::KindItem, "Bild laden"},
    {"keypop3", "keyQJ", M::KindItem, "Bild mit Bastrino öffnen"},
    {"", "keypop4", M::KindTitle, "POPUP4"},
    {"keypop4", "keyallemark", M::KindItem, "Alle anhaken"},
    {"keypop4", "keyalledemark", M::KindItem, "Alle abhaken"},
    {"keypop4", "keyalleumkehren", M::KindItem, "Alle umkehren"},
};

// Keys that only the popups carry, and those only the bar carries.
bool popupKnows(const QString& key)
{
    // Lists the exceptions, so a key missing here is accepted from a popup. A new command that
    // belongs to the bar alone has to be entered here. keyOptionen gives false, keyAktu, which
    // both menus carry, gives true.
    static const QStringList barOnly = {
        QStringLiteral("keyOptionen"),  QStringLiteral("keyInfo"),     QStringLiteral("keyHelp"),
        QStringLiteral("keyExit"),      QStringLiteral("keyArtikel"),  QStringLiteral("keySuche"),
        QStringLiteral("keySucheUser"), QStringLiteral("keyMeinEbay"), QStringLiteral("keyrefresh"),
        QStringLiteral("keynewread")};
    return !barOnly.contains(key);
}

bool barKnows(const QString& key)
{
    // The counterpart for the bar. These commands concern the row or seller a popup was opened on,
    // which the bar has no equivalent for.
    static const QStringList popupOnly = {
        QStringLiteral("keybeendeteinzeln"), QStringLiteral("keybewertungV"),
        QStringLiteral("keyzurauktion"), QStringLiteral("keyalleartikel")};
    return !popupOnly.contains(key);
}

// Adds the table line by line. The texts go through fromUtf8 because the captions contain umlauts,
// which a Latin-1 conversion would garble.
void fill(M& menu, const MenuItem* items, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const MenuItem& it = items[i];
        // A refused item is passed over; the rest is still built.
        menu.add(QString::fromUtf8(it.parent), QString::fromUtf8(it.key), it.kind,
                 QString::fromUtf8(it.caption), QIcon(), it.mask, it.keyCode);
    }
}

} // namespace

QString& sAnsicht();

void frmmain::pBuildMenus()
{
    VELMORA_PROC("frmmain", "Private Sub pBuildMenus()");
    // A second call leaves the existing menus alone; building again would connect the click
    // handlers to a second pair of menus.
    if (m_menu)
        return;
    m_menu = new M(this);
    m_pop = new M(this);
    fill(*m_menu, kBar, std::size(kBar));
    m_menu->setFont(QStringLiteral("Ms Sans Serif"), 9);
    m_menu->attachTo(this);
    fill(*m_pop, kPopups, std::size(kPopups));
    m_pop->setFont(QStringLiteral("MS Sans Serif"), 8.25);
    // The window is the context object of both connections, so Qt drops them when the window is
    // destroyed and the captured this is not used after that.
    connect(m_menu, &M::Click, this, [this](int id) { SmartMenuXP1_Click(id); });
    connect(m_pop, &M::Click, this, [this](int id) { smartpopmdi_Click(id); });
    m_tmPopup.stop();
    // The first tick finds m_sMenueKey empty and runs nothing. Until tmrMenue_Timer has stopped
    // the timer, SmartMenuXP1_Click drops bar clicks, whereas the popup timer is stopped and popup
    // clicks count at once.
    m_tmrMenue.start();
}

// Puts the command off to the timer, so it starts after the menu's click signal has returned.
void frmmain::SmartMenuXP1_Click(int ID)
{
    // A running timer means that a command is already waiting; this click is dropped, so it cannot
    // overwrite the waiting key.
    if (m_tmrMenue.isActive())
        return;
    m_sMenueKey = m_menu->keyOf(ID);
    m_tmrMenue.start();
}

void frmmain::smartpopmdi_Click(int ID)
{
    // Same rule as for the bar, but with the popup's own timer: a waiting bar command does not
    // block a popup click.
    if (m_tmPopup.isActive())
        return;
    m_sPopupKey = m_pop->keyOf(ID);
    m_tmPopup.start();
}

void frmmain::tmrMenue_Timer()
{
    VELMORA_PROC("frmmain", "Private Sub tmrMenue_Timer()");
    // Stopped before the command runs. A command may keep a dialog open for long, and a repeating
    // timer would otherwise start it again meanwhile.
    m_tmrMenue.stop();
    // runCommand takes the key by reference, so it gets a copy that stays the same even if a click
    // during the command changes the member.
    const QString key = m_sMenueKey;
    errors::guard([&] { runCommand(key, false); });
    m_sMenueKey.clear();
}

void frmmain::tmPopup_Timer()
{
    VELMORA_PROC("frmmain", "Private Sub tmPopup_Timer()");
    m_tmPopup.stop();
    const QString key = m_sPopupKey;
    errors::guard([&] { runCommand(key, true); });
    // With the key emptied, a further tick without a new click ends at the first test in
    // runCommand.
    m_sPopupKey.clear();
}

// Carries out one command by comparing the key with each known one in turn. A key without a
// branch, such as that of a menu title, falls through and does nothing.
void frmmain::runCommand(const QString& key, bool fromPopup)
{
    // Refuses an empty key and a key that the menu it came from does not carry.
    if (key.isEmpty() || (fromPopup && !popupKnows(key)) || (!fromPopup && !barKnows(key)))
        return;
    const auto is = [&key](const char* k) { return key == QLatin1String(k); };
    // Stores the clause first, so that labClick2_Click, called with the remembered seller row,
    // already finds the new order in the view state.
    const auto sortBy = [this](const char* clause) {
        viewState().sSortierung = QString::fromUtf8(clause);
        labClick2_Click(int(viewState().lVerkaeuferZeile));
    };
    // Both texts are copied from the pane, not taken from the record, so a picture command works
    // on the auction that is shown there.
    const QString picture = info(QStringLiteral("lblBildpfad"))->text();
    const QString item = info(QStringLiteral("lblArtikelnr"))->text();
    if (is("keyOptionen")) {
        // The dialog lives on the stack of this branch, so openDialog must be finished with it
        // when it returns. The other dialogs below follow the same pattern.
        ui::frmOptionen d(this);
        openDialog(d);
    } else if (is("keyInfo")) {
        widgets::frmAbout d(this, ui::programIcon());
        openDialog(d);
    } else if (is("keyLegende")) {
        ui::frmLegende d(this);
        openDialog(d);
    } else if (is("keyHelp")) {
        OpenLink(appdir::programDir() + QStringLiteral("/Help/hilfe.htm"), false);
    } else if (is("keyExit")) {
        // Cancelling has a guard of its own, which keeps its errors apart from the close() that
        // follows.
        errors::guard([this] { cmdCancel_Click(); });
        close();
    } else if (is("keyArtikel")) {
        ui::frmartikelinput d(m_quellin, this);
        openDialog(d);
    } else if (is("keySuche")) {
        ui::frmsuche d(m_colKategorien, this);
        openDialog(d);
    } else if (is("keySucheUser")) {
        ui::frmVerkaufinput d(this);
        openDialog(d);
    } else if (is("keyAktu")) {
        aktuAuktion();
    } else if (is("keyMeinEbay")) {
        OpenLink(settings().sURLMeinEbay, false);
    } else if (is("keybeendetalle")) {
        // Mode 2 moves all ended auctions; mode 1 below moves a single one and needs its position.
        moveRedList(2);
    } else if (is("keybeendeteinzeln")) {
        // Grid row 1 is the header, so the auctions start at row 2 and the position is one less
        // than the row: row 2 is passed as 1, row 5 as 4. As a qint16 the position can go up to
        // 32767.
        moveRedList(1, qint16(m_state.iAktZeile - 1));
    } else if (is("keydelete")) {
        subdeleteAuktion();
    } else if (is("keydemarkneu")) {
        demarkneu();
    } else if (is("keybewertungK")) {
        cmdBewertungKsub();
    } else if (is("keybewertungV")) {
        // The popup acts on the seller row it was opened on.
        ratingOfSellerRow(m_popupSeller);
    } else if (is("keyQN")) {
        givetoQN();
    } else if (is("keyQH")) {
        givetoQH();
    } else if (is("keyQT")) {
        givetoQT();
    } else if (is("keyQJ")) {
        givePictoQB();
    } else if (is("keyzurauktion")) {
        cmdzurauktion_Click();
    } else if (is("keyalleartikel")) {
        // The command runs a timer tick after the click, and the seller row may be gone by then,
        // so it is checked again.
        if (m_sellers->hasRow(m_popupSeller))
            openSellerItems(m_popupSeller);
    } else if (is("keyrefresh")) {
        refreshliste();
    } else if (is("keynewread")) {
        readArtikelNew();
    } else if (is("keysort2")) {
        // Endet as second key puts auctions with equal titles in order of their end. The sorts by
        // bidder and by bNeu break ties the same way.
        sortBy(" order by Bezeichnung asc, Endet asc");
    } else if (is("keysort21")) {
        sortBy(" order by Bezeichnung desc, Endet asc");
    } else if (is("keysort3")) {
        sortBy(" order by Höchstbieter asc, Endet asc");
    } else if (is("keysort31")) {
        sortBy(" order by Höchstbieter desc, Endet asc");
    } else if (is("keysort01")) {
        sortBy(" order by bNeu asc, Endet asc");
    } else if (is("keysort0")) {
        sortBy(" order by Endet asc");
    } else if (is("keyallemark")) {
        // The argument chooses the action on the mark boxes: 1 ticks all, 2 unticks all, 3
        // reverses each.
        demarkcheck(1);
    } else if (is("keyalledemark")) {
        demarkcheck(2);
    } else if (is("keyalleumkehren")) {
        demarkcheck(3);
    } else if (is("keyanzeigen")) {
        // switchPictureItems enables or disables the popup's item to suit the path, but not the
        // bar's, so a command from the bar is tested here. Once a picture has been loaded the path
        // is a local file, and the bar then gives the message below.
        if (fromPopup || picture.toUpper().contains(QLatin1String("HTTP")))
            loadpicweb(picture, item);
        else
            critical(QStringLiteral("Kein Bild vorhanden oder schon geladen"));
    }
}

} // namespace velmora::watcher::window
