/*
 * Declares the settings dialog, which holds its rules by value and plain pointers to its controls.
 * The controls are Qt children of the dialog or its frame and are deleted with it.
 */
#pragma once

#include "countdown-clock/core/OptionsRules.h"

#include <QDialog>

class QComboBox;

namespace velmora::widgets {
class chbox;
}

namespace velmora::tikora::ui {

// "Einstellungen": the defaults of a new auction's three reminders.
class frmOptionen : public QDialog
{
    Q_OBJECT
public:
    explicit frmOptionen(QWidget* parent = nullptr);

    OptionsRules& rules() { return m_rules; }
    // n must be 1 to 3, as in the object names; it is not checked.
    QComboBox* combo(int n) const { return m_combo[n - 1]; }
    widgets::chbox* chb(int n) const; // 2, 3; 4 the pop-up box
    QWidget* cmdok() const { return m_ok; }
    QWidget* cmdueber() const { return m_ueber; }
    QWidget* cmdcancel() const { return m_cancel; }
    void sync();

private:
    OptionsRules m_rules;
    QComboBox* m_combo[3];
    widgets::chbox* m_chb[3];
    QWidget* m_ok;
    QWidget* m_ueber;
    QWidget* m_cancel;
    bool m_syncing = false;
};

} // namespace velmora::tikora::ui
