#pragma once

#include <QString>

#include <memory>

// What the watcher's data layer asks of its list window. The list window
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

    // The progress bar.
    virtual int progressMax() const = 0;
    virtual void setProgressMax(int max) = 0;
    virtual int progressValue() const = 0;
    virtual void setProgressValue(int value) = 0;
    virtual void setProgressVisible(bool visible) = 0;

    // One auction row for the record; the row is found later by its ID.
    virtual void subAddListe(const std::shared_ptr<cAuktion>& record) = 0;
    // The seller list: emptied, and one row added (count, display text, key).
    virtual void subClearListe2() = 0;
    virtual void subAddListe2(const QString& sAnzahl, const QString& sverkauf,
                              const QString& einzeln) = 0;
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
};

// The registered list window, or nullptr while there is none.
ListWindow* listWindow();
// The registered list window, or one that does nothing while there is none.
ListWindow& theListWindow();
void setListWindow(ListWindow* window);

} // namespace velmora::watcher
