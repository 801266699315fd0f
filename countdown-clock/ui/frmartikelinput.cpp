/*
 * Asks for an item number and puts that auction on the clock. cmdOK_Click checks the connection
 * and the number, then either flags an auction that WatcherTable already has or lets the main
 * window's loader fetch it. The dialog closes only when one of these two paths has run through; a
 * failed check leaves it open with the number still in the box.
 */
#include "countdown-clock/ui/frmartikelinput.h"
#include "countdown-clock/ui/frmmain.h"

#include "countdown-clock/core/ClockStore.h"
#include "countdown-clock/core/TikoraSettings.h"
#include "countdown-clock/core/frmquellin.h"

#include "common/data/ReminderTable.h"
#include "common/data/WatcherTable.h"
#include "common/basic/Digits.h"
#include "common/errors/ErrorReporter.h"
#include "common/support/modIConnect.h"
#include "common/widgets/FormLook.h"
#include "common/widgets/StyledButtonSeam.h"
#include "common/widgets/TitleBar.h"

#include <QLabel>
#include <QLineEdit>

namespace velmora::tikora::ui {

frmartikelinput::frmartikelinput(frmmain& main)
    : QDialog(&main, widgets::fixedDialogFlags()), m_main(main)
{
    setObjectName(QStringLiteral("frmartikelinput"));
    setWindowTitle(QStringLiteral("Auktions- / Artikelnummer"));
    // The buttons' "MS Sans Serif"; the label and the box carry their own Arial.
    setFont(widgets::arial(8.25));
    m_label = new QLabel(QStringLiteral("Bitte geben Sie hier die Auktionsnummer ein:"), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setFont(widgets::arial(9.75, true));
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setGeometry(widgets::twipsRect(120, 60, 3795, 480));
    m_txtAuktion = new QLineEdit(this);
    m_txtAuktion->setObjectName(QStringLiteral("txtAuktion"));
    m_txtAuktion->setFont(widgets::arial(9.75, true));
    m_txtAuktion->setAlignment(Qt::AlignCenter);
    m_txtAuktion->setGeometry(widgets::twipsRect(120, 600, 3795, 300));
    widgets::ButtonLook look;
    look.BackColor = QColor(236, 233, 216);
    m_cmdok = widgets::makeStyledButton(QStringLiteral("Einlesen"), look, this);
    m_cmdok->setObjectName(QStringLiteral("cmdok"));
    m_cmdok->setGeometry(widgets::twipsRect(180, 1080, 1215, 375));
    m_cancel = widgets::makeStyledButton(QStringLiteral("Abbrechen"), look, this);
    m_cancel->setObjectName(QStringLiteral("Zuvaro1"));
    m_cancel->setGeometry(widgets::twipsRect(2700, 1080, 1215, 375));
    // The click goes through guard, so an error in the handler is caught there, accept() is not
    // reached and the dialog stays open.
    widgets::onStyledButtonClick(m_cmdok, this, [this] { errors::guard([this] { cmdOK_Click(); }); });
    widgets::onStyledButtonClick(m_cancel, this, [this] { reject(); });
    widgets::setFixedDialogSize(*this, widgets::twipsRect(0, 0, 4065, 1590).size());
}

void frmartikelinput::cmdOK_Click()
{
    VELMORA_PROC("frmartikelinput", "Private Sub cmdOK_Click()");
    // The current setting is handed over before Ping() is called, so a change made in the options
    // since the last click counts.
    support::setCheckInet(settings().bCheckInet);
    if (!support::Ping()) {
        desktop().critical(this, QStringLiteral("Es besteht keine Verbindung zum Internet!"));
        return;
    }
    // Blanks around a pasted number are dropped before the check, and the trimmed text is what
    // gets stored or loaded.
    const QString nr = m_txtAuktion->text().trimmed();
    if (!basic::isItemNumber(nr)) {
        desktop().critical(this, QStringLiteral("Bitte überprüfen Sie die Artikelnummer, "
                                                "Artikelnummern von ebay müssen numerisch sein!"));
        return;
    }
    data::WatcherTable watcher;
    if (watcher.Exist_Artikel(nr)) {
        // The flag and the number's own copy first; leaving keeps the dialog open.
        VELMORA_LINE;
        if (!storeForClock(nr, [&] { watcher.save_bTikora_Auktion_exist(nr); }))
            return;
        VELMORA_LINE;
        data::ReminderTable().checkTikoraOthers(nr, data::DateSeconds::Drop);
        // Comes after the writes, because refreshListe reads the table again and would otherwise
        // show the old rows.
        m_main.refreshListe();
    } else {
        // The loader belongs to the main window and lives on when this dialog closes; its progress
        // and status appear there too.
        frmquellin& loader = m_main.loader();
        m_main.setWebStatus(QStringLiteral("Artikel wird eingelesen....."));
        loader.LadeneueAuktionen(nr);
    }
    accept();
}

} // namespace velmora::tikora::ui
