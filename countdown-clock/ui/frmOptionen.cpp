/*
 * Builds the settings dialog and keeps it in step with an OptionsRules object that holds the
 * state. A click or choice goes to the rules first, and sync() then copies their state back into
 * the controls, so the controls decide nothing themselves. The constructor creates the controls,
 * lets the rules load, and syncs once at the end.
 */
#include "countdown-clock/ui/frmOptionen.h"

#include "common/errors/ErrorReporter.h"
#include "common/widgets/FormLook.h"
#include "common/widgets/StyledButtonSeam.h"
#include "common/widgets/chbox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace velmora::tikora::ui {

frmOptionen::frmOptionen(QWidget* parent) : QDialog(parent, widgets::fixedDialogFlags())
{
    setObjectName(QStringLiteral("frmOptionen"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    setFixedSize(widgets::twipsRect(0, 0, 4695, 3330).size());
    // The form's own font, which its combos and buttons take.
    setFont(widgets::arial(8.25));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 192));
    setPalette(pal);

    auto* frame = new QGroupBox(QStringLiteral("Standardeinstellungen für die Tikora"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(widgets::twipsRect(120, 120, 4455, 2415));
    auto* l3 = new QLabel(QStringLiteral("Erinnerungsoptionen"), frame);
    QFont f = widgets::arial(9.75);
    f.setUnderline(true);
    l3->setFont(f);
    l3->setGeometry(widgets::twipsRect(300, 300, 1845, 240));
    // Combo tops lie at 600, 960 and 1320 twips; the boxes at 1020 and 1380 below stand beside the
    // second and third.
    for (int i = 0; i < 3; ++i) {
        m_combo[i] = new QComboBox(frame);
        m_combo[i]->setObjectName(QStringLiteral("Combo%1").arg(i + 1));
        m_combo[i]->setEditable(true);
        // Pressing Enter on typed text must not append an entry, because sync() compares the
        // number of entries with the count in the rules.
        m_combo[i]->setInsertPolicy(QComboBox::NoInsert);
        m_combo[i]->setGeometry(widgets::twipsRect(300, 600 + 360 * i, 1515, 315));
        const int n = i + 1;
        // activated comes from the user's choice, not from setCurrentIndex, so sync() cannot
        // trigger it.
        connect(m_combo[i], &QComboBox::activated, this, errors::guarded([this, n](int index) {
                    m_rules.chooseCombo(n, index);
                    sync();
                }));
        // textEdited likewise reports typing only, not text set by the program.
        connect(m_combo[i]->lineEdit(), &QLineEdit::textEdited, this, [this, n] {
            m_rules.typeIntoCombo(n);
        });
    }
    // Index 0 is chb2, 1 is chb3 and 2 is chbPopup; chb() and sync() rely on this order.
    for (int i = 0; i < 3; ++i) {
        m_chb[i] = new widgets::chbox(frame);
        m_chb[i]->setObjectName(i == 0 ? QStringLiteral("chb2")
                                       : i == 1 ? QStringLiteral("chb3") : QStringLiteral("chbPopup"));
    }
    m_chb[0]->setGeometry(widgets::twipsRect(2220, 1020, 1335, 255));
    m_chb[1]->setGeometry(widgets::twipsRect(2220, 1380, 1335, 255));
    m_chb[2]->setGeometry(widgets::twipsRect(300, 1860, 2715, 255));
    m_chb[2]->setCaption(QStringLiteral("Popup-Fenster anzeigen"));
    connect(m_chb[0], &widgets::chbox::Change, this, errors::guarded([this] {
                m_rules.clickChb2();
                sync();
            }));
    connect(m_chb[1], &widgets::chbox::Change, this, errors::guarded([this] {
                m_rules.clickChb3();
                sync();
            }));
    connect(m_chb[2], &widgets::chbox::Change, this, [this] {
        m_rules.clickChbPopup();
        sync();
    });

    widgets::ButtonLook look;
    look.BackColor = QColor(236, 233, 216);
    m_ok = widgets::makeStyledButton(QStringLiteral("OK"), look, this);
    m_ueber = widgets::makeStyledButton(QStringLiteral("Übernehmen"), look, this);
    m_cancel = widgets::makeStyledButton(QStringLiteral("Abbrechen"), look, this);
    m_ok->setObjectName(QStringLiteral("cmdok"));
    m_ueber->setObjectName(QStringLiteral("cmdueber"));
    m_cancel->setObjectName(QStringLiteral("cmdcancel"));
    m_ok->setGeometry(widgets::twipsRect(600, 2760, 1215, 375));
    m_ueber->setGeometry(widgets::twipsRect(1980, 2760, 1215, 375));
    m_cancel->setGeometry(widgets::twipsRect(3360, 2760, 1215, 375));
    // The dialog closes only if guard reports success, so a failed save leaves the entries on
    // screen.
    widgets::onStyledButtonClick(m_ok, this, [this] {
        if (errors::guard([this] { m_rules.saveIni(); }))
            accept();
    });
    // sync() stands outside the guard and runs after a failure too, so the controls show the state
    // the rules were left in.
    widgets::onStyledButtonClick(m_ueber, this, [this] {
        errors::guard([this] { m_rules.cmdueber_Click(); });
        sync();
    });
    widgets::onStyledButtonClick(m_cancel, this, [this] { reject(); });

    // Needs all controls to exist, since sync() writes to every one of them.
    errors::guard([this] { m_rules.Form_Load(); });
    sync();
    if (parent)
        move(parent->window()->geometry().center() - rect().center());
}

// 2 and 3 map to index 0 and 1; any other number gives the pop-up box.
widgets::chbox* frmOptionen::chb(int n) const
{
    return m_chb[n == 2 ? 0 : n == 3 ? 1 : 2];
}

void frmOptionen::sync()
{
    static const char* entries[5] = {"60 Min.", "30 Min.", "15 Min.", "10 Min.", " 5 Min."};
    for (int i = 0; i < 3; ++i) {
        QComboBox* c = m_combo[i];
        const QSignalBlocker block(c);
        // Adds only the missing entries and removes none; after the fifth the texts start again.
        while (c->count() < m_rules.combo[i].count)
            c->addItem(QString::fromLatin1(entries[c->count() % 5]));
        // Skipped when both sides have no selection: setCurrentIndex(-1) would clear text the user
        // has typed. If the rules have none but the combo does, as after the first addItem on an
        // empty combo, the selection is cleared.
        if (m_rules.combo[i].index >= 0 || c->currentIndex() >= 0)
            c->setCurrentIndex(m_rules.combo[i].index);
        c->setEnabled(m_rules.combo[i].enabled);
    }
    const PanelCheck* states[3] = {&m_rules.chb2, &m_rules.chb3, &m_rules.chbPopup};
    for (int i = 0; i < 3; ++i) {
        m_chb[i]->setValue(states[i]->value);
        if (i < 2)
            m_chb[i]->setCaption(states[i]->caption);
    }
    m_ueber->setEnabled(m_rules.cmdueberEnabled);
}

} // namespace velmora::tikora::ui
