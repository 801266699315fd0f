/*
 * Runs the calendar's main window: a date picker, a row of day columns with counts per hour, and a
 * list of the auctions behind a clicked hour. A view button or a new date rebuilds the columns;
 * then a fill queries the store, sorts the result into a grid of day and hour, and writes the
 * counts one day per event loop pass. The window is locked during a fill, and work that needs the
 * finished grid waits in a queue. Columns must exist before a fill starts, since the query takes
 * its date range from them. Form_Load has to follow construction.
 */
#include "calendar/ui/frmmain.h"

#include "calendar/controls/cal.h"
#include "calendar/controls/tCal.h"
#include "calendar/core/DorvimoSettings.h"
#include "calendar/core/frmquellin.h"
#include "calendar/ui/Dialogs.h"

#include "common/errors/ErrorReporter.h"
#include "common/launcherlink/LauncherLink.h"
#include "common/links/OpenExternalLink.h"
#include "common/widgets/BusyFocus.h"
#include "common/widgets/FormLook.h"
#include "common/widgets/MenuAdapter.h"
#include "common/widgets/WorkArea.h"
#include "common/widgets/frmAbout.h"
#include "controls/button/Zuvaro.h"
#include "controls/countdown-list/CountdownList.h"
#include "platform/Clock.h"
#include "platform/appdir/AppDir.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>

namespace velmora::calendar::ui {

namespace {

using widgets::px;
using widgets::twipsRect;

// Positions are in twips; this file converts with 15 twips to the pixel.
constexpr int kContainerLeft = 120;
constexpr int kContainerTop = 2640;
const QColor kRed(255, 0, 0);

QString shortDate(const QDateTime& d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

controls::Zuvaro* button(QWidget* parent, const char* name, const QString& caption,
                         const QRect& twips)
{
    auto* b = new controls::Zuvaro(parent);
    b->setObjectName(QLatin1String(name));
    b->setCaption(caption);
    // The styled buttons' design font, not the desktop's: the caption fits.
    b->setFont(widgets::arial(8.25));
    b->setGeometry(twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    return b;
}

} // namespace

// Message boxes, the browser and modal dialogs are reached through this one object, created on
// first use. It is returned by mutable reference, so its functions can be exchanged for the whole
// process.
Desktop& desktop()
{
    static Desktop d{
        [](QWidget* parent, Desktop::Icon icon, const QString& title, const QString& text,
           bool yesNo) {
            QMessageBox box(icon == Desktop::Icon::Critical      ? QMessageBox::Critical
                            : icon == Desktop::Icon::Information ? QMessageBox::Information
                                                                 : QMessageBox::Warning,
                            title, text, yesNo ? QMessageBox::Yes | QMessageBox::No
                                               : QMessageBox::Ok,
                            parent);
            if (yesNo)
                box.setDefaultButton(QMessageBox::Yes);
            // True means that Yes was pressed. A box with only an OK button therefore returns
            // false, and callers of such boxes ignore the result.
            return box.exec() == QMessageBox::Yes;
        },
        [](const QString& address) { return links::openExternalLink(address); },
        [](QDialog& dialog) { dialog.exec(); },
    };
    return d;
}

// Creates and wires the widgets only; the database, the menu entries and the first view wait for
// Form_Load. The initialiser list already creates both menu adapters and the link, which later
// lambdas use through this.
frmmain::frmmain(QWidget* parent)
    : QMainWindow(parent), m_menu(new widgets::MenuAdapter(this)),
      m_pop(new widgets::MenuAdapter(this)),
      m_link(new link::LauncherLink(QStringLiteral("txtQN"), this))
{
    setObjectName(QStringLiteral("frmmain"));
    setWindowTitle(QStringLiteral("Dorvimo"));
    // Filling the calendar locks the window, from its first date on.
    m_busyFocus = new widgets::BusyFocus(this);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    m_least = new widgets::OuterMinimum(this, QSize(px(14205), px(11000)));

    m_tCal1 = new tCal(central);
    m_tCal1->setObjectName(QStringLiteral("tCal1"));
    m_tCal1->move(px(kContainerLeft), px(120));
    // The picker asks for its day counts through this callback, giving a first date and a number
    // of days.
    m_tCal1->setCounter(
        [this](const QDate& first, int days) { return m_store.read_AnzahlTage(first, days); });
    // The counts are in already; nothing runs between the cells.
    m_tCal1->setYield([] {});
    connect(m_tCal1, &tCal::DateChanged, this,
            errors::guarded([this](const QDateTime& d) { tCal1_DateChanged(d); }));

    // Entry 0 is a filler, so that the button index, the caption index and the stored view number
    // are all 1 to 3. The lefts come out as 120, 1260 and 2400 twips, and the Heute button follows
    // at 3540.
    static const char* const kViewCaptions[] = {"", "2 Tage", "5 Tage", "7 Tage"};
    for (int i = 1; i <= 3; ++i) {
        auto* b = button(central, "Tagesansicht", QString::fromUtf8(kViewCaptions[i]),
                         QRect(kContainerLeft + (i - 1) * 1140, 2175, 1095, 375));
        // A click toggles the button before its handler runs, which is why Tagesansicht_Click
        // tests the value first.
        b->setCheckBoxBehaviour(true);
        connect(b, &controls::Zuvaro::Click, this,
                errors::guarded([this, i] { Tagesansicht_Click(i); }));
        m_views[size_t(i)] = b;
    }
    m_cmdheute = button(central, "cmdheute", QStringLiteral("Heute"),
                        QRect(kContainerLeft + 3 * 1140, 2175, 1095, 375));
    connect(m_cmdheute, &controls::Zuvaro::Click, this,
            errors::guarded([this] { cmdheute_Click(); }));

    m_lblinfo = new QLabel(central);
    m_lblinfo->setObjectName(QStringLiteral("lblinfo"));
    m_lblinfo->setGeometry(twipsRect(4800, 2235, 4000, 255));
    m_lblinfo->setFont(widgets::arial(9));
    m_prbStatus = new QProgressBar(central);
    m_prbStatus->setObjectName(QStringLiteral("prbStatus"));
    m_prbStatus->setGeometry(twipsRect(8900, 2235, 3000, 255));
    m_prbStatus->setRange(0, 4);
    m_prbStatus->setTextVisible(false);
    // Hidden until the loader's first callback below shows it. The loader and the store both write
    // their progress to this bar.
    m_prbStatus->hide();

    m_list = new controls::CountdownList(controls::CountdownListVariant::calendar(), central);
    m_list->setObjectName(QStringLiteral("picContainer"));
    controls::CountdownList::Hooks hooks;
    hooks.openItem = [this](const QString& tag) {
        QString url = settings().sArtikelURL;
        // The configured address holds a placeholder that is replaced by the row's tag; with tag
        // 123, "item=[#Artikel#]" becomes "item=123". The match is case-sensitive, and an address
        // without the placeholder is opened unchanged.
        url.replace(QStringLiteral("[#Artikel#]"), tag, Qt::CaseSensitive);
        OpenLink(url, true);
    };
    hooks.popup = [this](int row, QPoint at) { popupAt(row, at); };
    hooks.resize = [this] { placeDatePanel(); };
    m_list->setHooks(hooks);
    m_list->subInitListe();

    m_container = new QWidget(central);
    m_container->setObjectName(QStringLiteral("PicCalContainer"));
    m_container->move(px(kContainerLeft), px(kContainerTop));
    // This first column lives as long as the window. pongo_cal removes only the columns after it,
    // so other code may use index 0 without a check once the constructor is done.
    auto* first = new cal(m_container);
    connect(first, &cal::ItemClick, this,
            errors::guarded([this](int nota, const QString& w) { calendario_ItemClick(0, nota, w); }));
    m_calendario.push_back(first);

    // The loader does not know the window; it reports visibility, progress, text, cursor,
    // completion and errors through these callbacks, so their order must match the fields of
    // LoadView.
    m_loader = new frmquellin(
        m_store,
        LoadView{
            [this](bool on) { m_prbStatus->setVisible(on); },
            [this](int v) { m_prbStatus->setValue(v); },
            [this](const QString& text) { m_lblinfo->setText(text); },
            [this] { unsetCursor(); },
            [this] {
                if (m_link->isLinked())
                    m_link->execute(QStringLiteral("QSQL:"));
            },
            [this] { ListRefresh(); },
            [this](const QString& text) {
                desktop().message(this, Desktop::Icon::Critical, QStringLiteral("Dorvimo"), text,
                                  false);
            },
        },
        this);
    m_store.setProgress([this](int v) { m_prbStatus->setValue(v); });

    // Menu commands run from these timers and not inside the menu's own signal. The click handlers
    // only note the chosen entry, and the timer handlers take it out again and act on it.
    connect(&m_menuClick.timer(), &QTimer::timeout, this,
            errors::guarded([this] { tmrMenue_Timer(); }));
    connect(&m_popupClick.timer(), &QTimer::timeout, this,
            errors::guarded([this] { tmPopup_Timer(); }));
    connect(m_menu, &widgets::MenuAdapter::Click, this,
            errors::guarded([this](int id) { SmartMenuXP1_Click(id); }));
    connect(m_pop, &widgets::MenuAdapter::Click, this,
            errors::guarded([this](int id) { smartpopmdi_Click(id); }));
    resize(minimumSize());
}

frmmain::~frmmain() = default;

// Returns false when the database cannot be opened, with no menus built and no view chosen. The
// date is set before the view, because the view builds its columns from the picker's date.
bool frmmain::Form_Load()
{
    VELMORA_PROC("frmmain", "Private Sub Form_Load()");
    if (!CalendarStore::InitDB())
        return false;
    VELMORA_LINE;
    pBuildMenus();
    m_tCal1->setValue(Clock::instance().now());
    // A stored button outside 1 to 3 falls back to the first view: 0 and 7 both give 1, while 3
    // stays 3. This also keeps the index into m_views valid.
    const int last = settings().lLastButton >= 1 && settings().lLastButton <= 3
                         ? int(settings().lLastButton)
                         : 1;
    // The button has to be pressed before the handler is called. On a released button
    // Tagesansicht_Click only presses it and returns, so no columns would be built and no fill
    // started.
    m_views[size_t(last)]->setValue(true);
    Tagesansicht_Click(last);
    makeconnection();
    Form_Resize();
    return true;
}

void frmmain::makeconnection()
{
    m_link->connectToLauncher(10000);
}

// ---- menus ----

void frmmain::pBuildMenus()
{
    using M = widgets::MenuAdapter;
    const int C = M::CtrlMask;
    // The second argument is the key that runMenuKey compares, so renaming one here without
    // changing it there leaves the entry without effect.
    m_menu->add({}, QStringLiteral("keyEinstellungen"), M::KindTitle,
                QStringLiteral("Einstellungen"));
    m_menu->add(QStringLiteral("keyEinstellungen"), QStringLiteral("keyOptionen"), M::KindItem,
                QStringLiteral("&Optionen"), {}, C, 79);
    m_menu->add(QStringLiteral("keyEinstellungen"), QStringLiteral("keyInfo"), M::KindItem,
                QStringLiteral("Info"), {}, C, 73);
    m_menu->add(QStringLiteral("keyEinstellungen"), QStringLiteral("keyHelp"), M::KindItem,
                QStringLiteral("&Hilfe"), {}, C, 72);
    m_menu->add(QStringLiteral("keyEinstellungen"), {}, M::KindSeparator, {});
    m_menu->add(QStringLiteral("keyEinstellungen"), QStringLiteral("keyExit"), M::KindTitle,
                QStringLiteral("Beenden"), {}, C, 66);
    m_menu->add({}, QStringLiteral("keyAktion"), M::KindTitle, QStringLiteral("Aktionen"));
    m_menu->add(QStringLiteral("keyAktion"), QStringLiteral("keyArtikel"), M::KindItem,
                QStringLiteral("Artikelnummer &eingeben"), {}, C, 69);
    m_menu->add(QStringLiteral("keyAktion"), QStringLiteral("keydelete"), M::KindItem,
                QStringLiteral("Markierte Auktion aus dem Kalender entfernen"), {}, C, 46);
    m_menu->add(QStringLiteral("keyAktion"), QStringLiteral("keyQT"), M::KindItem,
                QStringLiteral("Markierte Auktion an die Tikora übergeben"));
    m_menu->add(QStringLiteral("keyAktion"), {}, M::KindSeparator, {});
    m_menu->add(QStringLiteral("keyAktion"), QStringLiteral("keyrefresh"), M::KindItem,
                QStringLiteral("Kalender aktualisieren"), {}, 0, 116);
    m_menu->setFont(QStringLiteral("Ms Sans Serif"), 9);
    m_menu->attachTo(this);

    // The popup repeats two keys of the main menu but has its own pending click, so tmPopup_Timer
    // handles them. popupAt opens it by the key of this title.
    m_pop->add({}, QStringLiteral("keypop2"), M::KindTitle, QStringLiteral("POPUP2"));
    m_pop->add(QStringLiteral("keypop2"), QStringLiteral("keydelete"), M::KindItem,
               QStringLiteral("Diese Auktion aus dem Kalender entfernen"));
    m_pop->add(QStringLiteral("keypop2"), QStringLiteral("keyQT"), M::KindItem,
               QStringLiteral("Diese Auktion an die Tikora übergeben"));
}

void frmmain::SmartMenuXP1_Click(int ID)
{
    VELMORA_PROC("frmmain", "Private Sub SmartMenuXP1_Click(ByVal ID As Long)");
    m_menuClick.click(*m_menu, ID);
}

void frmmain::smartpopmdi_Click(int ID)
{
    VELMORA_PROC("frmmain", "Private Sub smartpopmdi_Click(ByVal ID As Long)");
    m_popupClick.click(*m_pop, ID);
}

void frmmain::tmrMenue_Timer()
{
    VELMORA_PROC("frmmain", "Private Sub tmrMenue_Timer()");
    runMenuKey(m_menuClick.take());
}

// An empty or unknown key matches no branch and does nothing.
void frmmain::runMenuKey(const QString& key)
{
    if (key == QLatin1String("keyOptionen"))
        showOptions();
    else if (key == QLatin1String("keyInfo")) {
        widgets::frmAbout about(this, windowIcon(), QStringLiteral("Dorvimo"));
        about.setObjectName(QStringLiteral("frmAbout"));
        desktop().runModal(about);
    } else if (key == QLatin1String("keyHelp"))
        OpenLink(appdir::programDir() + QStringLiteral("/Help/hilfe.htm"), false);
    else if (key == QLatin1String("keyExit"))
        close();
    else if (key == QLatin1String("keyArtikel"))
        showArtikelInput();
    else if (key == QLatin1String("keydelete"))
        subdeleteAuktion();
    else if (key == QLatin1String("keyQT"))
        givetoQT();
    else if (key == QLatin1String("keyrefresh"))
        Refreshliste();
}

void frmmain::tmPopup_Timer()
{
    VELMORA_PROC("frmmain", "Private Sub tmPopup_Timer()");
    // The key is taken before the test below, so a command that arrives during a fill is dropped,
    // not postponed.
    const QString key = m_popupClick.take();
    // Not while a fill runs: the command would start a second fill inside it.
    if (m_filling)
        return;
    if (key == QLatin1String("keydelete"))
        subdeleteAuktion();
    else if (key == QLatin1String("keyQT"))
        givetoQT();
}

// The row argument is ignored; the commands act on the row the list has marked when they run.
void frmmain::popupAt(int, QPoint at)
{
    m_pop->showPopup(QStringLiteral("keypop2"), at);
}

// ---- commands on the listed auction ----

void frmmain::subdeleteAuktion()
{
    VELMORA_PROC("frmmain", "Public Sub subdeleteAuktion()");
    const QString title = QStringLiteral("Dorvimo");
    // The list is treated as empty at a count of 1 as well as 0; calendario_ItemClick likewise
    // looks for more than 1 before it selects anything.
    if (m_list->lZeilen() <= 1) {
        desktop().message(this, Desktop::Icon::Critical, title,
                          QStringLiteral("Es sind keine Auktionen in der Liste vorhanden!"), false);
        return;
    }
    if (!desktop().message(
            this, Desktop::Icon::Critical, title,
            QStringLiteral("Sind Sie sicher das die Auktion aus dem Kalender entfernt werden soll?"),
            true))
        return;
    VELMORA_LINE;
    // The auction is identified by the marked row's tag. ListRefresh then queries again and
    // reopens the same hour, so the list follows the store.
    m_store.save_bKalender(m_list->row(m_list->iMarkiert()).tag);
    ListRefresh();
}

void frmmain::givetoQT()
{
    VELMORA_PROC("frmmain", "Private Sub givetoQT()");
    const QString title = QStringLiteral("Dorvimo");
    if (m_list->lZeilen() <= 1) {
        desktop().message(this, Desktop::Icon::Critical, title,
                          QStringLiteral("Es sind keine Auktionen in der Liste vorhanden!"), false);
        return;
    }
    const controls::CountdownList::Row& row = m_list->row(m_list->iMarkiert());
    // The list's red text colour is the sign that an auction has ended; the row's end time is not
    // checked here.
    if (row.art.fore == kRed) {
        desktop().message(this, Desktop::Icon::Critical, title,
                          QStringLiteral("Beendete Auktionen können nicht übergeben werden!"),
                          false);
        return;
    }
    // With this setting the auction is not stored and no confirmation appears; a linked launcher
    // only receives a short command.
    if (settings().sTikoraPfad == QLatin1String("no")) {
        if (m_link->isLinked())
            m_link->execute(QStringLiteral("QT"));
        return;
    }
    VELMORA_LINE;
    // The auction is stored before the launcher is told, so whoever reacts to the message can
    // already find it. Without a link it is still stored and confirmed.
    m_store.save_bTikora_Auktion(row.art.caption.trimmed());
    if (m_link->isLinked())
        m_link->execute(QStringLiteral("QLQT:"));
    desktop().message(this, Desktop::Icon::Information, title,
                      QStringLiteral("Auktion wurde an die Tikora übergeben."), false);
}

// The flag has no effect. With bSurfano set and a launcher linked, the address goes out as one
// command with the prefix "QLQS:"; otherwise the browser is tried, and a message appears if that
// fails. The help page takes the same route.
void frmmain::OpenLink(const QString& WebSiteStr, bool)
{
    VELMORA_PROC("modGeneral",
                 "Public Sub OpenLink(WebSiteStr As String, Optional OpenNew As Boolean = True)");
    if (settings().bSurfano && m_link->isLinked()) {
        m_link->execute(QStringLiteral("QLQS:") + WebSiteStr);
        return;
    }
    if (!desktop().openInBrowser(WebSiteStr))
        desktop().message(this, Desktop::Icon::Exclamation,
                          QStringLiteral("Browser nicht gefunden..."),
                          QStringLiteral("Der StandardBrowser kann nicht geöffnet werden"), false);
}

void frmmain::showOptions()
{
    // The dialog can live on the stack because runModal returns only after it has been closed.
    frmOptionen options(*this);
    desktop().runModal(options);
}

void frmmain::showArtikelInput()
{
    frmartikelinput input(*this);
    desktop().runModal(input);
}

void frmmain::loadItem(const QString& Artikelnummer)
{
    // Set before the loader starts, so that the loader's own texts, which go to the same label,
    // replace it and not the other way round.
    m_lblinfo->setText(QStringLiteral("Artikel wird eingelesen....."));
    m_loader->LadeneueAuktionen(Artikelnummer);
}

// ---- views and filling ----

void frmmain::pressView(int Index)
{
    // Only changes how the button looks and starts no fill itself; an index outside 1 to 3 is
    // ignored.
    if (Index >= 1 && Index <= 3)
        m_views[size_t(Index)]->setValue(true);
}

// Switches to a view: one button pressed, the number stored, the columns rebuilt, then the fill.
// Later code reads the view from settings().lAnsicht and not from the buttons.
void frmmain::Tagesansicht_Click(int Index)
{
    VELMORA_PROC("frmmain", "Private Sub Tagesansicht_Click(Index As Integer)");
    controls::Zuvaro* b = m_views[size_t(Index)];
    // A click on the active view has just released its button. It is pressed again and nothing is
    // reloaded, so one view stays chosen.
    if (!b->Value()) {
        b->setValue(true);
        return;
    }
    for (int i = 1; i <= 3; ++i)
        m_views[size_t(i)]->setValue(false);
    b->setValue(true);
    settings().lAnsicht = Index;
    m_tCal1->rowselect = rowselectOf(Index);
    VELMORA_LINE;
    // Assigning the unchanged date makes the picker run its setter with the new rowselect. Should
    // that raise DateChanged, the handler returns early once the first column shows this date.
    m_tCal1->setValue(m_tCal1->Value());
    pongo_cal(m_tCal1->Value());
    FillCalendar();
}

// Rebuilds the day columns from the given date without filling them; callers start the fill
// afterwards. The first column is reused and the others are created anew.
void frmmain::pongo_cal(const QDateTime& Datum)
{
    const int mode = int(settings().lAnsicht);
    const int extra = extraColumns(mode);
    // Pixels times 15 less both margins: a form 1000 pixels wide gives 15000 - 240 = 14760 twips
    // to share among the columns.
    const int containerWidth = m_least->form()->width() * 15 - 2 * kContainerLeft;
    while (m_calendario.size() > 1) {
        cal* c = m_calendario.takeLast();
        c->hide();
        // deleteLater frees the column only when control is back in the event loop, so it is
        // hidden and disconnected now and can no longer report a click under an outdated index.
        c->disconnect(this);
        c->deleteLater();
    }
    cal* first = m_calendario[0];
    first->delete_();
    const int w = columnWidth(containerWidth, mode);
    first->setfecha(shortDate(Datum));
    first->poner_dia();
    first->setWidthTwips(w);
    first->setLeftTwips(0);
    for (int i = 1; i <= extra; ++i) {
        auto* c = new cal(m_container);
        // The captured index is the column's distance in days from the first one and also the
        // first index into m_grid.
        connect(c, &cal::ItemClick, this,
                errors::guarded([this, i](int nota, const QString& wert) {
                    calendario_ItemClick(i, nota, wert);
                }));
        c->setWidthTwips(w);
        const cal* prev = m_calendario[i - 1];
        // Placed by the neighbour's actual width, read back from it, so columns join without gaps
        // even if a column does not take the requested width exactly.
        c->setLeftTwips(prev->leftTwips() + prev->widthTwips());
        // A child added to a parent that is already visible stays hidden until it is shown.
        c->show();
        c->setfecha(shortDate(Datum.addDays(i)));
        c->poner_dia();
        m_calendario.push_back(c);
    }
    m_container->resize(px((extra + 1) * m_calendario.last()->widthTwips() + 70),
                        px(first->heightTwips() + 70));
}

void frmmain::makeRed()
{
    m_tCal1->makeRed();
}

void frmmain::tCal1_DateChanged(const QDateTime& dte)
{
    VELMORA_PROC("frmmain", "Private Sub tCal1_DateChanged(dte As Date)");
    // Nothing to do when the first column and the picker both hold this date already. This spares
    // a second rebuild when code sets the same date again.
    if (m_calendario[0]->fecha() == shortDate(dte) && m_tCal1->Value() == dte)
        return;
    pongo_cal(dte);
    makeRed();
    if (m_calendario.size() >= 2)
        FillCalendar();
    if (settings().lAnsicht > 0)
        pressView(int(settings().lAnsicht));
}

void frmmain::cmdheute_Click()
{
    VELMORA_PROC("frmmain", "Private Sub cmdheute_Click()");
    const QDateTime today = Clock::instance().now();
    const QString f = QStringLiteral("yyyy.MM.dd");
    // The picker's value carries a time of day, so only the dates are compared; 09:00 and 17:00 on
    // the same day count as equal.
    if (m_tCal1->Value().toString(f) != today.toString(f))
        m_tCal1->setValue(today);
    // The picker may show another month while its value is still today. The first test then passes
    // unnoticed, but the month titles differ and the date is set again to bring the month back.
    // The title is formatted in German whatever the desktop's language.
    const QString month =
        QLocale(QLocale::German, QLocale::Germany).toString(today.date(), QStringLiteral("MMMM yyyy"));
    if (m_tCal1->GetMonth() != month)
        m_tCal1->setValue(today);
}

void frmmain::lockWindow(bool locked)
{
    bool on = !locked;
    // Focus handling starts before the widgets are disabled and ends after they are enabled,
    // because Qt moves the focus away from a widget that becomes disabled.
    if (locked)
        m_busyFocus->begin();
    m_tCal1->bEnabled(on);
    for (int i = 1; i <= 3; ++i)
        m_views[size_t(i)]->setEnabled(on);
    // closeEvent reads this button's enabled state to tell whether the window is locked, so it
    // must change together with the lock.
    m_cmdheute->setEnabled(on);
    // The menu bar can be missing, hence the null test.
    if (QMenuBar* bar = m_menu->menuBar())
        bar->setVisible(on);
    if (locked)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
    if (!locked)
        m_busyFocus->end();
}

// Returns at once; the work follows in fillStep. Reading the grid directly after this call would
// give the previous fill's auctions, so such work belongs in afterFill.
void frmmain::FillCalendar()
{
    VELMORA_PROC("frmmain", "Public Sub FillCalendar()");
    // Each fill has its own number. Starting another one makes the queued steps of the earlier
    // fill return without effect.
    const quint64 generation = ++m_fillGeneration;
    m_filling = true;
    lockWindow(true);
    m_list->subClearListe();
    m_calendario[0]->makeWhite();
    // Step -1 is the query and steps 0 to 6 are the days. The zero timer lets the event loop run
    // between steps, and with this as context no step runs after the window is gone.
    QTimer::singleShot(0, this, errors::guarded([this, generation] { fillStep(generation, -1); }));
}

void frmmain::fillStep(quint64 generation, int day)
{
    // The query and the cells are steps of the fill: a failure is the fill's.
    VELMORA_PROC_CONTINUED("frmmain", "Public Sub FillCalendar()");
    // An outdated step leaves without unlocking, because the lock and the waiting work now belong
    // to the newer fill.
    if (generation != m_fillGeneration)
        return;
    const auto finish = [this] {
        // The flag is cleared first so that waiting work which calls afterFill again runs
        // directly. The queue is moved out before the loop, so a callback that starts a new fill
        // can add entries without disturbing the iteration.
        m_filling = false;
        lockWindow(false);
        const auto then = std::move(m_afterFill);
        m_afterFill.clear();
        for (const auto& f : then)
            f();
    };
    try {
        if (day < 0) {
            // A rowselect of 0 counts as two days, and the result is limited to the existing
            // columns. With rowselect 5 and five columns, last is 4; with 0 and two columns it is
            // 1.
            const int n = m_tCal1->rowselect == 0 ? 2 : m_tCal1->rowselect;
            const int last = std::min(n, int(m_calendario.size())) - 1;
            // The range covers whole days, from midnight of the first column to the last second of
            // the last one.
            const QString from = m_calendario[0]->fecha() + QStringLiteral(" 00:00:00");
            const QString to = m_calendario[last]->fecha() + QStringLiteral(" 23:59:59");
            VELMORA_LINE;
            m_store.read_AuktionenKalender(from, to);
            // Checked again because a newer fill may have begun while the query ran; its grid must
            // not be overwritten with this result.
            if (generation != m_fillGeneration)
                return;
            // The format has to match shortDate, which produced the column's text; otherwise the
            // date is invalid.
            const QDate d0 = QDate::fromString(m_calendario[0]->fecha(), QStringLiteral("dd.MM.yyyy"));
            VELMORA_LINE;
            m_grid = fillWochenraster(d0, m_store.colKalenderAuktionen());
        } else {
            const int mode = int(settings().lAnsicht);
            for (int hour = 0; hour < 24; ++hour) {
                // Three auctions in one hour, one of them own, give own = 1 and others = 2, and
                // the text is made from 3, 1 and 2. Hours without auctions are left untouched.
                long own = 0, others = 0;
                for (const AuctionPtr& a : m_grid[size_t(day)][size_t(hour)])
                    (a->bEigene() ? own : others)++;
                VELMORA_LINE;
                // All seven day steps run in every view; with two columns, days 2 to 6 find no
                // column and write nothing.
                if (own + others > 0 && day < m_calendario.size())
                    m_calendario[day]->Eintrag(hour,
                                               funAnzahlText(mode, own + others, own, others));
            }
        }
    } catch (...) {
        // After a failure the window is unlocked and the waiting work still runs before the error
        // travels on. Otherwise the controls would stay disabled and closing would be refused.
        finish();
        throw;
    }
    if (day < 6)
        QTimer::singleShot(0, this, errors::guarded([this, generation, day] {
                               fillStep(generation, day + 1);
                           }));
    else
        finish();
}

// Runs the work at once when no fill is active, otherwise after the current one, in the order in
// which it was added.
void frmmain::afterFill(std::function<void()> then)
{
    if (m_filling)
        m_afterFill.push_back(std::move(then));
    else
        then();
}

// Lists the auctions of one hour, where Index is the day column and nota the hour. The text
// matters only by being empty or not: an empty cell leaves the list as it is.
void frmmain::calendario_ItemClick(int Index, int nota, const QString& Wert)
{
    VELMORA_PROC("frmmain",
                 "Private Sub calendario_ItemClick(Index As Integer, nota As Integer, Wert As String)");
    if (!Wert.isEmpty()) {
        m_list->subClearListe();
        // The grid holds 7 days of 24 hours. Indexes outside it leave the cleared list empty.
        if (Index >= 0 && Index < 7 && nota >= 0 && nota < 24)
            for (const AuctionPtr& a : m_grid[size_t(Index)][size_t(nota)])
                m_list->subAddListe(controls::CountdownEntry{a->sArtikelnummer(), a->sBezeichnung(),
                                                             a->dEndet(), a->bEbaycancel()});
        // Kept so that ListRefresh can open the same hour again after a reload.
        m_iLastIndex = Index;
        m_iLastNota = nota;
        if (m_list->lZeilen() > 1)
            m_list->labClick_Click(2);
        // The remembered column may be gone after a change of view: with 6 remembered and only two
        // columns left, the index is skipped.
        if (m_iLastColumn >= 0 && m_iLastColumn < m_calendario.size())
            m_calendario[m_iLastColumn]->makeWhite();
    }
    m_iLastColumn = Index;
}

void frmmain::ListRefresh()
{
    VELMORA_PROC("frmmain", "Public Sub ListRefresh()");
    pongo_cal(m_tCal1->Value());
    makeRed();
    if (m_calendario.size() >= 2)
        FillCalendar();
    if (settings().lAnsicht > 0)
        pressView(int(settings().lAnsicht));
    // The last hour is reopened only after the fill, because FillCalendar empties the list and its
    // first step replaces the grid. The "xx" merely stands for a cell that is not empty.
    afterFill([this] { calendario_ItemClick(m_iLastIndex, m_iLastNota, QStringLiteral("xx")); });
}

void frmmain::Refreshliste()
{
    // The current view's button is pressed, so this passes the early return and runs the whole
    // rebuild and fill.
    Tagesansicht_Click(int(settings().lAnsicht));
}

// ---- window ----

void frmmain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void frmmain::Form_Resize()
{
    // Qt can send a resize before the first column exists, and a minimised window has no useful
    // width.
    if (isMinimized() || m_calendario.isEmpty())
        return;
    const int inner = m_least->form()->width() * 15;
    const int mode = int(settings().lAnsicht);
    // The stored view can be ahead of the columns, since Tagesansicht_Click changes it before
    // pongo_cal rebuilds them. The smaller number keeps the loop inside the vector.
    const int extra = std::min(extraColumns(mode), int(m_calendario.size()) - 1);
    const int w = columnWidth(inner - 2 * kContainerLeft, mode, true);
    int left = 0;
    for (int i = 0; i <= extra; ++i) {
        m_calendario[i]->setWidthTwips(w);
        m_calendario[i]->setLeftTwips(left);
        left += m_calendario[i]->widthTwips();
    }
    const int containerWidth = (extra + 1) * m_calendario[0]->widthTwips() + 70;
    m_container->resize(px(containerWidth), px(m_calendario[0]->heightTwips() + 70));
    const QRect place = m_list->variant().designPlace;
    // Beside the picker, above the view buttons.
    m_list->setGeometry(twipsRect(place.x(), 120, containerWidth - 2125, 1980));
    // Comes after the list has its new geometry, because the date column is computed from the
    // list's width.
    placeDatePanel();
}

void frmmain::placeDatePanel()
{
    // The rows span the frame's inner width, the scroll bar lies over their
    // right end; the date column keeps to that end and grows with the rows.
    const int inner = (m_list->width() - 2) * 15;
    // A list 600 pixels wide has 598 * 15 = 8970 twips inside, which puts the date column's left
    // edge at 8970 - 3540 + 1515 + 15 = 6960.
    m_list->setDatePanel(inner - 3540 + 1515 + 15, inner, m_list->picScrollHeight());
}

void frmmain::closeEvent(QCloseEvent* event)
{
    // A disabled Heute button means that a fill holds the lock; the close is then ignored and the
    // window stays open.
    const bool refused = !m_cmdheute->isEnabled();
    // A running query stops either way.
    settings().bBeenden = true;
    writeLastButton();
    if (refused) {
        event->ignore();
        return;
    }
    // A load still in progress is told to abort before the other windows are closed.
    if (m_loader->loading())
        m_loader->Setabort();
    // Other visible top-level windows are closed along with this one; the window itself is left
    // out so that it does not re-enter this handler.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            w->close();
    QMainWindow::closeEvent(event);
}

} // namespace velmora::calendar::ui
