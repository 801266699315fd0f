/*
 * Carries out the commands that concern the whole shown view and fills the status line and the
 * seller list. Commands that change auctions write to the database first and then have
 * WatcherState reload the list, which is how the rows come to show the change. ViewState supplies
 * the seller row to return to and the flags that tell what kind of run is ending. A run ends
 * through setallBack or aktualisiere, and both clear bAktuOffen. Loops that save walk a copy of
 * the record list.
 */
#include "watcher/core/RowState.h"

#include "watcher/core/Desktop.h"
#include "watcher/core/ListHelpers.h"
#include "watcher/core/RowLooks.h"
#include "watcher/core/ViewState.h"
#include "watcher/core/WatcherDb.h"
#include "watcher/core/WatcherListModel.h"
#include "watcher/core/WatcherSave.h"
#include "watcher/core/WatcherSettings.h"
#include "watcher/core/WatcherState.h"

#include "common/errors/ErrorReporter.h"

namespace velmora::watcher {

namespace {

const QChar kCr(13);

} // namespace

void setallBack()
{
    VELMORA_PROC("modGlobal", "Public Sub setallBack()");
    errors::guard([&] {
        WatcherState& state = watcherState();
        ViewState& v = viewState();
        listModel().setProgressVisible(false);
        state.setMainTimerEnabled(true);
        state.setRefreshButtonVisible(true);
        state.enableControls(true);
        // Follows enableControls(true), so that the button of the view already shown is disabled
        // after the controls were given back.
        state.disableShownViewButton();
        VELMORA_LINE;
        // After a refresh of single auctions the list is left as it is; otherwise it is read again
        // for seller row 0, "Alle".
        if (!v.bEinzelAktu)
            state.reload(0);
        // From here on aktualisiere finds nothing to restore and does nothing.
        v.bAktuOffen = false;
        VELMORA_LINE;
        if (state.launcherLinked())
            state.sendToLauncher(QStringLiteral("QL-PE"));
    });
}

void moveRedList(qint32 flag, qint16 ID)
{
    VELMORA_PROC("modGlobal", "Public Sub moveRedList(flag As Long, Optional ID As Integer)");
    errors::guard([&] {
        WatcherState& state = watcherState();
        // The heading alone counts as 1, so this means that no auction is shown.
        if (lZeilen() == 1) {
            critical(QStringLiteral("Es sind keine Auktionen in der Liste vorhanden!"));
            return;
        }
        const auto& records = colAuktionen();
        if (flag == 1) {
            // ID is a record position and not a row ID: the first auction is 1, shown in row 2.
            // The default of 0 is refused here, so flag 1 needs an explicit position.
            if (ID < 1 || size_t(ID) > records.size())
                throw errors::Error(
                    5, QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument"));
            cAuktion& a = *records[size_t(ID) - 1];
            // bBeendet decides and not the remaining time: an auction whose time has run out but
            // whose flag is not set yet gets the message instead of being moved.
            if (a.bBeendet()) {
                VELMORA_LINE;
                save_bRoteListe(a.sArtikelnummer());
                state.reload(0);
            } else {
                critical(
                    QStringLiteral("Diese Auktion kann nur verschoben werden") + kCr +
                    QStringLiteral("wenn nach der Beendigung noch eine Aktualisierung gemacht "
                                   "wurde.") +
                    kCr +
                    QStringLiteral("So lange die Checkbox bei der beendeten Auktion noch "
                                   "vorhanden ist, kann die Auktion nicht verschoben werden!") +
                    kCr + QStringLiteral("Bitte aktualisieren Sie diese Auktion"));
            }
        } else if (flag == 2) {
            long notMoved = 0;
            // A copy: the list may be read anew while the rows are saved.
            const std::vector<AuktionPtr> shown = records;
            for (const AuktionPtr& a : shown) {
                if (a->bBeendet()) {
                    VELMORA_LINE;
                    save_bRoteListe(a->sArtikelnummer());
                } else if (titleIsRed(a->ID())) {
                    ++notMoved;
                }
            }
            if (notMoved > 0)
                critical(QString::number(notMoved) +
                         QStringLiteral(" konnten nicht verschoben werden, da die "
                                        "Abschlussaktualisierung") +
                         kCr + QStringLiteral("noch nicht gemacht wurde.") + kCr +
                         QStringLiteral("So lange die Checkbox bei der beendeten Auktion noch "
                                        "vorhanden ist,") +
                         kCr + QStringLiteral("kann die Auktion nicht verschoben werden!") + kCr +
                         QStringLiteral("Bitte aktualisieren Sie die Auktionen"));
            state.reload(0);
        }
    });
}

void demarkneu()
{
    VELMORA_PROC("modGlobal", "Public Sub demarkneu()");
    errors::guard([&] {
        // A copy keeps the loop valid if the list is read anew while it saves; the shared pointers
        // keep the records alive.
        const std::vector<AuktionPtr> shown = colAuktionen();
        for (const AuktionPtr& a : shown) {
            if (a->bNeu())
                save_bneu(a->sArtikelnummer(), false);
        }
        VELMORA_LINE;
        // Reloads for the seller row shown, so the user stays with the same seller, unlike
        // moveRedList, which goes back to "Alle".
        watcherState().reload(int(viewState().lVerkaeuferZeile));
    });
}

void demarkcheck(qint32 flag)
{
    VELMORA_PROC("modGlobal", "Public Sub demarkcheck(flag As Long)");
    errors::guard([&] {
        // Any other flag leaves without a write and without a reload.
        if (flag < 1 || flag > 3)
            return;
        const std::vector<AuktionPtr> shown = colAuktionen();
        for (const AuktionPtr& a : shown) {
            const bool checked = a->bchecked();
            VELMORA_LINE;
            // Flags 1 and 2 write only the auctions whose state differs, flag 3 writes each one.
            // With ticked, unticked, ticked, flag 1 saves one row, flag 2 saves two and flag 3
            // saves three.
            if (flag == 1 && !checked)
                save_checked(a->sArtikelnummer(), true);
            else if (flag == 2 && checked)
                save_checked(a->sArtikelnummer(), false);
            else if (flag == 3)
                save_checked(a->sArtikelnummer(), !checked);
        }
        VELMORA_LINE;
        watcherState().reload(int(viewState().lVerkaeuferZeile));
    });
}

void aktualisiere()
{
    VELMORA_PROC("frmmain", "Public Sub aktualisiere()");
    ViewState& v = viewState();
    // The flag makes a second call harmless: once the timer and the button are restored, here or
    // in setallBack, nothing happens.
    if (v.bAktuOffen) {
        WatcherState& state = watcherState();
        state.setMainTimerEnabled(true);
        state.setRefreshButtonVisible(true);
        v.bAktuOffen = false;
    }
}

void makeInfo(qint32 flag)
{
    VELMORA_PROC("modGlobal", "Public Sub makeInfo(flag As Long)");
    errors::guard([&] {
        WatcherState& list = watcherState();
        const ViewState& v = viewState();
        switch (flag) {
        case 1:
            // For rows 1 to 100 of 250 this reads "Anzeige: 1 - 100 von 250 Auktion(en)".
            list.setCaption(QStringLiteral("Anzeige: ") + QString::number(v.lErsteZeile) +
                            QStringLiteral(" - ") + QString::number(v.lLetzteZeile) +
                            QStringLiteral(" von ") + QString::number(v.lAnzahlAuktionen) +
                            QStringLiteral(" Auktion(en)"));
            break;
        case 2:
            list.setCaption(QStringLiteral("Neue Auktionen wurden eingelesen"));
            break;
        case 3:
            list.setCaption(QStringLiteral("Ausgewählte Auktionen wurden aktualisiert"));
            break;
        case 4:
            list.setCaption(QStringLiteral("Info: Bild wird aus dem Web geladen!"));
            break;
        case 5:
            list.setCaption(QStringLiteral("Info: Daten werden eingelesen!"));
            break;
        case 6:
            list.setCaption(QStringLiteral("info: Tabelle wird gefüllt!"));
            break;
        case 7:
            list.setCaption(QStringLiteral("Info: Keine Daten vorhanden"));
            break;
        default:
            break;
        }
        const QString& view = settings().sTabindex;
        // Only these three views have the seller's tooltip added. It is appended to the caption
        // just set, so this has to come after the switch.
        if (view == QLatin1String("T2") || view == QLatin1String("T3") ||
            view == QLatin1String("T4")) {
            const QString tip = listModel().sellerToolTip(int(v.lVerkaeuferZeile));
            // The "Alle" row ("<count> :  Verkäufer") names no seller to add.
            if (!tip.endsWith(QStringLiteral(" :  Verkäufer")))
                list.setCaption(list.caption() + tip);
        }
    });
}

QString getKategorieName(const QString& number)
{
    // Whatever fails here, the number stands in for the name.
    try {
        // An unknown number comes back from read_KategorienAll unchanged, so the test for an empty
        // name covers a category stored without one.
        QString name = read_KategorienAll(number);
        // Qt takes a single "&" in a control's text as a shortcut mark, so "Haus & Garten" becomes
        // "Haus && Garten" to show one.
        name.replace(QLatin1Char('&'), QLatin1String("&&"));
        return name.isEmpty() ? number : name;
    } catch (...) {
        return number;
    }
}

void Fillliste2()
{
    VELMORA_PROC("modGlobal", "Public Sub Fillliste2()");
    errors::guard([&] {
        WatcherListModel& list = listModel();
        // Cleared before the view is checked, so an unknown view code leaves the seller list
        // empty.
        list.clearSellers();
        const QString& view = settings().sTabindex;
        static const QStringList codes = {
            QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3"), QStringLiteral("S4"),
            QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3"), QStringLiteral("T4")};
        const qsizetype at = codes.indexOf(view);
        if (at < 0)
            throw errors::Error(91, QStringLiteral("Objektvariable oder With-Blockvariable nicht "
                                                   "festgelegt"));
        // The order of the codes matters: both groups of four map to flags 1 to 4. "S3" is at
        // index 2 and "T3" at index 6, and both give 2 + 1 = 3.
        const qint32 flag = qint32(at % 4) + 1;
        VELMORA_LINE;
        const QList<SellerEntry> sellers = read_Verkaeufer(flag);
        // This row has to come first, as seller row 0 stands for "Alle". Its number is the count
        // of sellers, not of auctions.
        list.appendSeller(
            {QString::number(sellers.size()), QStringLiteral("Verkäufer"), QStringLiteral("Alle")});
        // A seller's rows of the view are the rows its own view (5, or 6 for
        // the ended list) counts; the seller read counts them at once.
        for (const SellerEntry& s : sellers) {
            VELMORA_LINE;
            list.appendSeller({QString::number(s.count),
                               s.name + QStringLiteral(" (") + s.rating + QLatin1Char(')'),
                               s.name});
        }
    });
}

} // namespace velmora::watcher
