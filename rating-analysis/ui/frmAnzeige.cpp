/*
 * Builds and lays out the main window and carries out what the rating logic asks of it through the
 * AnzeigeView methods. Filter, page and check buttons call straight into m_logic, which answers
 * with rows, sums, texts and button states. Menu commands take a detour over a 100 ms timer and
 * launcher requests over the event loop, and both wait while m_logic.busy(). The constructor makes
 * and connects the widgets; Form_Load then builds the menus and fills the list. Positions are
 * computed by hand in layoutControls, which runs again when the window, its font or the button
 * size changes.
 */
#include "rating-analysis/ui/frmAnzeige.h"

#include "rating-analysis/core/ListRules.h"
#include "rating-analysis/core/OwnDownload.h"
#include "rating-analysis/core/RezumoSettings.h"
#include "rating-analysis/ui/Messages.h"
#include "rating-analysis/ui/RatingList.h"
#include "rating-analysis/ui/frmLade.h"

#include "common/data/UserData.h"
#include "common/errors/ErrorReporter.h"
#include "common/launcherlink/LauncherLink.h"
#include "common/links/OpenExternalLink.h"
#include "common/widgets/BusyFocus.h"
#include "common/widgets/CaptionFit.h"
#include "common/widgets/FormLook.h"
#include "common/widgets/MenuAdapter.h"
#include "common/widgets/StyledButtonSeam.h"
#include "common/widgets/WorkArea.h"
#include "common/widgets/frmAbout.h"
#include "platform/appdir/AppDir.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>

namespace velmora::rating::ui {

namespace {

constexpr const char* kModule = "frmAnzeige";

// Twips of the window's design, in pixels.
constexpr int tw(int twips)
{
    // 15 twips make one pixel at 96 dpi. The integer division drops the rest: tw(120) is 8,
    // tw(200) is 13 and tw(4675) is 311.
    return twips / 15;
}

// One entry of the menu table. A null parent puts it on the bar; otherwise parent is the key of
// the menu that holds it.
struct MenuItem
{
    const char* parent;
    const char* key;
    int kind; // 0 menu of the bar, 1 command, 3 separator
    const char* caption;
    bool ctrlB; // Ctrl+B
};
// Read from top to bottom, so a menu has to stand before its entries. Timer1_Timer compares
// against the same keys: a command added here needs a branch there, or its click does nothing.
const MenuItem kMenu[] = {
    {nullptr, "keyFile", 0, "&Einstellungen", false},
    {"keyFile", "keyuser", 1, "&Bewertungen andere User", false},
    {"keyFile", "", 3, "", false},
    {"keyFile", "keyabout", 1, "Info", false},
    {"keyFile", "keyhelp", 1, "Hilfe", false},
    {"keyFile", "", 3, "", false},
    {"keyFile", "keyexit", 1, "Beenden", true},
    {nullptr, "keyFile1", 0, "Aktionen", false},
    {"keyFile1", "keyDelete", 1, "Eigene Bewertungen in der Datenbank löschen", false},
    {"keyFile1", "", 3, "", false},
    {"keyFile1", "keyBewertungen", 1, "Bewertungen abgeben", false},
};

} // namespace

frmAnzeige::frmAnzeige(RatingStore& store, QWidget* parent)
    : QMainWindow(parent), m_store(store), m_logic(store, *this), m_link(new link::LauncherLink(QStringLiteral("txtQR"), this)),
      m_menu(new widgets::MenuAdapter(this)),
      m_timer1(new QTimer(this))
{
    setWindowTitle(QStringLiteral("Rezumo"));
    // Closing hides the window and leaves the object alive for its owner, so references to it stay
    // valid after close().
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* central = new QWidget(this);
    central->setAutoFillBackground(true);
    QPalette pal = central->palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    central->setPalette(pal);
    setCentralWidget(central);
    // The least outer size is 917 x 418 pixels (13755 / 15 and 6270 / 15). layoutControls asks for
    // more width when the buttons have grown.
    m_least = new widgets::OuterMinimum(this, QSize(tw(13755), tw(6270)));

    // One shot per start: SmartMenuXP1_Click starts it for a command, and Timer1_Timer starts it
    // again as long as a run is under way.
    m_timer1->setSingleShot(true);
    m_timer1->setInterval(100);
    connect(m_timer1, &QTimer::timeout, this, errors::guarded([this] { Timer1_Timer(); }));

    // Buttons are filed under their enum value, which is how layoutControls and the AnzeigeView
    // methods find them again. A new button also needs a place in layoutControls, as no layout
    // manager positions it.
    const auto makeButton = [&](Button b, const char* caption, std::function<void()> click) {
        QWidget* w = widgets::makeStyledButton(QString::fromUtf8(caption), {}, central);
        widgets::onStyledButtonClick(w, this, errors::guarded(std::move(click)));
        m_buttons.insert(int(b), w);
    };
    makeButton(Button::Positive, "Positive", [this] { m_logic.Command1_Click(); });
    makeButton(Button::Neutrale, "Neutrale", [this] { m_logic.Command2_Click(); });
    makeButton(Button::Negativ, "Negativ", [this] { m_logic.Command3_Click(); });
    makeButton(Button::Alle, "Alle", [this] { m_logic.cmdalleanzeigen_Click(); });
    makeButton(Button::Next, "-->", [this] { m_logic.cmdnext_Click(); });
    makeButton(Button::Prev, "<--", [this] { m_logic.cmdprev_Click(); });
    makeButton(Button::JetztPruefen, "Jetzt Prüfen", [this] { m_logic.Zuvaro1_Click(); });
    makeButton(Button::StandardUser, "Standard User", [this] { m_logic.cmdback_Click(); });
    // It shares its place with "Jetzt Prüfen", so one of the two has to be hidden at a time; the
    // window starts with the check button showing.
    m_buttons.value(int(Button::StandardUser))->hide();
    // Kept out of m_buttons, so setButtonEnabled and setButtonVisible cannot reach it. Code that
    // goes through all buttons has to name it separately.
    m_cmdClose = widgets::makeStyledButton(QStringLiteral("Schließen"), {}, central);
    // The designed 100 x 25, wider where a caption needs it in the desktop's
    // font; one size for all, as designed.
    QList<QWidget*> all = m_buttons.values();
    all.append(m_cmdClose);
    widgets::fitToCaptions(all, QSize(100, 25));
    // They grow for their captions once polished, after the first layout.
    m_cmdClose->installEventFilter(this);
    widgets::onStyledButtonClick(m_cmdClose, this, errors::guarded([this] { close(); }));

    m_lbluser = new QLabel(central);
    QFont userFont(QStringLiteral("Liberation Sans"), 10);
    userFont.setBold(true);
    m_lbluser->setFont(userFont);
    m_lbluser->setAlignment(Qt::AlignCenter);

    m_list = new RatingList(central);
    // The address pattern is taken from the settings at the moment of the click, not when the
    // window is built.
    connect(m_list, &RatingList::openItem, this, errors::guarded([this](const QString& item) {
                OpenLink(itemAddress(settings().sArtikelURL, item), true);
            }));

    m_frame1 = new QWidget(central);
    // The totals and the percentage have the room of their design font.
    const QFont design = widgets::arial(8.25);
    // Index k stands for kind k + 1, as in sum(). Each pair takes 100 pixels: for k = 1 the icon
    // is at 100 and its number runs from 120 to 190, so three pairs fill the frame's 300.
    for (int k = 0; k < 3; ++k) {
        m_sumIcons[k] = new QLabel(m_frame1);
        m_sumIcons[k]->setPixmap(kindIcon(k + 1));
        m_sumIcons[k]->setGeometry(k * 100, 6, 16, 16);
        m_sums[k] = new QLabel(QStringLiteral("0"), m_frame1);
        m_sums[k]->setGeometry(k * 100 + 20, 4, 70, 20);
        m_sums[k]->setFont(design);
    }
    m_frame1->resize(300, 28);
    m_lblProzente = new QLabel(central);
    m_lblProzente->setFont(design);

    m_lblinfo = new QLabel(QStringLiteral("keine Bewertungen vorhanden"), this);
    m_progress = new QProgressBar(this);
    m_progress->setMaximumWidth(250);
    m_progress->setTextVisible(false);
    m_progress->hide();
    // The stretch gives the text the room that is left, while the permanent bar stays at the right
    // end.
    statusBar()->addWidget(m_lblinfo, 1);
    statusBar()->addPermanentWidget(m_progress);

    // The announcement goes out each time the link comes up, so it is repeated after a reconnect.
    // Losing the link needs no action here.
    connect(m_link, &link::LauncherLink::linkedChanged, this, [this](bool linked) {
        if (linked)
            m_link->execute(QStringLiteral("QR"));
    });
    connect(m_link, &link::LauncherLink::itemChanged, this,
            errors::guarded([this](const QString& value, bool atLink) {
                // What the item holds when the link stands is left from before, no request.
                if (!atLink)
                    Label1_Change(value);
            }));
    // A run begins before it disables buttons and ends once it has enabled them.
    m_busyFocus = new widgets::BusyFocus(this);
    connect(&m_logic, &AnzeigeLogic::busyChanged, this, [this](bool busy) {
        if (busy)
            m_busyFocus->begin();
        else
            m_busyFocus->end();
        // Posted rather than called, so the code that has just ended its run can return before the
        // kept request starts another one.
        if (!busy && !m_logic.keptRequest().isEmpty())
            QTimer::singleShot(0, this, errors::guarded([this] { carryOutKept(); }));
    });
    connect(m_menu, &widgets::MenuAdapter::Click, this,
            [this](int id) { SmartMenuXP1_Click(m_menu->keyOf(id)); });
}

frmAnzeige::~frmAnzeige() = default;

// Prepares the window's content. The menus have to exist before their entries can be enabled or
// disabled, and the standard user has to be set before the first page is asked for.
void frmAnzeige::Form_Load()
{
    VELMORA_PROC(kModule, "Private Sub Form_Load()");
    m_logic.setStandardUser(settings().sStandardUser);
    m_list->clearList();
    m_logic.state().lAnzahl = data::read_Anzahl(m_store.db(), settings().sStandardUser);
    pbuildmenus();
    if (m_logic.state().lAnzahl > 0) {
        m_logic.cmdalleanzeigen_Click();
        yield();
    } else {
        // With no stored ratings there is nothing to filter or page through. Everything is
        // switched off first; then the check, which can fetch ratings, and the settings menu are
        // switched on again.
        m_logic.enableAll(false);
        setButtonEnabled(Button::JetztPruefen, true);
        setMenuEnabled(QStringLiteral("keyFile"), true);
    }
    // Set last, so this text stands whatever the steps above have put into the label.
    m_lbluser->setText(QStringLiteral("Standard-User: ") + settings().sStandardUser);
}

void frmAnzeige::pbuildmenus()
{
    for (const MenuItem& item : kMenu) {
        // A failing item leaves the others in place.
        try {
            // Keys are plain ASCII, but captions hold umlauts and need fromUtf8. An empty parent
            // stands for the bar, and 66 is the code of the letter B for the Ctrl+B shortcut.
            m_menu->add(item.parent ? QString::fromLatin1(item.parent) : QString(),
                        QString::fromLatin1(item.key), item.kind, QString::fromUtf8(item.caption),
                        QIcon(), item.ctrlB ? widgets::MenuAdapter::CtrlMask : 0,
                        item.ctrlB ? 66 : 0);
        } catch (...) {
        }
    }
    m_menu->attachTo(this);
}

void frmAnzeige::SmartMenuXP1_Click(const QString& key)
{
    // There is room for one command. A second click before the timer fires replaces the key and
    // starts the 100 ms anew, so the last one clicked is the one that runs.
    m_sMenuKey = key;
    m_timer1->start();
}

void frmAnzeige::Timer1_Timer()
{
    VELMORA_PROC(kModule, "Private Sub Timer1_Timer()");
    // A command clicked just before a run began waits for its end: it could
    // delete the rows the run stores or start a download of its own.
    if (m_logic.busy()) {
        // The key stays in m_sMenuKey and the question is asked again every 100 ms until the run
        // is over.
        m_timer1->start();
        return;
    }
    m_timer1->stop();
    // Taken and cleared before the command runs: the dialogs below have event loops of their own,
    // and clearing afterwards could wipe out a key that was stored meanwhile.
    const QString key = m_sMenuKey;
    m_sMenuKey.clear();
    if (key == QLatin1String("keyabout")) {
        widgets::frmAbout about(this, windowIcon(), QStringLiteral("Rezumo"));
        about.exec();
    } else if (key == QLatin1String("keyhelp")) {
        OpenLink(appdir::programDir() + QStringLiteral("/Help/hilfe.htm"), false);
    } else if (key == QLatin1String("keyBewertungen")) {
        OpenLink(settings().sBewertungenURL, false);
    } else if (key == QLatin1String("keyDelete")) {
        if (showMessage(this, Box::CriticalYesNo,
                        QStringLiteral("Sind Sie sicher das die eigenen Bewertungen in der "
                                       "Datenbank gelöscht werden sollen?"),
                        QStringLiteral("Eigene Bewertungen löschen"))) {
            m_store.delete_Eigene_Bewertungen(settings().sStandardUser);
            // Reads the list again from the store, so the deleted rows do not stay on the screen.
            m_logic.cmdalleanzeigen_Click();
        }
    } else if (key == QLatin1String("keyexit")) {
        close();
    } else if (key == QLatin1String("keyuser")) {
        // The empty name tells the callback that no member was given; carryOut passes the
        // launcher's member name through the same callback.
        if (m_showUser)
            m_showUser(QString());
    }
}

void frmAnzeige::makeconnection(int timeoutMs)
{
    m_link->connectToLauncher(timeoutMs);
}

void frmAnzeige::Label1_Change(const QString& text)
{
    VELMORA_PROC(kModule, "Private Sub Label1_Change()");
    // These values are states of the item and not requests. Anything else is passed on, and
    // carryOut takes what is not "Open" for a member's name.
    if (text == QLatin1String("nochda") || text.isEmpty() || text == QLatin1String("nix"))
        return;
    // Run from the event loop, not inside the link's own read.
    QTimer::singleShot(0, this, errors::guarded([this, text] { carryOut(text); }));
}

void frmAnzeige::carryOut(const QString& request)
{
    // During a run the request waits for its end: a refresh would delete the
    // rows a search is storing, a check would empty the lines being stored.
    if (m_logic.busy()) {
        m_logic.keepRequest(request);
        return;
    }
    update();
    if (request == QLatin1String("Open")) {
        m_logic.Zuvaro1_Click();
        return;
    }
    // A dialog opened over a minimised window could stay out of sight, so the window is restored
    // first.
    if (isMinimized())
        showNormal();
    if (m_showUser)
        m_showUser(request);
}

void frmAnzeige::carryOutKept()
{
    // Taken out before carryOut runs, because a new run may have begun since this call was posted;
    // carryOut then keeps the request once more. An empty result means there is nothing left to
    // do.
    const QString request = m_logic.takeKeptRequest();
    if (!request.isEmpty())
        carryOut(request);
}

void frmAnzeige::OpenLink(const QString& address, bool /*OpenNew*/)
{
    VELMORA_PROC("modGlobal",
                 "Public Sub OpenLink(WebSiteStr As String, Optional OpenNew As Boolean = True)");
    // With the setting on and the link standing, the launcher gets the address and no result is
    // awaited. In the other cases the system's browser is tried, and a failure there is shown to
    // the user.
    if (settings().bSurfano && m_link->isLinked()) {
        m_link->execute(QStringLiteral("QLQS:") + address);
        return;
    }
    if (!links::openExternalLink(address))
        showMessage(this, Box::Exclamation,
                    QStringLiteral("Der StandardBrowser kann nicht geöffnet werden"),
                    QStringLiteral("Browser nicht gefunden..."));
}

void frmAnzeige::closeEvent(QCloseEvent* event)
{
    // The farewell runs once. The flag is set first and never reset, so a close that arrives while
    // the steps below are running goes straight to the base class.
    if (!m_closing) {
        m_closing = true;
        // The launcher has to hear of the close while the link still stands, hence the waiting
        // call before the disconnect.
        if (m_link->isLinked())
            m_link->executeAndWait(QStringLiteral("QR-Close"));
        m_link->disconnectFromLauncher();
        // Other windows are closed along with this one, so that none is left without its main
        // window. Hidden ones are passed over.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != this && w->isVisible())
                w->close();
    }
    QMainWindow::closeEvent(event);
}

void frmAnzeige::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    layoutControls();
}

bool frmAnzeige::eventFilter(QObject* watched, QEvent* event)
{
    // The close button's size is the measure for all buttons. layoutControls moves this button but
    // does not resize it, so the call cannot trigger itself through this filter.
    if (watched == m_cmdClose && event->type() == QEvent::Resize)
        layoutControls();
    return QMainWindow::eventFilter(watched, event);
}

void frmAnzeige::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The buttons have taken the size their captions need in the new font.
    if (event->type() == QEvent::FontChange)
        layoutControls();
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        for (QWidget* w : m_buttons)
            w->update();
        m_cmdClose->update();
    }
}

// Places everything from the form's present size and the shared button size. The qMax calls keep
// widths and heights positive while the window is still tiny.
void frmAnzeige::layoutControls()
{
    const QWidget* c = m_least->form();
    const int w = c->width();
    const int h = c->height();
    // All buttons share one size: 100 x 25 unless their captions need more.
    const int bw = m_cmdClose->width();
    const int bh = m_cmdClose->height();
    // Buttons grown for their captions keep the filters clear of "Jetzt Prüfen":
    // the least width grows with them.
    const int least = tw(120) + 4 * (bw + 8) + 2 * bw + 12 + std::max(0, width() - w);
    m_least->setContentLeast(QSize(least, 0));
    m_lbluser->setGeometry(tw(120), 6, qMax(100, w - tw(120) - 240), 20);
    int x = tw(120);
    for (Button b : {Button::Positive, Button::Neutrale, Button::Negativ, Button::Alle}) {
        m_buttons.value(int(b))->move(x, 32);
        x += bw + 8;
    }
    m_cmdClose->move(w - bw - 3, 32);
    m_buttons.value(int(Button::JetztPruefen))->move(m_cmdClose->x() - bw - 9, 32);
    // The same place as "Jetzt Prüfen": whoever shows one of them has to hide the other.
    m_buttons.value(int(Button::StandardUser))->move(m_cmdClose->x() - bw - 9, 32);
    const int listTop = 32 + bh + 7;
    // The 23 are the gap of 8 above the page buttons and 15 below them. With h = 400 and bh = 25
    // the list starts at 64 and is 288 high, and the page buttons stand from 360 to 385.
    m_list->setGeometry(tw(120), listTop, qMax(100, w - tw(200)), qMax(60, h - listTop - bh - 23));
    const int nextTop = m_list->y() + m_list->height() + 8;
    m_buttons.value(int(Button::Prev))->move(tw(120), nextTop);
    m_buttons.value(int(Button::Next))->move(tw(120) + bw + 8, nextTop);
    m_frame1->move(w - tw(4675), nextTop - 2);
    const int infoLeft = tw(120) + 2 * (bw + 8) + 14;
    // The percentage fills the space between the page buttons and the sums. With bw = 100 and w =
    // 900 it starts at 238 and is 900 - 311 - 2 - 238 = 349 wide.
    m_lblProzente->setGeometry(infoLeft, nextTop + 4, qMax(50, w - tw(4675) - 2 - infoLeft), 20);
}

// ---- AnzeigeView ----

void frmAnzeige::setButtonEnabled(Button b, bool on)
{
    // value() gives null for a button that was not made, and the call then has no effect.
    if (QWidget* w = m_buttons.value(int(b)))
        w->setEnabled(on);
}

void frmAnzeige::setButtonVisible(Button b, bool on)
{
    if (QWidget* w = m_buttons.value(int(b)))
        w->setVisible(on);
}

void frmAnzeige::setMenuEnabled(const QString& key, bool on)
{
    m_menu->setEnabled(key, on);
}

void frmAnzeige::setBusy(bool hourglass)
{
    if (hourglass)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void frmAnzeige::setInfo(const QString& text)
{
    m_lblinfo->setText(text);
}

void frmAnzeige::setUserText(const QString& text)
{
    m_lbluser->setText(text);
}

void frmAnzeige::setPercentText(const QString& text)
{
    m_lblProzente->setText(text);
}

void frmAnzeige::setSums(const QString& pos, const QString& neu, const QString& neg)
{
    m_sums[0]->setText(pos);
    m_sums[1]->setText(neu);
    m_sums[2]->setText(neg);
}

void frmAnzeige::showProgress(bool shown)
{
    m_progress->setVisible(shown);
}

void frmAnzeige::setProgressMax(int max)
{
    // A Qt progress bar with the range 0 to 0 shows an endless busy animation, so an empty job
    // gets a maximum of 1.
    m_progress->setMaximum(qMax(1, max));
}

void frmAnzeige::setProgressValue(int value)
{
    // Qt ignores a value beyond the maximum and the bar would stand still; cut to the maximum, it
    // shows as full. Set the maximum before the values.
    m_progress->setValue(qMin(value, m_progress->maximum()));
}

void frmAnzeige::clearList()
{
    m_list->clearList();
}

void frmAnzeige::addRow(long kind, const RatingRow& row)
{
    m_list->addRow(kind, row.comment, row.role, row.date, row.member, row.item);
}

void frmAnzeige::yield()
{
    // Lets repaints and timers through in the middle of a run, while clicks and keys stay queued.
    // Since timers do fire here, Timer1_Timer and carryOut have to ask for busy() themselves.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmAnzeige::message(MessageIcon icon, const QString& text)
{
    showMessage(this, icon == MessageIcon::Critical ? Box::Critical : Box::Information, text);
}

LadeView* frmAnzeige::makeLadeDialog()
{
    // The caller gives the dialog back through dropLadeDialog; should that not happen, the window
    // deletes it as its parent.
    return new frmLade(QStringLiteral("Einlesevorgang"), this);
}

void frmAnzeige::execLadeDialog(LadeView* dialog, OwnDownload& download)
{
    // Valid because makeLadeDialog is where these dialogs come from. A LadeView of another class
    // must not be passed in.
    auto* d = static_cast<frmLade*>(dialog);
    d->setAbort([&download] { download.cmdabort_Click(); });
    d->run();
    // The callback refers to the caller's download, which may be gone before the dialog is.
    // Without a callback the button simply closes the dialog.
    d->setAbort({});
}

void frmAnzeige::dropLadeDialog(LadeView* dialog)
{
    delete static_cast<frmLade*>(dialog);
}

} // namespace velmora::rating::ui
