/*
 * Builds the watcher's main window and drives its start, view switching, paging and shutdown. Page
 * bounds, seller row and sort order sit in viewState(), the lock, caption and timers in
 * watcherState() and the records in listModel(); signals from the last two update the widgets.
 * View and page commands change the shared state between enableall(false) and enableall(true);
 * view commands read inside that bracket, page commands reload after it. Construction only wires
 * things up, so Form_Load must follow to open the database and show the window. Closing runs
 * queryUnload and then unloadWindow, once.
 */
#include "watcher/window/frmmain.h"

#include "watcher/core/RowState.h"
#include "watcher/core/ViewState.h"
#include "watcher/core/WatcherDb.h"
#include "watcher/core/WatcherListModel.h"
#include "watcher/core/WatcherSave.h"
#include "watcher/core/WatcherSettings.h"
#include "watcher/ui/AuctionIcons.h"
#include "watcher/ui/frmSplash.h"
#include "watcher/window/AuctionGrid.h"
#include "watcher/window/SellerList.h"

#include "common/db/modData.h"
#include "common/errors/ErrorReporter.h"
#include "common/launcherlink/LauncherLink.h"
#include "common/suite/SuiteConfig.h"
#include "common/support/modIConnect.h"
#include "common/widgets/BusyFocus.h"
#include "common/widgets/FormLook.h"
#include "common/widgets/MenuAdapter.h"
#include "common/widgets/StyledButtonSeam.h"
#include "common/widgets/WorkArea.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollBar>
#include <QSlider>

namespace velmora::watcher::window {

namespace {

using widgets::px;
using widgets::twipsRect;

// Form_Load checks the view code against this list once InitDB has run. "T1" is not in it, so that
// value falls back to "S3".
const QStringList& viewCodes()
{
    static const QStringList codes = {
        QStringLiteral("S1"), QStringLiteral("S2"), QStringLiteral("S3"), QStringLiteral("S4"),
        QStringLiteral("T2"), QStringLiteral("T3"), QStringLiteral("T4")};
    return codes;
}

} // namespace

// Returns a reference into the settings, so an assignment changes the setting itself. queryUnload
// later writes that value to the configuration file.
QString& sAnsicht()
{
    return settings().sTabindex;
}

frmmain::frmmain(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Auktionsbeobachtung"));
    setWindowIcon(ui::programIcon());
    ping = [] { return support::Ping(); };
    showModal = [](QDialog& d) { d.exec(); };
    m_tmrMenue.setInterval(10);
    m_tmPopup.setInterval(10);
    connect(&m_tmrMenue, &QTimer::timeout, this, [this] { tmrMenue_Timer(); });
    connect(&m_tmPopup, &QTimer::timeout, this, [this] { tmPopup_Timer(); });
    // Every run disables the list's buttons through enableall and enables them there.
    m_busyFocus = new widgets::BusyFocus(this);
    // followModel and followState connect to widgets that buildControls creates, so it has to run
    // first.
    buildControls();
    m_least = new widgets::OuterMinimum(this, QSize(px(14175), px(8250)));
    followModel();
    followState();
}

frmmain::~frmmain()
{
    // The state outlives the window: no timer of it runs for a window that is gone.
    WatcherState& state = watcherState();
    state.setRemainingTimeTimerEnabled(false);
    state.setMainTimerEnabled(false);
    state.setLauncherLinked(false);
}

QTimer& frmmain::Timer1()
{
    return watcherState().remainingTimer();
}

QTimer& frmmain::Timermain()
{
    return watcherState().mainTimer();
}

// Looks the button up by the name given to addButton and returns null for an unknown one. Callers
// dereference the result directly, so the names must match exactly.
QWidget* frmmain::button(const QString& name) const
{
    return m_buttons.value(name);
}

QLabel* frmmain::info(const QString& name) const
{
    return m_info.value(name);
}

void frmmain::buildControls()
{
    widgets::lightGreyFace(this);
    // Stores the button under the same string as its object name, because enableall and
    // makecmdenable find it by that string. The handler runs wrapped in errors::guarded. The
    // button is returned so that the caller can place it; cmdCancel and cmdaktu get their place in
    // Form_Resize.
    const auto addButton = [this](const char* name, const QString& caption, QWidget* parent,
                                  std::function<void()> handler) {
        QWidget* b = widgets::makeStyledButton(caption, widgets::ButtonLook{}, parent);
        b->setObjectName(QLatin1String(name));
        // The window's own font; the application's larger one fills the long captions edge to edge.
        b->setFont(widgets::arial(8.25));
        widgets::onStyledButtonClick(b, this, errors::guarded(std::move(handler)));
        m_buttons.insert(QLatin1String(name), b);
        return b;
    };
    addButton("cmdEigene", QStringLiteral("Eigene Auktionen"), this, [this] {
        cmdEigene_Click();
    })->setGeometry(twipsRect(3000, 2025, 1950, 345));
    addButton("cmdFremdelist", QStringLiteral("Fremde Auktionen"), this, [this] {
        cmdFremdelist_Click();
    })->setGeometry(twipsRect(5010, 2025, 1950, 345));
    addButton("cmdAllelist", QStringLiteral("Alle Auktionen"), this, [this] {
        cmdAllelist_Click();
    })->setGeometry(twipsRect(7020, 2025, 1950, 345));
    addButton("cmdendelist", QStringLiteral("Beendete Auktionen"), this, [this] {
        cmdendelist_Click();
    })->setGeometry(twipsRect(9030, 2025, 1950, 345));
    addButton("cmdprev", QStringLiteral("<--"), this, [this] {
        cmdprev_Click();
    })->setGeometry(twipsRect(11040, 2025, 600, 345));
    addButton("cmdnext", QStringLiteral("-->"), this, [this] {
        cmdnext_Click();
    })->setGeometry(twipsRect(11700, 2025, 600, 345));
    addButton("cmdCancel", QStringLiteral("Abbrechen"), this, [this] { cmdCancel_Click(); });
    // The refresh button lies over the cancel button: hiding it shows "Abbrechen".
    addButton("cmdaktu", QStringLiteral("Aktualisieren"), this, [this] { cmdaktu_Click(); });

    m_grid = new AuctionGrid(this);
    m_grid->setObjectName(QStringLiteral("picContainer"));
    m_slider = new QSlider(Qt::Vertical, this);
    m_slider->setObjectName(QStringLiteral("Slider1"));
    m_slider->setRange(0, 10);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(5);
    // Scrolling down the list moves the slider down as well.
    m_slider->setInvertedAppearance(true);
    m_slider->setInvertedControls(true);
    // The slider sits behind the grid and takes the keyboard focus for it, through the focus proxy
    // set below. It is lowered rather than hidden because Qt gives no keyboard focus to a hidden
    // widget.
    m_slider->setGeometry(twipsRect(5580, 5220, 1515, 675));
    m_slider->lower();
    m_grid->setFocusProxy(m_slider);
    connect(m_slider, &QSlider::valueChanged, this, [this](int v) {
        // Values outside the list's range are passed over.
        if (v >= m_grid->scrListe()->minimum() && v <= m_grid->scrListe()->maximum())
            m_grid->scrListe()->setValue(v);
    });
    // Slider and scroll bar set each other. This does not loop, because Qt emits valueChanged only
    // when the value really changes.
    connect(m_grid->scrListe(), &QScrollBar::valueChanged, this,
            [this](int v) { m_slider->setValue(v); });
    m_grid->scrListe()->installEventFilter(this);
    connect(m_grid, &AuctionGrid::released, this,
            [this](long row, Cell cell, Qt::MouseButton b, const QPoint& at) {
                errors::guard([&] { onGridReleased(row, cell, b, at); });
            });
    connect(m_grid, &AuctionGrid::clicked, this,
            [this](long row, Cell cell) { errors::guard([&] { onGridClicked(row, cell); }); });
    connect(m_grid, &AuctionGrid::doubleClicked, this, [this](long row, Cell cell) {
        errors::guard([&] { onGridDoubleClicked(row, cell); });
    });
    connect(m_grid, &AuctionGrid::backgroundClicked, this,
            [this] { errors::guard([&] { focusSlider(); }); });

    m_sellers = new SellerList(this);
    m_sellers->setObjectName(QStringLiteral("picContainer2"));
    m_sellers->setGeometry(twipsRect(120, 2400, 2775, 4635));
    connect(m_sellers, &SellerList::clicked, this,
            [this](long row) { errors::guard([&] { labClick2_Click(int(row)); }); });
    connect(m_sellers, &SellerList::doubleClicked, this,
            [this](long row) { errors::guard([&] { labClick2_DblClick(int(row)); }); });
    connect(m_sellers, &SellerList::released, this,
            [this](long row, Qt::MouseButton b, const QPoint& at) {
                errors::guard([&] { labClick2_MouseUp(int(row), b, at); });
            });

    m_picture4 = new QWidget(this);
    m_picture4->setObjectName(QStringLiteral("Picture4"));
    addButton("cmdandereartikel", QStringLiteral("Andere Artikel des Verkäufers"), m_picture4,
              [this] { cmdandereartikel_Click(); })
        ->setGeometry(twipsRect(0, 0, 2775, 345));
    addButton("cmdBewertungV", QStringLiteral("Rezumo Verkäufer"), m_picture4, [this] {
        cmdBewertungV_Click();
    })->setGeometry(twipsRect(0, 405, 2775, 345));

    m_picture3 = new QWidget(this);
    m_picture3->setObjectName(QStringLiteral("Picture3"));
    m_pb1 = new QProgressBar(m_picture3);
    m_pb1->setObjectName(QStringLiteral("pb1"));
    m_pb1->setTextVisible(false);
    m_pb1->setGeometry(twipsRect(0, 30, 2400, 255));
    m_pb1->hide();
    m_lblInfo = new QLabel(m_picture3);
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    m_lblInfo->setFont(widgets::arial(8, true));

    buildDetailPane();
}

// Grid rows are numbered two above the model's rows: model row 0 is grid row 2, model row 4 is
// grid row 6. The insert and change handlers fetch the records afresh and stop at their end, so a
// range reaching past the list is cut short.
void frmmain::followModel()
{
    WatcherListModel& model = listModel();
    connect(&model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                const auto& records = listModel().records();
                for (int i = first; i <= last && size_t(i) < records.size(); ++i)
                    errors::guard([&] { subAddListe(records[size_t(i)]); });
            });
    connect(&model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& first, const QModelIndex& last, const QList<int>& roles) {
                const auto& records = listModel().records();
                for (int i = first.row(); i <= last.row() && size_t(i) < records.size(); ++i) {
                    const long id = i + 2;
                    // TimeRole is tested first, so a time change rewrites only the time text even
                    // if other roles come with it. Without RecordRole just the look is copied;
                    // with it the row is rebuilt from its record, unless the grid lacks the row or
                    // the record is null.
                    if (roles.contains(WatcherListModel::TimeRole)) {
                        if (m_grid->hasRow(id)) {
                            m_grid->row(id).time = listModel().timeText(id);
                            m_grid->changed(id);
                        }
                    } else if (!roles.contains(WatcherListModel::RecordRole)) {
                        showLook(id);
                    } else if (m_grid->hasRow(id) && records[size_t(i)]) {
                        rewriteRow(m_grid->row(id), *records[size_t(i)]);
                        m_grid->changed(id);
                    }
                }
            });
    connect(&model, &WatcherListModel::sellersChanged, this, [this] { syncSellers(); });
    connect(&model, &WatcherListModel::progressChanged, this, [this] {
        const WatcherListModel& m = listModel();
        // The maximum is set first and is never below the value, because QProgressBar ignores a
        // value beyond its maximum. A model maximum of 50 with a value of 60 gives the bar 60 for
        // both.
        m_pb1->setMaximum(std::max(m.progressMax(), m.progressValue()));
        m_pb1->setValue(m.progressValue());
        m_pb1->setVisible(m.progressVisible());
    });
}

// reset() comes after the connects, so that signals it sends already reach this window's buttons
// and status line.
void frmmain::followState()
{
    WatcherState& state = watcherState();
    connect(&state, &WatcherState::captionChanged, m_lblInfo, &QLabel::setText);
    // "Abbrechen" lies under "Aktualisieren" and shows when it is hidden; the
    // covered one is hidden too, so that neither its caption nor the focus is
    // under the other.
    connect(&state, &WatcherState::refreshButtonVisibleChanged, this, [this](bool visible) {
        button(QStringLiteral("cmdaktu"))->setVisible(visible);
        button(QStringLiteral("cmdCancel"))->setVisible(!visible);
    });
    connect(&state, &WatcherState::launcherCommand, this, &frmmain::linkExecute);
    connect(&state, &WatcherState::reloadRequested, this,
            [this](int sellerRow) { labClick2_Click(sellerRow); });
    connect(&state, &WatcherState::enableAllRequested, this,
            [this](bool enabled) { enableall(enabled); });
    connect(&state, &WatcherState::viewButtonsRequested, this, [this] { makecmdenable(); });
    connect(&state, &WatcherState::cancelRequested, this, [this] { cmdCancel_Click(); });
    // A window starts unlocked, with an empty status line and its refresh button.
    state.reset();
}

// Compares by row count only. With 5 rows shown and 7 in the model, just indexes 5 and 6 are
// appended; with 3 in the model the list is cleared and filled again. An empty model leaves it
// cleared.
void frmmain::syncSellers()
{
    const auto& rows = listModel().sellers();
    if (rows.empty() || long(rows.size()) < m_sellers->lzeilen2()) {
        subClearListe2();
        if (rows.empty())
            return;
    }
    for (size_t i = size_t(m_sellers->lzeilen2()); i < rows.size(); ++i)
        subAddListe2(rows[i].sAnzahl, rows[i].sverkauf, rows[i].einzeln);
}

void frmmain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Form_Activate();
}

bool frmmain::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the release here, so the picture widgets do not handle it themselves.
    // The scroll bar's focus event below is still passed on after the focus has moved.
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == m_image1 || watched == m_picture5)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->globalPosition().toPoint();
        errors::guard([&] {
            if (watched == m_image1)
                Image1_MouseUp(mouse->button(), at);
            else
                Picture5_MouseUp(mouse->button(), at);
        });
        return true;
    }
    // The bar hands the focus on to the slider.
    if (watched == m_grid->scrListe() && event->type() == QEvent::FocusIn)
        focusSlider();
    return QWidget::eventFilter(watched, event);
}

void frmmain::focusSlider()
{
    if (!isMinimized())
        m_slider->setFocus();
}

// The order is fixed by what each step needs: settings and categories are read after InitDB, both
// lists are set up before the first load, and the page and sort order are set before
// labClick2_Click uses them. The refresh starts last, when the window is already shown.
void frmmain::Form_Load()
{
    VELMORA_PROC("frmmain", "Private Sub Form_Load()");
    auto* splash = new ui::frmSplash;
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    // Lets the splash paint now, since the steps below run without returning to the event loop.
    QCoreApplication::processEvents();
    sAnsicht() = QStringLiteral("S3");
    VELMORA_LINE;
    if (!InitDB()) {
        splash->close();
        // Queued so that it works even if the event loop has not started yet; a direct quit()
        // would then have no effect. The window is never shown on this path.
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return;
    }
    // A stored view code the window does not know opens the default view.
    if (!viewCodes().contains(sAnsicht()))
        sAnsicht() = QStringLiteral("S3");
    watcherState().setRemainingTimeTimerEnabled(settings().bQLTimer);
    colMorbeku() = read_Morbeku();
    watcherState().setTicksPerReload(20);
    subInitListe2();
    subInitListe();
    m_state.bRezumo = m_state.bDorvimo = m_state.bHolvento = m_state.bTikoraAn = m_state.bBastrino =
        true;
    pBuildMenus();
    // The first page covers rows 1 to 100. cmdnext_Click and cmdprev_Click move these bounds in
    // steps of 100.
    ViewState& v = viewState();
    v.lLetzteZeile = 100;
    v.lErsteZeile = 1;
    v.sSortierung = QStringLiteral(" order by Endet asc");
    m_colKategorien = Read_Kategorien();
    VELMORA_LINE;
    labClick2_Click(0);
    makeconnection();
    splash->close();
    showMaximized();
    watcherState().setMainTimerEnabled(true);
    m_state.bNurNeue = true;
    v.bAktuOffen = true;
    VELMORA_LINE;
    cmdaktu_Click();
}

void frmmain::Form_Activate()
{
    for (QWidget* b : std::as_const(m_buttons))
        b->update();
}

// Locks the window for a run (false) or frees it again (true): menus, both state timers, view and
// page buttons and the lock flag change together. cmdaktu is left alone, so callers that disable
// it must enable it again themselves.
void frmmain::enableall(bool flag)
{
    VELMORA_PROC("frmmain", "Private Sub enableall(flag As Boolean)");
    // begin() comes before the buttons are disabled, because Qt takes the focus away from a widget
    // that gets disabled. The matching end() waits until they are enabled again.
    if (!flag)
        m_busyFocus->begin();
    for (const char* key : {"keyAnsicht", "keyMarkierung", "keyAktion", "keyBild"})
        m_menu->setEnabled(QLatin1String(key), flag);
    watcherState().setRemainingTimeTimerEnabled(flag);
    watcherState().setMainTimerEnabled(flag);
    for (const char* name :
         {"cmdAllelist", "cmdEigene", "cmdendelist", "cmdFremdelist", "cmdprev", "cmdnext"})
        m_buttons.value(QLatin1String(name))->setEnabled(flag);
    watcherState().setLocked(!flag);
    const ViewState& v = viewState();
    if (flag) {
        // Corrects the blanket enabling above to fit the page. For rows 1 to 100 of 250 only
        // "next" stays on; for rows 201 to 250 only "prev" does.
        button(QStringLiteral("cmdprev"))->setEnabled(v.lErsteZeile > 1);
        button(QStringLiteral("cmdnext"))->setEnabled(v.lLetzteZeile < v.lAnzahlAuktionen);
    }
    // Seller row 1 is "Alle" and 0 means no row, so only rows from 2 on name a seller. This
    // applies while locked as well.
    const bool seller = v.lVerkaeuferZeile > 1;
    button(QStringLiteral("cmdandereartikel"))->setEnabled(seller);
    button(QStringLiteral("cmdBewertungV"))->setEnabled(seller && m_state.bRezumo);
    if (flag)
        m_busyFocus->end();
    // Requests held back during the run start through a zero timer, so the caller of enableall
    // finishes its own steps first. With this as the context, the call is dropped if the window is
    // destroyed before then.
    if (flag && m_pendingReload)
        QTimer::singleShot(0, this, [this] { errors::guard([this] { runPendingReload(); }); });
    if (flag && m_pendingRefresh)
        QTimer::singleShot(0, this, [this] { errors::guard([this] { runPendingRefresh(); }); });
}

// Disables the button of the view that is already open; S and T codes with the same digit count as
// the same view. It only ever disables, so it must run after enableall(true), which would
// otherwise switch that button on again.
void frmmain::makecmdenable()
{
    VELMORA_PROC("frmmain", "Public Sub makecmdenable()");
    const QString& code = sAnsicht();
    if (code == QLatin1String("S3") || code == QLatin1String("T3")) {
        button(QStringLiteral("cmdAllelist"))->setEnabled(false);
    } else if (code == QLatin1String("S2") || code == QLatin1String("T2")) {
        button(QStringLiteral("cmdFremdelist"))->setEnabled(false);
    } else if (code == QLatin1String("S4") || code == QLatin1String("T4")) {
        button(QStringLiteral("cmdendelist"))->setEnabled(false);
        button(QStringLiteral("cmdaktu"))->setEnabled(false);
    } else if (code == QLatin1String("S1")) {
        button(QStringLiteral("cmdEigene"))->setEnabled(false);
    }
}

// Switches to another view: sets the code, locks the window, counts and reads the records, then
// unlocks it. The count decides the page bounds before read_Auktionen runs, and a count of 0 skips
// the reading.
void frmmain::viewCommand(const QString& code, qint32 flag)
{
    ViewState& v = viewState();
    QWidget* aktu = button(QStringLiteral("cmdaktu"));
    sAnsicht() = code;
    const bool ended = flag == Ended;
    if (ended) {
        aktu->setEnabled(false);
        aktu->update();
    }
    enableall(false);
    subClearListe();
    listModel().setProgressVisible(true);
    // A short view leaves a small upper bound behind. After a view of 40 rows it is 40; raising it
    // to 100 lets a following view of 250 rows show a full first page again.
    if (v.lLetzteZeile < 100)
        v.lLetzteZeile = 100;
    const qint32 n = read_AnzahlPos(flag);
    // Fewer rows than the page end put the view back to row 1: with a bound of 100 and 40 rows the
    // page becomes 1 to 40.
    if (n < v.lLetzteZeile) {
        v.lLetzteZeile = n;
        v.lErsteZeile = 1;
    }
    std::vector<AuktionPtr> records;
    if (n > 0) {
        listModel().setProgressMax(n);
        makeInfo(5);
        records = read_Auktionen(flag);
    }
    // Assigned even when empty, so that no records of the previous view remain. The total has to
    // be set before enableall(true), which compares it with the page end to decide on "next".
    colAuktionen() = records;
    v.lAnzahlAuktionen = n;
    if (!records.empty()) {
        makeInfo(1);
        // Row 2 is the first record's row, so the new view opens with that record selected.
        labBezeichnung_Click(2);
    } else {
        makeInfo(7);
    }
    Fillliste2();
    enableall(true);
    makecmdenable();
    listModel().setProgressVisible(false);
    // enableall does not touch the refresh button, so leaving the ended view has to switch it back
    // on here. The ended view keeps it disabled and skips makeTime.
    if (!ended) {
        aktu->setEnabled(true);
        makeTime();
    } else {
        aktu->update();
    }
    // Page commands pass this row to labClick2_Click, so paging after a view change no longer uses
    // the seller row chosen before.
    v.lVerkaeuferZeile = 0;
}

void frmmain::cmdEigene_Click()
{
    VELMORA_PROC("frmmain", "Private Sub cmdEigene_Click()");
    viewCommand(QStringLiteral("S1"), Own);
}

void frmmain::cmdFremdelist_Click()
{
    VELMORA_PROC("frmmain", "Private Sub cmdFremdelist_Click()");
    viewCommand(QStringLiteral("S2"), Others);
}

void frmmain::cmdAllelist_Click()
{
    VELMORA_PROC("frmmain", "Private Sub cmdAllelist_Click()");
    viewCommand(QStringLiteral("S3"), All);
}

void frmmain::cmdendelist_Click()
{
    VELMORA_PROC("frmmain", "Private Sub cmdendelist_Click()");
    viewCommand(QStringLiteral("S4"), Ended);
}

// Moves the page on by 100 and cuts its end to the total: with 250 rows, 101 to 200 becomes 201 to
// 250. The reload comes after enableall(true), because a reload has to wait while the window is
// busy.
void frmmain::cmdnext_Click()
{
    VELMORA_PROC("frmmain", "Private Sub cmdnext_Click()");
    ViewState& v = viewState();
    enableall(false);
    v.lErsteZeile += 100;
    v.lLetzteZeile += 100;
    if (v.lAnzahlAuktionen < v.lLetzteZeile)
        v.lLetzteZeile = v.lAnzahlAuktionen;
    enableall(true);
    labClick2_Click(int(v.lVerkaeuferZeile));
}

void frmmain::cmdprev_Click()
{
    VELMORA_PROC("frmmain", "Private Sub cmdprev_Click()");
    ViewState& v = viewState();
    enableall(false);
    // A short last page has to give back its real length, not 100. For rows 201 to 250 of 250 the
    // new end is 250 - (250 - 201) - 1 = 200, and the start becomes 101. A full page, such as 201
    // to 300 of 300, simply loses 100 at both ends.
    if (v.lAnzahlAuktionen < v.lErsteZeile + 99)
        v.lLetzteZeile = v.lLetzteZeile - (v.lAnzahlAuktionen - v.lErsteZeile) - 1;
    else
        v.lLetzteZeile -= 100;
    v.lErsteZeile -= 100;
    if (v.lErsteZeile < 1)
        v.lErsteZeile = 1;
    enableall(true);
    if (v.lErsteZeile == 1)
        button(QStringLiteral("cmdprev"))->setEnabled(false);
    if (v.lLetzteZeile < v.lAnzahlAuktionen)
        button(QStringLiteral("cmdnext"))->setEnabled(true);
    labClick2_Click(int(v.lVerkaeuferZeile));
}

// Fits the page to a total of i rows. The second test also covers a total that has grown but is
// still below 100: with an end of 40 and i = 60 the first test fails and the second sets 1 to 60.
// For i = 0 the end lies below the start, which is an empty page.
void frmmain::checkanfang_ende(long i)
{
    VELMORA_PROC("frmmain", "Public Sub checkanfang_ende(i As Long)");
    ViewState& v = viewState();
    if (i < v.lLetzteZeile) {
        v.lErsteZeile = 1;
        v.lLetzteZeile = i;
    }
    if (i < 100) {
        v.lErsteZeile = 1;
        v.lLetzteZeile = i;
    }
}

// Does nothing while bEinzelAktu is set; otherwise it reloads through labClick2_Click(0).
void frmmain::refreshliste()
{
    VELMORA_PROC("frmmain", "Public Sub refreshliste()");
    if (viewState().bEinzelAktu)
        return;
    labClick2_Click(0);
}

// The stored clause itself remembers the direction, so its text must match exactly. Starting from
// the order by Endet, flag 1 gives Bezeichnung ascending, flag 1 again descending, and flag 2 then
// Höchstbieter ascending. Other flags change nothing and cause no reload.
void frmmain::sortiere(long flag)
{
    QString& s = viewState().sSortierung;
    const auto toggle = [&s](const QString& asc, const QString& desc) {
        s = s == asc ? desc : asc;
    };
    if (flag == 1)
        toggle(QStringLiteral(" order by Bezeichnung asc, Endet asc"),
               QStringLiteral(" order by Bezeichnung desc, Endet asc"));
    else if (flag == 2)
        toggle(QStringLiteral(" order by Höchstbieter asc, Endet asc"),
               QStringLiteral(" order by Höchstbieter desc, Endet asc"));
    else
        return;
    labClick2_Click(int(viewState().lVerkaeuferZeile));
}

// Queues the marked auctions for a new reading and starts a refresh run. Declining the question
// leaves everything as it was.
void frmmain::readArtikelNew()
{
    VELMORA_PROC("frmmain", "Public Function readArtikelNew()");
    if (!desktop().ask(MessageIcon::Question, QString(),
                       QStringLiteral("Sind Sie sicher das alle Auktionen neu eingelesen werden "
                                      "sollen? Dies kann je nach Menge etwas Zeit in Anspruch "
                                      "nehmen.")))
        return;
    if (!listModel().marks().empty()) {
        // The auctions stay in the watch table until their new reading has
        // stored them again; only then is the old row removed.
        const auto marked = listModel().marks();
        // Walks a copy of the marks, so changes to the model during the loop cannot disturb it.
        // Only auctions that save_EigenAuktionen accepted are remembered, each item number with
        // the id of its old row.
        for (const auto& [key, record] : marked) {
            VELMORA_LINE;
            if (save_EigenAuktionen(record->sArtikelnummer()))
                m_reread.insert(record->sArtikelnummer(), record->lTabID());
        }
        m_state.bNurNeue = true;
        viewState().bAktuOffen = true;
        cmdaktu_Click();
        return;
    }
    // Without marks no run starts, so the window is set back to its idle state here.
    critical(QStringLiteral("Es sind keine Auktionen in der Liste vorhanden!"));
    watcherState().setCaption(QStringLiteral("Keine Daten vorhanden"));
    watcherState().setMainTimerEnabled(true);
    enableall(true);
    setallBack();
}

void frmmain::closeEvent(QCloseEvent* event)
{
    // Close events can arrive more than once, but the unloading must happen only once; later ones
    // are just accepted.
    if (!m_closed) {
        // A run still going is stopped before the window goes.
        if (m_quellin.isLoaded() || !watcherState().refreshButtonVisible())
            cmdCancel_Click();
        // From here on nothing reads the list again: the database closes below.
        m_closed = true;
        queryUnload();
        unloadWindow();
    }
    event->accept();
}

// Runs before unloadWindow closes the databases. The guard covers only the deletion; saving the
// view code is a separate step after it.
void frmmain::queryUnload()
{
    if (settings().bNeuDelete)
        errors::guard([] { Neudeletesub(); });
    suite::INISetValue(suite::configFile(), QStringLiteral("QLApp"), QStringLiteral("Tabindex"),
                       sAnsicht());
}

// Timers stop before the databases close, so that no tick works on a closed one. The launcher is
// told, and the call waited for, before the link is cut. Other visible top-level windows are
// closed as well.
void frmmain::unloadWindow()
{
    watcherState().setRemainingTimeTimerEnabled(false);
    watcherState().setMainTimerEnabled(false);
    m_tmrMenue.stop();
    m_tmPopup.stop();
    db::CloseDB();
    CloseDB2();
    if (launcherLinked())
        m_link->executeAndWait(QStringLiteral("QL-Close"));
    if (m_link)
        m_link->disconnectFromLauncher();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != this && w->isVisible())
            w->close();
    }
    m_quellin.unload();
}

void frmmain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

// Lays the window out from its size; a minimized window keeps its last layout. Grid and seller
// list share one height, and the bars below them start 60 twips under it.
void frmmain::Form_Resize()
{
    if (isMinimized())
        return;
    const QSize form = m_least ? m_least->form()->size() : size();
    const int w = form.width();
    const int h = form.height();
    const int containerH = std::max(px(255), h - px(3170));
    // The lower limits keep the sizes usable in a small window. A width of 14175 twips gives 14175
    // - (2775 + 350) = 11050 for the grid, which starts at 3000 and so ends 125 before the right
    // edge.
    const int containerW = std::max(px(6000), w - (px(2775) + px(350)));
    m_grid->setGeometry(px(3000), px(2400), containerW, containerH);
    m_slider->setGeometry(twipsRect(5580, 5220, 1515, 675));
    m_slider->lower();
    m_sellers->resize(px(2775), containerH);
    const int barsTop = px(2400) + containerH + px(60);
    m_picture4->setGeometry(px(120), barsTop, px(2775), px(750));
    m_picture3->setGeometry(px(3000), barsTop, containerW, px(375));
    m_lblInfo->setGeometry(px(2520), px(30), std::max(0, containerW - px(2520)), px(285));
    m_picture6->resize(containerW, m_picture6->height());
    // Both buttons get the same place at the right edge, 145 twips from it; raise() keeps
    // "Aktualisieren" the upper one.
    const QRect refresh(w - px(1600), px(2025), px(1455), px(345));
    button(QStringLiteral("cmdCancel"))->setGeometry(refresh);
    button(QStringLiteral("cmdaktu"))->setGeometry(refresh);
    button(QStringLiteral("cmdaktu"))->raise();
}

// What the window shows, and its own link to the launcher.

bool frmmain::launcherLinked() const
{
    // The link object may still be null, so it is tested before it is asked.
    return m_link && m_link->isLinked();
}

// Commands that arrive before a link object exists are dropped, not kept for later.
void frmmain::linkExecute(const QString& command)
{
    if (m_link)
        m_link->execute(command);
}

QString frmmain::infoCaption() const
{
    return m_lblInfo->text();
}

long frmmain::lZeilen() const
{
    return m_grid->lZeilen();
}

bool frmmain::bGesperrt() const
{
    return watcherState().locked();
}

// Goes through the replaceable showModal, so a substitute can handle the dialog without blocking
// in exec().
void frmmain::openDialog(QDialog& dialog)
{
    showModal(dialog);
}

} // namespace velmora::watcher::window
