/*
 * Applies the default-reminder dialog's rules to its lists and switches and writes the result to
 * the settings file. Form_Load fills the state, list choices go through comboClick to MakeCombos,
 * and box clicks go through chb2_Change and chb3_Change, which can set list indexes in turn.
 * Reminder 3 depends on reminder 2, and both need room left by the list before. cmdueber_Click
 * saves and then disables the apply button.
 */
#include "countdown-clock/core/OptionsRules.h"

#include "countdown-clock/core/TikoraSettings.h"

#include "common/errors/ErrorReporter.h"
#include "common/suite/SuiteConfig.h"

namespace velmora::tikora {

namespace {

const QString kOn = QStringLiteral("Aktiviert");
const QString kOff = QStringLiteral("Deaktiviert");

QString word(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

void OptionsRules::Form_Load()
{
    VELMORA_PROC("frmOptionen", "Private Sub Form_Load()");
    const Settings& s = settings();
    for (PanelCombo& c : combo) {
        c.count += 5;
        c.index = -1;
    }
    chbPopup.value = s.bStandardPopup;
    combo[0].enabled = s.bStandardFlagE1;
    combo[1].enabled = combo[2].enabled = false;
    chb2.value = s.bStandardFlagE2;
    chb3.value = s.bStandardFlagE3;
    // The switch rules run first and may set indexes of their own. The stored lead times then go
    // on top, and their clicks can still switch a reminder off when no room is left.
    chb2_Change();
    chb3_Change();
    setComboIndex(1, s.lStandardE1);
    setComboIndex(2, s.lStandardE2);
    setComboIndex(3, s.lStandardE3);
}

void OptionsRules::setComboIndex(int n, int index)
{
    if (setListIndex(combo[n - 1], index))
        comboClick(n);
}

void OptionsRules::chooseCombo(int n, int index)
{
    if (chooseListIndex(combo[n - 1], index))
        comboClick(n);
}

void OptionsRules::comboClick(int n)
{
    if (n == 1) {
        MakeCombos();
        return;
    }
    const PanelCombo& before = combo[n - 2];
    // With list 1 at 2, choosing 1 in list 2 moves it to 3. An earlier list at 4 is left out,
    // since 5 is past the five entries and setListIndex would throw.
    if (before.index < 4 && combo[n - 1].index <= before.index)
        setComboIndex(n, before.index + 1);
    MakeCombos();
}

void OptionsRules::MakeCombos()
{
    VELMORA_PROC("frmOptionen", "Public Sub MakeCombos()");
    limitLaterReminders(combo, [this](int m) {
        PanelCheck& box = m == 2 ? chb2 : chb3;
        box.value = false;
        box.caption = kOff;
        combo[m - 1].enabled = false;
    });
    cmdueberEnabled = true;
}

void OptionsRules::clickChb2()
{
    chb2.value = !chb2.value;
    chb2_Change();
}

void OptionsRules::clickChb3()
{
    chb3.value = !chb3.value;
    chb3_Change();
}

void OptionsRules::clickChbPopup()
{
    chbPopup.value = !chbPopup.value;
    cmdueberEnabled = true;
}

void OptionsRules::chb2_Change()
{
    VELMORA_PROC("frmOptionen", "Private Sub chb2_Change()");
    if (combo[0].index == 4 || !combo[0].enabled) {
        chb2.value = false;
        chb2.caption = kOff;
        combo[1].enabled = false;
    }
    if (chb2.value) {
        // The check above keeps list 1 below 4 here, so the next index is at most 4, the last
        // entry.
        setComboIndex(2, combo[0].index + 1);
        chb2.caption = kOn;
        combo[1].enabled = true;
    } else {
        chb2.caption = kOff;
        combo[1].enabled = false;
        chb3.value = false;
        chb3_Change();
        combo[2].enabled = false;
    }
    cmdueberEnabled = true;
}

void OptionsRules::chb3_Change()
{
    VELMORA_PROC("frmOptionen", "Private Sub chb3_Change()");
    // List 1 at 3 leaves only index 4 for reminder 2 and nothing for reminder 3.
    if (combo[1].index == 4 || combo[0].index == 3 || !combo[0].enabled) {
        chb3.value = false;
        chb3.caption = kOff;
        combo[2].enabled = false;
        return;
    }
    if (!chb2.value) {
        chb3.value = false;
        return;
    }
    if (chb3.value) {
        setComboIndex(3, combo[1].index + 1);
        chb3.caption = kOn;
        combo[2].enabled = true;
    } else {
        chb3.caption = kOff;
        combo[2].enabled = false;
    }
    cmdueberEnabled = true;
}

void OptionsRules::saveIni()
{
    VELMORA_PROC("frmOptionen", "Public Sub saveIni()");
    const QString ini = suite::configFile();
    const QString sect = QStringLiteral("Tikora");
    suite::INISetValue(ini, sect, QStringLiteral("StandardE1"), QString::number(combo[0].index));
    suite::INISetValue(ini, sect, QStringLiteral("StandardE2"), QString::number(combo[1].index));
    suite::INISetValue(ini, sect, QStringLiteral("StandardE3"), QString::number(combo[2].index));
    suite::INISetValue(ini, sect, QStringLiteral("Popup"), word(chbPopup.value));
    // Reminder 1 has no switch in this dialog, so its flag is written as True.
    suite::INISetValue(ini, sect, QStringLiteral("FlagE1"), word(true));
    suite::INISetValue(ini, sect, QStringLiteral("FlagE2"), word(chb2.value));
    suite::INISetValue(ini, sect, QStringLiteral("FlagE3"), word(chb3.value));
    fnGetPfadeFaktorFromINI();
}

void OptionsRules::cmdueber_Click()
{
    saveIni();
    // Reached only when saveIni returns, so a save that throws leaves the button enabled.
    cmdueberEnabled = false;
}

} // namespace velmora::tikora
