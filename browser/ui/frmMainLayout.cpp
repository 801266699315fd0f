/*
 * Shows and hides the result list with its divider and places the window's controls whenever the
 * size or the divider changes. Measures are calculated in twips: tw converts widget pixels for the
 * calculation and px converts the results back. The divider's position is shared through
 * m_dividerTop, which setDividerTop writes and runLayout passes to computeLayout. Clicks on a
 * result row or on the search list button load a page through m_loads.
 */
#include "browser/ui/frmMain.h"

#include "browser/core/Layout.h"
#include "browser/core/Navigation.h"
#include "browser/core/SurfanoSettings.h"
#include "browser/ui/BrowserParts.h"
#include "browser/ui/frmMainParts.h"

#include "common/errors/ErrorReporter.h"
#include "common/web/PageLoads.h"
#include "common/widgets/FormLook.h"
#include "common/widgets/WorkArea.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QResizeEvent>
#include <QTreeView>
#include <QUrl>
#include <QWebEngineView>

// The result list, the divider and the layout of the browser window.
namespace velmora::browser::ui {

using widgets::px;


void frmMain::fillResultList(const ResultPage& page)
{
    m_resultModel->setPage(page);
}

void frmMain::setListButtonsEnabled()
{
    m_cmdsuchliste->setEnabled(true);
    m_cmdsuchfenster->setEnabled(true);
}

void frmMain::stopAndReload()
{
    m_web->stop();
    m_web->reload();
}

// Moves the divider alone; the page and the list keep their old sizes until runLayout runs.
void frmMain::setDividerTop(int twips)
{
    m_dividerTop = twips;
    m_picDivider->move(m_picDivider->x(), px(twips));
}

int frmMain::frameHeight() const
{
    return tw(m_fraAnzeige->height());
}

// A button with check box behaviour holds its own state, which is returned without touching own.
// For other buttons own is flipped: false gives true on the first click and false on the second.
bool frmMain::toggleValue(QWidget* button, bool& own)
{
    if (button->metaObject()->indexOfProperty("Value") >= 0 &&
        button->property("CheckBoxBehaviour").toBool())
        return button->property("Value").toBool();
    own = !own;
    return own;
}

// Writes both places, so toggleValue starts from the same state whichever kind of button it meets.
void frmMain::setToggleValue(QWidget* button, bool& own, bool value)
{
    own = value;
    if (button->metaObject()->indexOfProperty("Value") >= 0)
        button->setProperty("Value", value);
}

void frmMain::cmdsuchfenster_Click()
{
    errors::guard([&] {
        VELMORA_PROC(kModule, "Private Sub cmdsuchfenster_Click()");
        const bool on = toggleValue(m_cmdsuchfenster, m_listValue);
        m_listValue = on;
        if (on) {
            // Captured by value below, because the snapshot callback may outlive this call. The
            // divider is shown before runLayout, which reads its visibility.
            const auto show = [this] {
                setDividerTop(m_checks.dividerTopForList());
                m_picDivider->show();
                m_list1->show();
                runLayout();
            };
            // With no rows yet, the page is examined first and the list appears afterwards. The
            // inner guard covers only that examination, so show still follows when it fails.
            if (m_resultModel->rowCount() == 0) {
                withSnapshot([this, show](const PageSnapshot& page) {
                    errors::guard([&] { m_checks.makesuchfenster(page); });
                    show();
                    emit pageChecked();
                });
                return;
            }
            show();
            return;
        }
        m_picDivider->hide();
        m_list1->hide();
        // Puts the divider at the bottom edge of the frame; it is hidden beforehand so that
        // runLayout calculates without it.
        setDividerTop(frameHeight());
        runLayout();
    });
}

void frmMain::cmdsuchliste_Click()
{
    errors::guard([&] {
        VELMORA_PROC(kModule, "Private Sub cmdsuchliste_Click()");
        if (!m_checks.sSuchseite().isEmpty())
            m_loads->setUrl(QUrl(m_checks.sSuchseite()));
    });
}

void frmMain::list1_ItemClick(int row)
{
    errors::guard([&] {
        VELMORA_PROC(kModule, "Private Sub list1_ItemClick(ByVal Item As MSComctlLib.ListItem)");
        // Ignores rows outside the model, such as -1 or a row equal to the row count.
        if (row < 0 || row >= m_resultModel->rowCount())
            return;
        m_loads->setUrl(QUrl(itemAddress(settings().sArtikelURL, m_resultModel->row(row).nr)));
    });
}


void frmMain::dividerReleased(int yTwips)
{
    errors::guard([&] {
        VELMORA_PROC(kModule, "Private Sub picDivider_MouseUp(Button As Integer, Shift As Integer, "
                              "X As Single, Y As Single)");
        const int top = dividerAfterRelease(m_dividerTop, yTwips, frameHeight(),
                                            tw(m_icbDatei->y()));
        setDividerTop(top);
        // The checks receive the same position as the window, after dividerAfterRelease has worked
        // it out from the release point.
        m_checks.setTeilerPos(top);
        runLayout();
    });
}

void frmMain::runLayout()
{
    // Placing controls can trigger events that ask for a layout again; the flag stops such nested
    // runs.
    if (m_inLayout || isMinimized())
        return;
    m_inLayout = true;
    LayoutInput in;
    const QSize form = m_least ? m_least->form()->size() : size();
    in.W = tw(form.width());
    in.H = tw(form.height());
    in.addressHeight = tw(m_icbDatei->height());
    in.statusHeight = tw(m_labWebStatus->height());
    in.progressWidth = tw(m_prbStatus->width());
    in.dividerHeight = tw(m_picDivider->height());
    in.dividerTop = m_dividerTop;
    // isVisible is false until the window itself is shown, so an earlier layout counts the divider
    // as absent.
    in.dividerVisible = m_picDivider->isVisible();
    in.logoWidth = tw(m_imgQuor->width());
    in.downWidth = tw(m_cmdDown->width());
    in.auktionWidth = tw(m_cmdAuktion->width());
    in.markWidth = tw(m_picartikel->width());
    const LayoutResult r = computeLayout(in);
    // A size that cannot be applied leaves the control as it was.
    const auto place = [](QWidget* w, const QRect& t) {
        // The position is applied even when a size is not: a height of -300 moves the control but
        // keeps its present height.
        const QRect old = w->geometry();
        w->setGeometry(px(t.left()), px(t.top()), t.width() >= 0 ? px(t.width()) : old.width(),
                       t.height() >= 0 ? px(t.height()) : old.height());
    };
    place(m_fraAnzeige, r.frame);
    place(m_icbDatei, QRect(r.address.left(), r.address.top(), r.address.width(),
                            tw(m_icbDatei->height())));
    place(m_web, r.page);
    place(m_labWebStatus, r.status);
    // The status text is shortened to the label's width, so it is set again once the label has its
    // new size.
    showWebStatus();
    m_prbStatus->move(px(r.progress.left()), px(r.progress.top()));
    place(m_picDivider, r.divider);
    place(m_list1, r.list);
    // These controls move only sideways and keep their y.
    m_imgQuor->move(px(r.logoLeft), m_imgQuor->y());
    m_cmdDown->move(px(r.downLeft), m_cmdDown->y());
    m_cmdAuktion->move(px(r.auktionLeft), m_cmdAuktion->y());
    m_picartikel->move(px(r.markLeft), m_picartikel->y());
    m_cmdpaste->move(px(r.pasteLeft), m_cmdpaste->y());
    // The target list hangs directly below the main button. The button's pixel edge is converted
    // to twips because place expects them.
    place(m_lstAuktion, QRect(r.targets.left(), tw(m_cmdAuktion->y() + m_cmdAuktion->height()),
                              r.targets.width(), tw(m_lstAuktion->height())));
    // A negative width leaves the title column unchanged.
    if (r.titleColumnWidth >= 0)
        m_list1->header()->resizeSection(1, px(r.titleColumnWidth));
    // An early return added above must clear this flag too, or no later layout would run.
    m_inLayout = false;
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isMinimized())
        return;
    runLayout();
}

} // namespace velmora::browser::ui
