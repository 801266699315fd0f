/*
 * Hands the shown article over to other programs, saves selected result rows and pastes the stored
 * description into a page's form. A click on the main button looks first at the rows selected in
 * the result list and, with more than one, offers to save them instead of handing over the shown
 * article. A click in the target list ends in the same handOver as the main button. The methods at
 * the end implement the CaptureView interface on the window's own widgets and prompts.
 */
#include "browser/ui/frmMain.h"

#include "browser/core/Layout.h"
#include "browser/core/Navigation.h"
#include "browser/core/SurfanoSettings.h"
#include "browser/ui/BrowserParts.h"
#include "browser/ui/frmMainParts.h"

#include "common/errors/ErrorReporter.h"
#include "common/widgets/BusyFocus.h"
#include "common/widgets/FormLook.h"

#include "common/launcherlink/LauncherLink.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QTreeView>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

// The hand-over of the shown article, the queue of selected rows and the paste
// of the stored description.
namespace velmora::browser::ui {

namespace {

// Sets the sell form's description field from the channel's data; the result
// says what was missing.
const QString kPasteScript = QStringLiteral(
    "(function () {"
    "  var f = document.forms[0];"
    "  if (!f) return 'form';"
    "  var e = f.elements['itemdescription'];"
    "  if (!e) return 'field';"
    "  if (!window.surfanoPaste) return 'channel';"
    "  e.value = window.surfanoPaste.text;"
    "  return 'ok';"
    "})()");

} // namespace


void frmMain::Auktioneinlesen(qint32 lZiel)
{
    m_capture.Auktioneinlesen(m_checks.sArtikelNr(), lZiel);
}

// Asks the selection model row by row. A row counts only when it is selected as a whole, and an
// empty model gives 0.
qint32 frmMain::checkmehrfachauswahl() const
{
    qint32 n = 0;
    for (int i = 0; i < m_resultModel->rowCount(); ++i)
        if (m_list1->selectionModel()->isRowSelected(i))
            ++n;
    return n;
}

// Saves the selected rows one at a time and returns how many saves succeeded, which can be less
// than checkmehrfachauswahl counted: with 5 rows selected and one save failing, the result is 4.
qint32 frmMain::Alleeinlesen()
{
    qint32 n = 0;
    for (int i = 0; i < m_resultModel->rowCount(); ++i) {
        if (!m_list1->selectionModel()->isRowSelected(i))
            continue;
        // Starts as false for each row, so a save that throws is not counted with the result of
        // the row before.
        bool saved = false;
        const QString nr = m_resultModel->row(i).nr;
        errors::guard([&] { saved = m_data.save_EigenAuktionen(nr); });
        if (saved)
            ++n;
    }
    return n;
}

// The target is recognised by the exact text of its list entry, so a renamed entry must be changed
// here too; an unknown text does nothing. One target gets a text command over the launcher link,
// while the others go through the capture and differ only in the constant.
void frmMain::handOver(const QString& target)
{
    if (target == QLatin1String("Auktionsbeobachtung"))
        Auktioneinlesen(ZielWatcher);
    else if (target == QLatin1String("Holvento"))
        sendCommand(QStringLiteral("QSQH:") + m_checks.sArtikelNr());
    else if (target == QLatin1String("Dorvimo"))
        Auktioneinlesen(ZielKalender);
    else if (target == QLatin1String("Tikora"))
        Auktioneinlesen(ZielTikora);
}

void frmMain::cmdAuktion_Click()
{
    errors::guard([&] {
        VELMORA_PROC(kModule, "Private Sub cmdAuktion_Click()");
        // The divider is shown and hidden together with the result list, so a selection left in a
        // hidden list has no effect here.
        if (m_picDivider->isVisible()) {
            const qint32 n = checkmehrfachauswahl();
            // With 0 or 1 selected rows the click falls through to the hand-over of the shown
            // article.
            if (n > 1) {
                const QString ask = QStringLiteral("Es wurden in der Suchliste ") +
                                    QString::number(n) +
                                    QStringLiteral(" Einträge markiert. Sollen die Einträge in die "
                                                   "Datenbank geschrieben werden?");
                // The comparison with Yes belongs to the message box branch alone; the prompt
                // function already returns a bool.
                if (m_prompts.question
                        ? m_prompts.question(ask)
                        : QMessageBox::question(this, QStringLiteral("Surfano"), ask,
                                                QMessageBox::Yes | QMessageBox::No,
                                                QMessageBox::Yes) == QMessageBox::Yes) {
                    const qint32 m = Alleeinlesen();
                    const QString done =
                        QString::number(m) +
                        QStringLiteral(" Auktionen wurden gesichert. Die Auktionen werden beim "
                                       "nächsten Aktualisieren in der Auktionsbeobachtung "
                                       "eingelesen.\r");
                    if (m_prompts.information)
                        m_prompts.information(done);
                    else
                        QMessageBox::information(this, QStringLiteral("Surfano"), done);
                }
                // Leaves after a No as well, so declining the save does not hand over the shown
                // article.
                return;
            }
        }
        // The first entry of the target list serves as the default target; with an empty list the
        // click does nothing.
        if (m_lstAuktion->count() > 0)
            handOver(m_lstAuktion->item(0)->text());
    });
}

void frmMain::cmdDown_Click()
{
    errors::guard([&] {
        VELMORA_PROC(kModule, "Private Sub cmdDown_Click()");
        // Call toggleValue just once per click, because it may flip m_downValue. The assignments
        // in both branches matter for a button that keeps its own state, where toggleValue leaves
        // the field alone.
        if (toggleValue(m_cmdDown, m_downValue)) {
            m_downValue = true;
            m_lstAuktion->show();
            m_lstAuktion->raise();
            m_lstAuktion->setFocus();
        } else {
            m_downValue = false;
            m_lstAuktion->hide();
        }
    });
}

void frmMain::lstAuktion_Click(int index)
{
    errors::guard([&] {
        VELMORA_PROC(kModule, "Private Sub lstAuktion_Click()");
        // The button is released before the hand-over, so the next click on it opens the list
        // again. An index without an entry still closes the list.
        setToggleValue(m_cmdDown, m_downValue, false);
        m_lstAuktion->hide();
        if (QListWidgetItem* item = m_lstAuktion->item(index))
            handOver(item->text());
    });
}

// Hiding the list alone would leave the button pressed, and the next click would then only switch
// it off instead of opening the list.
void frmMain::closeTargetList()
{
    if (!m_lstAuktion->isVisible())
        return;
    setToggleValue(m_cmdDown, m_downValue, false);
    m_lstAuktion->hide();
}

void frmMain::cmdpaste_Click()
{
    errors::guard([&] {
        VELMORA_PROC(kModule, "Private Sub cmdpaste_Click()");
        QWebEnginePage* page = m_web->page();
        // The script runs asynchronously, so the rest of the paste sits in its callback. It runs
        // in the application world, whose variables the page's own scripts do not see.
        page->runJavaScript(
            kPasteScript, QWebEngineScript::ApplicationWorld, [this](const QVariant& result) {
                // The answer can arrive while the window is closing; then nothing more is done and
                // pasteDone is not emitted.
                if (m_closing)
                    return;
                const QString r = result.toString();
                bool go = r == QLatin1String("ok");
                if (!go) {
                    // No form or field: the reporter decides whether the editor is rebuilt.
                    go = errors::guard([&] {
                        VELMORA_PROC_CONTINUED(kModule, "Private Sub cmdpaste_Click()");
                        throw errors::Error(91, QStringLiteral("Objektvariable oder "
                                                               "With-Blockvariable nicht "
                                                               "festgelegt"));
                    });
                }
                // BuildRTEUI is called in the main world because functions defined by the page's
                // scripts exist only there.
                if (go)
                    m_web->page()->runJavaScript(QStringLiteral("BuildRTEUI(false,0,true);"),
                                                 QWebEngineScript::MainWorld);
                // Reports the script's own result, so it is false even when the guard let the
                // editor be rebuilt after an error.
                emit pasteDone(r == QLatin1String("ok"));
            });
    });
}


bool frmMain::storedMarkVisible() const
{
    // isHidden reads the mark's own state; isVisible would also be false while the window itself
    // is not shown.
    return !m_picartikel->isHidden();
}

void frmMain::setStoredMarkVisible(bool visible)
{
    m_picartikel->setVisible(visible);
}

void frmMain::setHandOverEnabled(bool enabled)
{
    m_cmdAuktion->setEnabled(enabled);
    m_cmdDown->setEnabled(enabled);
}

void frmMain::setBusyPointer(bool busy)
{
    if (busy) {
        m_busyFocus->begin();
        setCursor(Qt::WaitCursor);
    } else {
        unsetCursor();
        m_busyFocus->end();
    }
}

void frmMain::setProgress(int value, bool visible)
{
    // The maximum comes before the value because QProgressBar ignores a value outside its range.
    m_prbStatus->setMaximum(4);
    m_prbStatus->setValue(value);
    m_prbStatus->setVisible(visible);
}

void frmMain::setStatusText(const QString& text)
{
    setWebStatus(text);
}

void frmMain::sendCommand(const QString& command)
{
    // Without a launcher link the command is dropped silently.
    if (m_link)
        m_link->execute(command);
}

void frmMain::plainMessage(const QString& text)
{
    if (m_prompts.plain)
        m_prompts.plain(text);
    else
        QMessageBox(QMessageBox::NoIcon, QStringLiteral("Surfano"), text, QMessageBox::Ok, this)
            .exec();
}

void frmMain::criticalMessage(const QString& text)
{
    if (m_prompts.critical)
        m_prompts.critical(text);
    else
        QMessageBox::critical(this, QStringLiteral("Surfano"), text);
}

} // namespace velmora::browser::ui
