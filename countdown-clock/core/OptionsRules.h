#pragma once

#include "countdown-clock/core/ReminderPanel.h"

// The default-reminder dialog's state and rules: three lead-time lists without
// a first choice, the switches of reminders 2 and 3 and of the pop-up window,
// and the apply button. Setting a list's index from code runs its click rule.
namespace velmora::tikora {

class OptionsRules
{
public:
    PanelCombo combo[3];
    PanelCheck chb2, chb3, chbPopup;
    bool cmdueberEnabled = true;

    // Fills the lists and the switches from the settings in force.
    void Form_Load();
    void setComboIndex(int n, int index);
    // The user's choice, or text typed into the list (index -1).
    void chooseCombo(int n, int index);
    void typeIntoCombo(int n) { combo[n - 1].index = -1; }
    void clickChb2();
    void clickChb3();
    void clickChbPopup();
    void MakeCombos();
    // Writes the section Tikora of config.ini and reads the settings again.
    void saveIni();
    // "Übernehmen".
    void cmdueber_Click();

private:
    void comboClick(int n);
    void chb2_Change();
    void chb3_Change();
};

} // namespace velmora::tikora
