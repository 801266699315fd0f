/*
 * Builds two fixed-size modal dialogs in code, laid out in twips, and turns their confirm buttons
 * into calls on the main window. Both keep a reference to that window, so it must outlive them.
 * The options dialog fills its boxes while it is constructed and, when confirmed, saves them
 * before the calendar is drawn again. The number dialog checks the connection and the input first
 * and closes only after the number has gone to the main window.
 */
#include "calendar/ui/Dialogs.h"

#include "calendar/core/DorvimoSettings.h"
#include "calendar/ui/frmmain.h"

#include "common/basic/Conversions.h"
#include "common/errors/ErrorReporter.h"
#include "common/support/modIConnect.h"
#include "common/widgets/FormLook.h"
#include "controls/button/Zuvaro.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

namespace velmora::calendar::ui {

namespace {

using widgets::twipsRect;

// The QRect carries twips, not pixels, and is converted only when the geometry is set. The parent
// owns the new button.
controls::Zuvaro* button(QWidget* parent, const char* name, const QString& caption, QRect twips)
{
    auto* b = new controls::Zuvaro(parent);
    b->setObjectName(QLatin1String(name));
    b->setCaption(caption);
    // The styled buttons' design font, not the desktop's: the caption fits.
    b->setFont(widgets::arial(8.25));
    b->setGeometry(twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    return b;
}

QLabel* label(QWidget* parent, const QString& text, QRect twips)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    l->setFont(widgets::arial(9));
    return l;
}

} // namespace

// The child widgets belong to the dialog and go with it. Form_Load must come last, because it uses
// the two check box pointers, which have no value until they are assigned here.
frmOptionen::frmOptionen(frmmain& main)
    : QDialog(&main, widgets::fixedDialogFlags()), m_main(main)
{
    setObjectName(QStringLiteral("frmOptionen"));
    setWindowTitle(QStringLiteral("Optionen"));
    setFixedSize(widgets::px(5400), widgets::px(2100));
    m_chkFremde = new QCheckBox(this);
    m_chkFremde->setObjectName(QStringLiteral("chkFremde"));
    m_chkFremde->setGeometry(twipsRect(240, 240, 255, 255));
    label(this, QStringLiteral("Alle neuen fremden Auktionen automatisch einfügen"),
          QRect(600, 240, 4600, 255));
    m_chkEigen = new QCheckBox(this);
    m_chkEigen->setObjectName(QStringLiteral("chkEigen"));
    m_chkEigen->setGeometry(twipsRect(240, 660, 255, 255));
    label(this, QStringLiteral("Eigene Auktionen anzeigen"), QRect(600, 660, 4600, 255));
    auto* ok = button(this, "cmdOK", QStringLiteral("Übernehmen"), QRect(1800, 1320, 1575, 435));
    auto* cancel =
        button(this, "cmdCancel", QStringLiteral("Abbrechen"), QRect(3540, 1320, 1575, 435));
    connect(ok, &controls::Zuvaro::Click, this, errors::guarded([this] { cmdOK_Click(); }));
    connect(cancel, &controls::Zuvaro::Click, this, [this] { cmdCancel_Click(); });
    Form_Load();
}

void frmOptionen::Form_Load()
{
    // Only a stored 1 ticks a box; every other value leaves it clear.
    m_chkFremde->setChecked(settings().lQNFremde == 1);
    m_chkEigen->setChecked(settings().lQNEigen == 1);
}

void frmOptionen::cmdOK_Click()
{
    const bool eigen = m_chkEigen->isChecked();
    // Both saves come before the refresh, because ListRefresh starts a new query on the same store
    // and would otherwise run ahead of the new choice.
    m_main.store().save_bKalenderVerkauf(eigen);
    writeOptionBoxes(m_chkFremde->isChecked(), eigen);
    fnGetPfadeFaktorFromINI();
    m_main.ListRefresh();
    accept();
}

void frmOptionen::cmdCancel_Click()
{
    reject();
}

frmartikelinput::frmartikelinput(frmmain& main)
    : QDialog(&main, widgets::fixedDialogFlags()), m_main(main)
{
    setObjectName(QStringLiteral("frmartikelinput"));
    setWindowTitle(QStringLiteral("Auktions- / Artikelnummer"));
    setFixedSize(widgets::px(4800), widgets::px(1800));
    label(this, QStringLiteral("Bitte geben Sie hier die Auktionsnummer ein:"),
          QRect(240, 180, 4300, 255));
    m_txt = new QLineEdit(this);
    m_txt->setObjectName(QStringLiteral("txtAuktion"));
    m_txt->setGeometry(twipsRect(240, 480, 4300, 315));
    // Its form's font rather than the desktop's, which may not fit its height.
    m_txt->setFont(widgets::arial(8.25));
    auto* ok = button(this, "cmdOK", QStringLiteral("Einlesen"), QRect(1200, 1020, 1575, 435));
    auto* cancel =
        button(this, "Zuvaro1", QStringLiteral("Abbrechen"), QRect(2940, 1020, 1575, 435));
    connect(ok, &controls::Zuvaro::Click, this, errors::guarded([this] { cmdOK_Click(); }));
    connect(cancel, &controls::Zuvaro::Click, this, errors::guarded([this] { Zuvaro1_Click(); }));
}

void frmartikelinput::Zuvaro1_Click()
{
    VELMORA_PROC("frmartikelinput", "Private Sub Zuvaro1_Click()");
    reject();
}

// A failed check shows its message and returns without closing the dialog, so the typed text stays
// there to be corrected.
void frmartikelinput::cmdOK_Click()
{
    VELMORA_PROC("frmartikelinput", "Private Sub cmdOK_Click()");
    if (!support::Ping()) {
        desktop().message(this, Desktop::Icon::Critical, QString(),
                          QStringLiteral("Es besteht keine Verbindung zum Internet!"), false);
        return;
    }
    // Blanks around a pasted number are dropped before the test, so " 123 " is loaded as "123".
    const QString number = m_txt->text().trimmed();
    if (!basic::IsNumeric(number)) {
        desktop().message(this, Desktop::Icon::Critical, QString(),
                          QStringLiteral("Bitte überprüfen Sie die Artikelnummer, Artikelnummern "
                                         "von ebay müssen numerisch sein!"),
                          false);
        return;
    }
    VELMORA_LINE;
    // The text itself is handed on rather than a converted value, so leading zeros survive and a
    // long number cannot overflow.
    m_main.loadItem(number);
    accept();
}

} // namespace velmora::calendar::ui
