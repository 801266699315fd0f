/*
 * Runs the watcher window's commands: refreshing auctions, reloading the list for a seller, and
 * handing data to the launcher or the browser. A refresh collects auction numbers or records,
 * disables the window and passes them to m_quellin, which does the reading. Nearly all list
 * reloads go through labClick2_Click, which picks the query from the view code and the seller row.
 * Work that arrives while the window is busy is stored in m_pendingReload or m_pendingRefresh, and
 * the runPending methods repeat it later. The shared view state carries the cancel flag and the
 * current seller row between these steps.
 */
#include "watcher/window/frmmain.h"

#include "watcher/core/LoopYield.h"
#include "watcher/core/RowState.h"
#include "watcher/core/ViewState.h"
#include "watcher/core/WatcherDb.h"
#include "watcher/core/WatcherListModel.h"
#include "watcher/core/WatcherSave.h"
#include "watcher/core/WatcherSettings.h"
#include "watcher/window/AuctionGrid.h"
#include "watcher/window/SellerList.h"

#include "common/errors/ErrorReporter.h"
#include "common/launcherlink/LauncherLink.h"
#include "common/widgets/MenuAdapter.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>

namespace velmora::watcher::window {

// Returns a reference, so assigning to the result changes the current view for everyone who reads
// it. labClick2_Click relies on this when it moves from an S code to the matching T code.
QString& sAnsicht();

namespace {

const QString kNoAuctions = QStringLiteral("Es sind keine Auktionen in der Liste vorhanden!");
const QString kOffline = QStringLiteral("Es besteht keine Verbindung zum Internet!");

} // namespace

// Refresh runs.

void frmmain::cmdaktu_Click()
{
    VELMORA_PROC("frmmain", "Private Sub cmdaktu_Click()");
    if (m_quellin.typedItemLoading()) {
        // Its end would give the window back in the middle of this command,
        // and the run's first request would drop it: the command waits.
        m_pendingRefresh = true;
        return;
    }
    ViewState& v = viewState();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The button is hidden before the connection test and shown again if that test fails, so a
    // second click cannot start another run meanwhile.
    watcherState().setRefreshButtonVisible(false);
    VELMORA_LINE;
    const bool online = ping();
    QApplication::restoreOverrideCursor();
    if (!online) {
        critical(kOffline);
        watcherState().setRefreshButtonVisible(true);
        return;
    }
    // Clears a cancel left over from an earlier run. Without this the loop below would stop before
    // its first row.
    v.bAbbruch = false;
    enableall(false);
    watcherState().setCaption(QStringLiteral("Daten werden vorbereitet!"));
    if (launcherLinked())
        linkExecute(QStringLiteral("QL-PA"));
    // The main timer stands still during the run. The exits below that start no reading switch it
    // on again, except after a close.
    watcherState().setMainTimerEnabled(false);
    VELMORA_LINE;
    const qint32 n = read_Anzahl_Neue_Auktionen();
    if (n > 0) {
        listModel().setProgressMax(n);
        listModel().setProgressVisible(true);
    }
    watcherState().setCaption(
        QStringLiteral("Neue Auktionen werden mit den vorhandenen Auktionen verglichen"));
    std::vector<qint64> queued = read_AllWatcherBad();
    // Auctions queued to be read again are still watched: they join the batch.
    // A cancel among the events lets the list purge m_reread: walk a copy.
    const QHash<QString, long> reread = m_reread;
    LoopYield yield;
    // The flag is tested before each row because a cancel can arrive while the loop yields. It is
    // tested once more after the loop, so a cancelled run never reaches the question or the
    // reading.
    for (auto it = reread.cbegin(); it != reread.cend() && !v.bAbbruch; ++it) {
        bool ok = false;
        const qint64 number = it.key().toLongLong(&ok);
        // Only a key that parses as a number, is still stored and is not yet in the batch gets
        // added. With queued {5} and stored keys "5", "7" and "x", the batch becomes {5, 7}: "5"
        // is a duplicate and "x" fails the conversion.
        if (ok && exist_Watcher(it.key()) &&
            std::find(queued.begin(), queued.end(), number) == queued.end())
            queued.push_back(number);
        yield.afterRow();
    }
    if (v.bAbbruch) {
        // Closed from among the events: the timer stays as the close left it.
        if (!m_closed)
            watcherState().setMainTimerEnabled(true);
        return;
    }
    if (!queued.empty()) {
        VELMORA_LINE;
        if (desktop().ask(MessageIcon::Information, QStringLiteral("Neue Eigene Auktion(en)"),
                          QStringLiteral("Es gibt ") + QString::number(queued.size()) +
                              QStringLiteral(" neue Auktion(en). Möchten Sie diese jetzt "
                                             "einlesen?"))) {
            // From here the reading belongs to m_quellin. This method returns without enabling the
            // window or restarting the timer, as it does for the marked auctions below.
            m_quellin.load();
            m_quellin.ReadnewAuktion(queued);
            return;
        }
    }
    // A run limited to new auctions ends here and leaves the marked ones unread. The flag holds
    // for one run, so it is cleared before the window is given back.
    if (m_state.bNurNeue) {
        m_state.bNurNeue = false;
        watcherState().setMainTimerEnabled(true);
        enableall(true);
        setallBack();
        return;
    }
    // Reached when there was nothing new or the user declined to read it. The marked auctions are
    // then refreshed instead.
    if (!listModel().marks().empty()) {
        VELMORA_LINE;
        m_quellin.load();
        m_quellin.ReadAktAuktion(colMarkiert());
        return;
    }
    critical(kNoAuctions);
    watcherState().setCaption(QStringLiteral("Keine Daten vorhanden"));
    watcherState().setMainTimerEnabled(true);
    enableall(true);
    setallBack();
}

void frmmain::cmdCancel_Click()
{
    VELMORA_PROC("frmmain", "Public Sub cmdCancel_Click()");
    ViewState& v = viewState();
    // The flag stops loops that poll it, such as the one in cmdaktu_Click. m_quellin is told
    // separately, and the abort comes before the unload.
    v.bAbbruch = true;
    m_quellin.Setabort();
    m_quellin.unload();
    watcherState().setRefreshButtonVisible(true);
    enableall(true);
    watcherState().setCaption(QStringLiteral("Überprüfung wurde abgebrochen"));
    listModel().setProgressVisible(false);
    watcherState().setMainTimerEnabled(true);
    // A cancelled single refresh ends too: the list is read again and the
    // reload command works again.
    v.bEinzelAktu = false;
    VELMORA_LINE;
    setallBack();
}

void frmmain::aktuAuktion()
{
    VELMORA_PROC("frmmain", "Public Sub aktuAuktion()");
    const QString& code = sAnsicht();
    // S4 and T4 are the views of ended auctions, for all sellers and for one seller. Neither can
    // be refreshed.
    if (code == QLatin1String("S4") || code == QLatin1String("T4")) {
        critical(QStringLiteral("Beendete Auktionen können nicht aktualisiert werden!"));
        return;
    }
    // A row count of 1 means the list holds no auction. subdeleteAuktion uses the same test.
    if (lZeilen() == 1) {
        critical(kNoAuctions);
        return;
    }
    if (!ping()) {
        critical(kOffline);
        return;
    }
    const AuktionPtr record = recordOfRow(m_state.iAktZeile);
    if (!record)
        throw errors::Error(9, QStringLiteral("Index außerhalb des gültigen Bereichs"));
    // Marks the run as a single refresh before the reading starts. cmdCancel_Click takes the mark
    // back.
    viewState().bEinzelAktu = true;
    m_quellin.load();
    VELMORA_LINE;
    m_quellin.ReadAktAuktion({record});
    watcherState().setRefreshButtonVisible(false);
    enableall(false);
}

void frmmain::subdeleteAuktion()
{
    VELMORA_PROC("frmmain", "Public Sub subdeleteAuktion()");
    if (lZeilen() == 1) {
        critical(kNoAuctions);
        return;
    }
    const AuktionPtr record = recordOfRow(m_state.iAktZeile);
    if (!record)
        throw errors::Error(9, QStringLiteral("Index außerhalb des gültigen Bereichs"));
    const QChar cr(13);
    if (desktop().ask(MessageIcon::Critical, QString(),
                      QStringLiteral("Sind Sie sicher das die Auktion: ") +
                          record->sArtikelnummer() + cr + QStringLiteral("Bezeichnung: ") +
                          record->sBezeichnung() + cr +
                          QStringLiteral("unwiederruflich gelöscht werden soll?"))) {
        VELMORA_LINE;
        // The record is deleted by its table id, not by its article number. Afterwards the info
        // fields are emptied and the current seller row is loaded again, so the list no longer
        // shows the deleted auction.
        deleteAuktion(record->lTabID());
        FillInfoleer();
        labClick2_Click(int(viewState().lVerkaeuferZeile));
    } else {
        desktop().message(MessageIcon::Information, QString(),
                          QStringLiteral("Löschvorgang abgebrochen!"));
    }
}

// The seller list and the one reload.

void frmmain::subInitListe2()
{
    VELMORA_PROC("frmmain", "Private Sub subInitListe2()");
    // Empties the rows but keeps iAktVerkaeufer, unlike subClearListe2, which also resets the
    // selection to 0.
    m_sellers->clear();
}

void frmmain::subClearListe2()
{
    VELMORA_PROC("frmmain", "Public Sub subClearListe2()");
    m_state.iAktVerkaeufer = 0;
    m_sellers->clear();
}

void frmmain::subAddListe2(const QString& sAnzahl, const QString& sverkauf, const QString& einzeln)
{
    VELMORA_PROC("frmmain", "Public Sub subAddListe2(ByVal sAnzahl As String, ByVal sverkauf As "
                            "String, einzeln As String)");
    m_sellers->append(sAnzahl, sverkauf, einzeln);
}

// The one condition for holding back a reload: the window is closed, the state is locked, or a
// typed item is still loading. labClick2_Click and both runPending methods ask here, so they agree
// on when the window is free.
bool frmmain::reloadMustWait() const
{
    return m_closed || watcherState().locked() || m_quellin.typedItemLoading();
}

void frmmain::runPendingReload()
{
    if (!m_pendingReload || reloadMustWait())
        return;
    // The stored row is copied and the request cleared before the call, because labClick2_Click
    // may store a new request. A stored 0 still counts as a request and stands for the current
    // seller row: 0 with lVerkaeuferZeile 4 loads row 4, while a stored 3 loads row 3.
    const long row = *m_pendingReload;
    m_pendingReload.reset();
    labClick2_Click(int(row ? row : viewState().lVerkaeuferZeile));
}

void frmmain::runPendingRefresh()
{
    if (!m_pendingRefresh || reloadMustWait())
        return;
    // Cleared first, since cmdaktu_Click sets the flag again if it has to wait once more.
    m_pendingRefresh = false;
    cmdaktu_Click();
}

void frmmain::purgeReread()
{
    // A re-read auction stored again under a new row loses its old row; one
    // not read yet keeps it.
    for (auto it = m_reread.begin(); it != m_reread.end();) {
        // The key is the article number and the value is the old row id. For "123" with value 8,
        // finding 123 stored under row 15 deletes row 8 and drops the entry. The iterator moves on
        // through erase or through the increment, never both, so no entry is skipped.
        if (storedUnderOtherRow(it.key(), it.value())) {
            deleteAuktion(it.value());
            it = m_reread.erase(it);
        } else if (!exist_Watcher(it.key())) {
            // No longer queued and not read again: nothing is waiting for it.
            it = m_reread.erase(it);
        } else {
            ++it;
        }
    }
}

void frmmain::labClick2_Click(int Index)
{
    VELMORA_PROC("frmmain", "Public Sub labClick2_Click(Index As Integer)");
    if (reloadMustWait()) {
        // Remembered, and run once when the window is free again: the unload
        // below would drop a typed item still on its way.
        m_pendingReload = Index;
        return;
    }
    // This reload also satisfies a waiting request for the current row (0) or for the same row.
    // With 3 waiting, a call for row 3 clears it, but a call for row 5 leaves it to run later.
    if (m_pendingReload && (*m_pendingReload == 0 || *m_pendingReload == Index))
        m_pendingReload.reset();
    // Row 0 is treated as row 1, the first seller row that can be loaded here.
    if (Index == 0)
        Index = 1;
    errors::guard([this] { m_quellin.unload(); });
    if (!m_reread.isEmpty())
        errors::guard([this] { purgeReread(); });
    subClearListe();
    // The S1 view has its own loading routine, so the seller row plays no part in it.
    if (sAnsicht() == QLatin1String("S1")) {
        cmdEigene_Click();
        return;
    }
    enableall(false);
    // A missing row or an empty key falls back to "Alle", which means no restriction to one
    // seller.
    QString seller = m_sellers->hasRow(Index) ? m_sellers->row(Index).key : QString();
    if (seller.isEmpty())
        seller = QStringLiteral("Alle");
    // Moves the highlight only when the selection changes. Both rows are checked because the
    // seller list may have been cleared or shortened since the old row was selected.
    if (Index != m_state.iAktVerkaeufer) {
        if (m_sellers->hasRow(m_state.iAktVerkaeufer))
            makeBackground2(m_state.iAktVerkaeufer, kWhite);
        m_state.iAktVerkaeufer = Index;
        if (m_sellers->hasRow(Index))
            makeBackground2(Index, kSelected);
    }
    ViewState& v = viewState();
    // Keeps lLetzteZeile at 100 or more: 40 becomes 100, while 250 stays.
    if (v.lLetzteZeile < 100)
        v.lLetzteZeile = 100;
    listModel().setProgressVisible(true);
    const bool all = seller == QLatin1String("Alle");
    const QString code = sAnsicht();
    // The view code and the seller together choose the query. In S2 or T2, "Alle" gives Others and
    // a named seller gives Seller; in S4 or T4 the pair is Ended and SellerEnded. Choosing a named
    // seller also switches the view to its T code, but choosing "Alle" does not switch it back.
    // Any other code keeps All.
    qint32 k = All;
    if (code == QLatin1String("S3") || code == QLatin1String("T3")) {
        k = all ? All : Seller;
        if (!all)
            sAnsicht() = QStringLiteral("T3");
    } else if (code == QLatin1String("S2") || code == QLatin1String("T2")) {
        k = all ? Others : Seller;
        if (!all)
            sAnsicht() = QStringLiteral("T2");
    } else if (code == QLatin1String("S4") || code == QLatin1String("T4")) {
        k = all ? Ended : SellerEnded;
        if (!all)
            sAnsicht() = QStringLiteral("T4");
    }
    const QString who = all ? QString() : seller;
    VELMORA_LINE;
    // Counting comes first because the number sets the progress maximum, and a count of 0 skips
    // the read altogether.
    const qint32 c = read_AnzahlPos(k, who);
    checkanfang_ende(c);
    std::vector<AuktionPtr> records;
    if (c > 0) {
        listModel().setProgressMax(c);
        makeInfo(5);
        VELMORA_LINE;
        records = read_Auktionen(k, who);
    }
    colAuktionen() = records;
    v.lAnzahlAuktionen = c;
    v.lVerkaeuferZeile = Index;
    // The branch depends on the records actually read, not on the count, so an empty result is
    // handled even if c was above 0.
    if (records.empty()) {
        makeInfo(7);
    } else {
        makeInfo(6);
        // The seller list is refilled only when row 1 is loaded. Loading another row leaves the
        // list, and with it the selected row, in place.
        if (v.lVerkaeuferZeile == 1)
            Fillliste2();
        makeInfo(1);
        labBezeichnung_Click(2);
    }
    listModel().setProgressVisible(false);
    makeTime();
    enableall(true);
    makecmdenable();
}

void frmmain::labClick2_DblClick(int Index)
{
    VELMORA_PROC("frmmain", "Private Sub labClick2_DblClick(Index As Integer)");
    labClick2_Click(Index);
}

void frmmain::labClick2_MouseUp(int Index, Qt::MouseButton Button, const QPoint& globalPos)
{
    VELMORA_PROC("frmmain", "Private Sub labClick2_MouseUp(Index As Integer, Button As Integer, "
                            "Shift As Integer, X As Single, Y As Single)");
    // The menu opens on a right click only, and not for "Alle" or the standard user.
    if (Button != Qt::RightButton || !m_sellers->hasRow(Index))
        return;
    const QString key = m_sellers->row(Index).key;
    if (key == QLatin1String("Alle") || key == settings().sStandardUser)
        return;
    // Remembered before the menu opens, because showPopup receives only a menu name and a
    // position, not the row.
    m_popupSeller = Index;
    m_pop->showPopup(QStringLiteral("keypop1"), globalPos);
}

// The launcher link and the hand-overs.

void frmmain::makeconnection(int timeoutMs)
{
    VELMORA_PROC("frmmain", "Public Sub makeconnection()");
    // The link is created and its signals are connected once. Later calls only connect again;
    // repeating the connect calls would make every change run its handler several times. The
    // window is the parent and so owns the link.
    if (!m_link) {
        m_link = new link::LauncherLink(QStringLiteral("TextServer"), this);
        connect(m_link, &link::LauncherLink::linkedChanged, this, [this](bool linked) {
            watcherState().setLauncherLinked(linked);
            // Sent each time the link comes up, so it is repeated after a reconnect.
            if (linked)
                m_link->execute(QStringLiteral("QL"));
        });
        // The guard is there because an exception must not escape from a slot into Qt's event
        // handling.
        connect(m_link, &link::LauncherLink::itemChanged, this,
                [this](const QString& text) { errors::guard([&] { Text1_Change(text); }); });
    }
    m_link->connectToLauncher(timeoutMs);
}

void frmmain::Text1_Change(const QString& text)
{
    VELMORA_PROC("frmmain", "Private Sub Text1_Change()");
    // Only the prefix counts: "QS:123" and "QS:" both reload the current seller row, and other
    // text is ignored.
    if (text.left(3) == QLatin1String("QS:"))
        labClick2_Click(int(viewState().lVerkaeuferZeile));
}

void frmmain::ratingOfSellerRow(long row)
{
    if (!m_sellers->hasRow(row))
        return;
    const QString name = m_sellers->row(row).key;
    // "Alle" and an empty key name no single seller, so there is no rating to ask for.
    if (name == QLatin1String("Alle") || name.isEmpty())
        return;
    if (launcherLinked())
        linkExecute(QStringLiteral("QLQR:") + name);
}

void frmmain::cmdBewertungV_Click()
{
    VELMORA_PROC("frmmain", "Private Sub cmdBewertungV_Click()");
    ratingOfSellerRow(viewState().lVerkaeuferZeile);
}

void frmmain::cmdBewertungKsub()
{
    VELMORA_PROC("frmmain", "Private Sub cmdBewertungKsub()");
    if (!m_grid->hasRow(m_state.iAktZeile))
        throw errors::Error(340, QStringLiteral("Steuerelementfeld-Element existiert nicht"));
    const QString name = m_grid->row(m_state.iAktZeile).bidderTip;
    // "---" marks an auction without a highest bidder, so nothing is sent to the launcher.
    if (name == QLatin1String("---")) {
        critical(QStringLiteral("Diese Auktion hat keinen Höchstbieter"));
        return;
    }
    if (launcherLinked())
        linkExecute(QStringLiteral("QLQR:") + name);
}

void frmmain::givetoQH()
{
    VELMORA_PROC("frmmain", "Private Sub givetoQH()");
    if (launcherLinked())
        linkExecute(QStringLiteral("QLQH:") + info(QStringLiteral("lblArtikelnr"))->text());
}

// Shared by givetoQT and givetoQN. The clock flag selects the setting, the messages and the
// launcher command, while setFlag stores the mark for the article number.
void frmmain::handOverToCalendarOrClock(bool clock,
                                        const std::function<void(const QString&)>& setFlag)
{
    const QString& tool = clock ? settings().sToolTikora : settings().sToolDorvimo;
    const QString nr = info(QStringLiteral("lblArtikelnr"))->text();
    // With the setting "no", only the bare command goes to the launcher. Neither the end time is
    // checked nor the mark stored.
    if (tool == QLatin1String("no")) {
        if (launcherLinked())
            linkExecute(clock ? QStringLiteral("QT") : QStringLiteral("QN"));
        return;
    }
    QString endText = info(QStringLiteral("lblEndet"))->text();
    const QDateTime end = funCDate(endText);
    // The end time is taken from the text shown in the window and must lie strictly in the future.
    // An auction ending exactly now is refused as ended.
    if (end > Clock::instance().now()) {
        // The mark is stored before the launcher hears of it. The command carries no article
        // number, and the calendar case sends none at all.
        setFlag(nr);
        if (clock && launcherLinked())
            linkExecute(QStringLiteral("QLQT:"));
        desktop().message(MessageIcon::Information, QString(),
                          QStringLiteral("Die Auktion: ") + nr +
                              (clock ? QStringLiteral(" wurde in die Tikora aufgenommen!")
                                     : QStringLiteral(" wurde in den Kalender aufgenommen!")));
    } else {
        critical(QStringLiteral("Die Auktion: ") + nr +
                 (clock ? QStringLiteral(" kann nicht an die Tikora übergeben werden, da sie "
                                         "beendet ist!")
                        : QStringLiteral(" kann nicht in den Kalender übernommen werden, da sie "
                                         "beendet ist!")));
    }
}

void frmmain::givetoQT()
{
    VELMORA_PROC("frmmain", "Private Sub givetoQT()");
    handOverToCalendarOrClock(true, [&](const QString& nr) {
        VELMORA_LINE;
        save_bTikora_Auktion(nr);
    });
}

void frmmain::givetoQN()
{
    VELMORA_PROC("frmmain", "Private Sub givetoQN()");
    handOverToCalendarOrClock(false, [&](const QString& nr) {
        VELMORA_LINE;
        save_bKalendar_Auktion(nr);
    });
}

void frmmain::givePictoQB()
{
    VELMORA_PROC("frmmain", "Private Sub givePictoQB()");
    const QString path = info(QStringLiteral("lblBildpfad"))->text();
    // Only an existing local file can be handed over. Any path containing "http", in upper or
    // lower case, is refused before the disk is checked.
    if (path.contains(QLatin1String("HTTP"), Qt::CaseInsensitive) || !QFile::exists(path)) {
        critical(QStringLiteral("Kein Bild vorhanden"));
        return;
    }
    if (launcherLinked())
        linkExecute(QStringLiteral("QLQB:") + path);
}

void frmmain::cmdzurauktion_Click()
{
    VELMORA_PROC("frmmain", "Private Sub cmdzurauktion_Click()");
    const QString nr = info(QStringLiteral("lblArtikelnr"))->text();
    if (nr.isEmpty()) {
        critical(QStringLiteral("Es wurde kein Artikel ausgewählt!"));
        return;
    }
    // Works on a copy, because replace changes the string in place and the template in the
    // settings must keep its placeholder. For article 123, "[#Artikel#]" becomes "123".
    QString address = settings().sURLArtikel;
    OpenLink(address.replace(QLatin1String("[#Artikel#]"), nr), true);
}

void frmmain::cmdandereartikel_Click()
{
    VELMORA_PROC("frmmain", "Private Sub cmdandereartikel_Click()");
    showallartikel();
}

void frmmain::showallartikel()
{
    VELMORA_PROC("frmmain", "Public Sub showallartikel()");
    const long row = m_state.iAktVerkaeufer;
    // openSellerItems reads the row without checking it, so the check has to happen here.
    if (!m_sellers->hasRow(row))
        throw errors::Error(340, QStringLiteral("Steuerelementfeld-Element existiert nicht"));
    openSellerItems(row);
}

void frmmain::openSellerItems(long row)
{
    QString address = settings().sURLVerkaeufer;
    OpenLink(address.replace(QLatin1String("[#Verkaeufer#]"), m_sellers->row(row).key), true);
}

} // namespace velmora::watcher::window
