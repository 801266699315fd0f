#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// The reminder group of the marked auction, as state: three lead-time lists,
// two reminder switches, the pop-up switch, the three time labels with their
// past marks and the save button. Setting a list's index from code runs its
// click handling as the user's choice does; setting a box's value does not.
// The window mirrors this state in its controls.
namespace velmora::tikora {

struct PanelCombo
{
    int index = -1;
    int count = 0; // entries
    bool enabled = true;
};

struct PanelCheck
{
    bool value = false;
    QString caption = QStringLiteral("Deaktiviert");
    bool enabled = true;
};

struct PanelLabel
{
    QString text;
    bool struck = false; // the past mark
};

// Sets a list's index from code: false when it stays as it was (no click then);
// an index past the list is error 380.
bool setListIndex(PanelCombo& c, int index);
// The user's choice: false when it is no entry of the list.
bool chooseListIndex(PanelCombo& c, int index);

// The lead times leave no room for a later reminder: calls switchOff(2) or
// switchOff(3) for each that has to go, in the order the rules run.
template <class SwitchOff>
void limitLaterReminders(const PanelCombo (&combo)[3], SwitchOff switchOff)
{
    if (combo[1].index == 4)
        switchOff(3);
    if (combo[0].index == 4) {
        switchOff(2);
        switchOff(3);
    }
    if (combo[0].index == 3)
        switchOff(3);
}

// What one reminder row of the table holds.
struct PanelRecord
{
    QString sArtikelnummer, sBezeichnung;
    QDateTime dEndet, dErinnerung1, dErinnerung2, dErinnerung3;
    bool bFlagE2 = false, bFlagE3 = false, bpopup = false, bEbaycancel = false;
};

class ReminderPanel
{
public:
    struct Hooks
    {
        // The marked row, 0 for none.
        std::function<int()> iMarkiert;
        // The record behind a list row (row n shows record n - 1); none when gone.
        std::function<std::optional<PanelRecord>(int row)> record;
        // Stores the group; the arguments of save_bTikora_Auktion_change.
        std::function<void(const QString& nr, bool popup, bool f1, bool f2, bool f3,
                           const QString& d1, const QString& d2, const QString& d3)>
            save;
        std::function<void()> refreshListe;
        // A critical message.
        std::function<void(const QString&)> critical;
    };
    void setHooks(Hooks h) { m_hooks = std::move(h); }

    PanelCombo combo[3];
    PanelCheck chb2, chb3, chbPopup;
    PanelLabel lblerinnerung[3];
    QString lblendet, lblArtikelnr, lblBezeichnung;
    bool cmdsaveEnabled = true;

    // Fills the three lists with the five lead times and selects the first.
    void initCombos();
    // Shows the auction of a list row; 0 empties the labels.
    void FillInfo(int ID);
    void MakeCombos(long flag = 0);

    // Sets a list's index from code (n = 1..3); its click runs when it changes.
    void setComboIndex(int n, int index);
    // The user's choice in a list: its click always runs.
    void chooseCombo(int n, int index);
    // A click (or space) on a box: it toggles, then its handling runs.
    void clickChb2();
    void clickChb3();
    void clickChbPopup() { chbPopup.value = !chbPopup.value; }
    // "Übernehmen".
    void cmdsave_Click();

    // The reminder time of a lead index for the marked auction; empty while
    // none is marked (or its record is gone).
    QString ErinnerungDatum(long Index) const;

    bool ended() const { return lblendet == QStringLiteral("beendet"); }

private:
    void comboClick(int n);
    void chb2_Change();
    void chb3_Change();
    void switchOff(int m);

    Hooks m_hooks;
};

} // namespace velmora::tikora
