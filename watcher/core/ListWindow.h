#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// What the watcher's data layer asks of its list window beyond the list model. The list window
// implements it and registers itself while it lives; tests register a fake.
namespace velmora::watcher {

class cAuktion;

class ListWindow
{
public:
    virtual ~ListWindow() = default;

    // The remaining-time timer of the list (5,120 ms) and the main timer.
    virtual void setRemainingTimeTimerEnabled(bool enabled) = 0;
    virtual void setMainTimerEnabled(bool enabled) = 0;
    // Ticks of the main timer since the last list read back to 0.
    virtual void resetReloadTicks() = 0;

    // The link to the launcher: whether it stands, and sending a command on it.
    virtual bool launcherLinked() const = 0;
    virtual void linkExecute(const QString& command) = 0;

    // The rows, the seller list and the progress bar are in listModel().

    // The tooltip of a seller row: its count, " : " and its seller.
    virtual QString sellerRowToolTip(int index) const = 0;
    // Reads the current view again for a seller row (0: "Alle").
    virtual void labClick2_Click(int index) = 0;

    // The refresh button, the controls of a run, the view buttons.
    virtual void setRefreshButtonVisible(bool visible) = 0;
    virtual void enableall(bool flag) = 0;
    virtual void makecmdenable() = 0;

    // The status line.
    virtual QString infoCaption() const = 0;
    virtual void setInfoCaption(const QString& caption) = 0;

    // Whether the title of the row with this ID is shown red (ended or deleted).
    virtual bool titleIsRed(long id) const = 0;
    // Rows placed, heading included; 1 means no auction is shown.
    virtual long lZeilen() const = 0;

    // What the loading driver uses while a run goes on.
    // True while the controls are disabled for a run.
    virtual bool bGesperrt() const = 0;
    // The auctions whose mark boxes are ticked, in the order they were ticked.
    virtual std::vector<std::shared_ptr<cAuktion>> colMarkiert() const = 0;
    virtual bool refreshButtonVisible() const = 0;
    // The row of ID in italics (true) or upright.
    virtual void makeItalic(long ID, bool setflag) = 0;
    // Rewrites the texts and the icon of the record's row from the record.
    virtual void makeAktuText(const std::shared_ptr<cAuktion>& record) = 0;
    // Paints the row's background (0xBBGGRR); nothing when it is already light blue.
    virtual void makeBackground(long ID, long lfarbe) = 0;
    // Shows the row as ended and clears its mark in the database; during a run
    // (vonquellin) its mark box stays ticked until makecolQuellin.
    virtual void makeBeendet(long ID, bool vonquellin) = 0;
    // Strikes the row's title through and shows it as ended during a run.
    virtual void makestrike(long ID) = 0;
    // Unticks the mark boxes of the rows that now show these auctions. The
    // rows are found by item number: the list may have been read anew since.
    virtual void makecolQuellin(const QStringList& Artikelnummern) = 0;
    virtual void aktualisiere() = 0;
    // The cancel button: stops the run and gives the controls back.
    virtual void cmdCancel_Click() = 0;
};

// The registered list window, or nullptr while there is none.
ListWindow* listWindow();
// The registered list window, or one that does nothing while there is none.
ListWindow& theListWindow();
void setListWindow(ListWindow* window);

} // namespace velmora::watcher
