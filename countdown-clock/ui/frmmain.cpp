/*
 * Runs the main window: a clock, a reminder panel, the auction list and a status strip.
 * refreshListe reads the auctions from the table into m_colAuktionen and fills the list in the
 * same order; marking a row calls FillInfo, which loads the panel state, and syncPanel copies that
 * state to the controls. Timers move the clock, colour ended rows and carry out menu clicks.
 * Form_Load has to succeed before the window is shown, since it opens the database and starts the
 * timers. Dialogs and message boxes are reached through the replaceable functions in desktop().
 */
#include "countdown-clock/ui/frmmain.h"
#include "countdown-clock/ui/AnalogClock.h"

#include "countdown-clock/core/ReminderTimes.h"
#include "countdown-clock/core/TikoraSettings.h"
#include "countdown-clock/core/frmquellin.h"

#include "common/db/modData.h"
#include "common/errors/ErrorReporter.h"
#include "common/launcherlink/LauncherLink.h"
#include "common/links/OpenExternalLink.h"
#include "common/suite/IniValues.h"
#include "common/widgets/FormLook.h"
#include "common/widgets/MenuAdapter.h"
#include "common/widgets/StyledButtonSeam.h"
#include "common/widgets/WorkArea.h"
#include "common/widgets/chbox.h"
#include "controls/countdown-list/CountdownList.h"
#include "platform/Clock.h"
#include "platform/appdir/AppDir.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

namespace velmora::tikora::ui {

namespace {

// Rounds to the nearest pixel for values from zero up: 22 twips give 29 / 15 = 1, 23 give 30 / 15
// = 2.
int px(int twips)
{
    return (twips + 7) / 15;
}

// Position and size are rounded separately, so a right edge can differ by a pixel from the rounded
// sum: l = 8 and w = 8 end at 2, while px(16) is 1.
QRect twipsRect(int l, int t, int w, int h)
{
    return QRect(px(l), px(t), px(w), px(h));
}

const QColor kPanel(255, 255, 192); // &H00C0FFFF&

// The box belongs to its parent. Without autoFillBackground a plain child widget would let the
// parent's background show through instead of the colour.
QWidget* colouredBox(QWidget* parent, const char* name, const QColor& back)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, back);
    w->setPalette(p);
    return w;
}

QLabel* label(QWidget* parent, const QString& text, QRect place, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    QFont f(QStringLiteral("Liberation Sans"));
    // A pixel size, unlike a point size, does not grow with the screen's resolution, so the text
    // keeps fitting the fixed rectangles.
    f.setPixelSize(11);
    f.setBold(bold);
    l->setFont(f);
    l->setGeometry(place);
    return l;
}

// The one source of time here: the clock hands, the remaining time and the check for ended rows
// all use it.
QDateTime now()
{
    return Clock::instance().now();
}

} // namespace

// Builds the box without running it; the caller owns it and calls exec(). Enter answers yes.
// Escape counts as no, because No is the only button with a rejecting role.
std::unique_ptr<QMessageBox> criticalQuestion(QWidget* parent, const QString& text)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, QStringLiteral("Tikora"), text,
                                             QMessageBox::Yes | QMessageBox::No, parent);
    // The user's answers are German like the question.
    box->button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
    box->button(QMessageBox::No)->setText(QStringLiteral("&Nein"));
    box->setDefaultButton(QMessageBox::Yes);
    return box;
}

// One set of functions for the whole program, returned by reference so that Main() can fill in the
// three dialogs left null here. The initialisers go by position and must follow the order of the
// struct's members.
Desktop& desktop()
{
    static Desktop d{
        [](QWidget* w, const QString& text) {
            QMessageBox::critical(w, QStringLiteral("Tikora"), text);
        },
        [](QWidget* w, const QString& text) {
            const std::unique_ptr<QMessageBox> box = criticalQuestion(w, text);
            return box->exec() == QMessageBox::Yes;
        },
        [](QWidget* w, const QString& text, const QString& title) {
            QMessageBox::warning(w, title, text);
        },
        [](const QString& address) { return links::openExternalLink(address); },
        nullptr,
        nullptr,
        nullptr};
    return d;
}

frmmain::frmmain(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmmain"));
    setWindowTitle(QStringLiteral("Tikora"));
    // The window is still hidden, so Qt holds the resize event back until it is shown; Form_Resize
    // uses child widgets that do not exist yet at this point.
    resize(px(12045), px(5295));

    m_menu = new widgets::MenuAdapter(this);
    m_pop = new widgets::MenuAdapter(this);
    m_link = new link::LauncherLink(QStringLiteral("txtQT"), this);

    buildClockPanel();
    buildReminderPanel();

    m_list = new controls::CountdownList(controls::CountdownListVariant::countdownClock(), this);
    // The list knows nothing of the panel or the window and reaches them through these hooks.
    controls::CountdownList::Hooks h;
    h.fillInfo = [this](int row) { FillInfo(row); };
    h.resize = [this] { Form_Resize(); };
    // Flag and button change together. With the button alone, the next syncPanel would copy the
    // old flag back over it.
    h.enableApply = [this] {
        m_panel.cmdsaveEnabled = true;
        m_cmdsave->setEnabled(true);
    };
    h.disableApply = [this] {
        m_panel.cmdsaveEnabled = false;
        m_cmdsave->setEnabled(false);
    };
    h.openItem = [this](const QString& tag) {
        // Works on a copy, so the template in the settings keeps its placeholder for the next
        // item. Every occurrence of the placeholder is replaced by the row's tag.
        QString url = settings().sArtikelURL;
        url.replace(QStringLiteral("[#Artikel#]"), tag, Qt::CaseSensitive);
        OpenLink(url, true);
    };
    h.popup = [this](int row, QPoint at) { popupAt(row, at); };
    m_list->setHooks(h);

    m_picture5 = colouredBox(this, "Picture5", palette().color(QPalette::Window));
    m_prb = new QProgressBar(m_picture5);
    m_prb->setObjectName(QStringLiteral("prbStatus"));
    m_prb->setTextVisible(false);
    m_prb->setRange(0, 100);
    m_prb->hide();
    m_labWebStatus = label(m_picture5, QString(), QRect(4, 0, 300, px(255)));
    m_labWebStatus->setObjectName(QStringLiteral("labWebStatus"));

    // Only connected here; Form_Load starts it once the database is open, as it does m_tmrgetred.
    m_timer1.setInterval(100);
    connect(&m_timer1, &QTimer::timeout, this, [this] { errors::guard([this] { Timer1_Timer(); }); });
    m_tmrgetred.setInterval(1000);
    connect(&m_tmrgetred, &QTimer::timeout, this, [this] { colorEndedRows(); });
    // A menu click is noted in SmartMenuXP1_Click and carried out from this timer, after the click
    // handler has returned. The popup menu works the same way with its own pair.
    connect(&m_menuClick.timer(), &QTimer::timeout, this,
            errors::guarded([this] { tmrMenue_Timer(); }));
    connect(&m_popupClick.timer(), &QTimer::timeout, this,
            errors::guarded([this] { tmPopup_Timer(); }));
    connect(m_menu, &widgets::MenuAdapter::Click, this,
            errors::guarded([this](int id) { SmartMenuXP1_Click(id); }));
    connect(m_pop, &widgets::MenuAdapter::Click, this,
            errors::guarded([this](int id) { smartpopmdi_Click(id); }));

    // The panel reaches the marked row, its record and the table through these hooks and holds no
    // pointer to the window.
    ReminderPanel::Hooks ph;
    ph.iMarkiert = [this] { return m_list->iMarkiert(); };
    ph.record = [this](int row) { return recordOfRow(row); };
    ph.save = [this](const QString& nr, bool popup, bool f1, bool f2, bool f3, const QString& d1,
                     const QString& d2, const QString& d3) {
        m_table.save_bTikora_Auktion_change(nr, popup, f1, f2, f3, d1, d2, d3);
    };
    ph.refreshListe = [this] { refreshListe(); };
    ph.critical = [this](const QString& text) { desktop().critical(this, text); };
    m_panel.setHooks(ph);
    // Set last; until then m_least is null and Form_Resize falls back to the window's own size.
    m_least = new widgets::OuterMinimum(this, QSize(px(11970), px(5805)));
}

frmmain::~frmmain() = default;

void frmmain::buildClockPanel()
{
    m_picture2 = colouredBox(this, "Picture2", kPanel);
    m_picture2->setGeometry(twipsRect(60, 420, 1695, 2355));
    m_clock = new AnalogClock(m_picture2);
    m_clock->move(px(60), px(120));
    auto* title = label(m_picture2, QStringLiteral("Restzeit:"), twipsRect(375, 1680, 945, 255), true);
    title->setAlignment(Qt::AlignCenter);
    m_lblendet = label(m_picture2, QString(), QRect(0, px(1980), px(1695), px(255)), true);
    m_lblendet->setObjectName(QStringLiteral("lblendet"));
    m_lblendet->setAlignment(Qt::AlignCenter);
}

void frmmain::buildReminderPanel()
{
    m_picture3 = colouredBox(this, "Picture3", kPanel);
    m_picture3->setGeometry(twipsRect(1800, 420, 10185, 2355));
    QWidget* p = m_picture3;
    label(p, QStringLiteral("Erinnerungsoptionen für diese Auktion"), QRect(8, 4, 300, 16), true);
    label(p, QStringLiteral("Artikelnummer:"), QRect(8, 24, 120, 16));
    m_lblArtikelnr = label(p, QString(), QRect(130, 24, 200, 16), true);
    m_lblArtikelnr->setObjectName(QStringLiteral("lblArtikelnr"));
    label(p, QStringLiteral("Artikelbezeichnung:"), QRect(8, 42, 120, 16));
    m_lblBezeichnung = label(p, QString(), QRect(130, 42, 520, 16), true);
    m_lblBezeichnung->setObjectName(QStringLiteral("lblBezeichnung"));
    const char* captions[3] = {"1. Erinnerung ab:", "2. Erinnerung ab:", "3. Erinnerung ab:"};
    // Rows start at y = 64, 88 and 112. The check boxes at 90 and 114 stand beside the second and
    // third, so the first reminder has none.
    for (int i = 0; i < 3; ++i) {
        const int y = 64 + 24 * i;
        label(p, QString::fromUtf8(captions[i]), QRect(8, y + 2, 120, 16));
        m_combo[i] = new QComboBox(p);
        m_combo[i]->setObjectName(QStringLiteral("Combo%1").arg(i + 1));
        m_combo[i]->setGeometry(130, y, 80, 21);
        // The lists' font as in the settings dialog, not the desktop's, which
        // may not fit their fixed size.
        m_combo[i]->setFont(widgets::arial(8.25));
        const int n = i + 1;
        // activated reports the user's choice only, so the index set by syncPanel does not come
        // back here as a choice.
        connect(m_combo[i], &QComboBox::activated, this, errors::guarded([this, n](int index) {
                    m_panel.chooseCombo(n, index);
                    syncPanel();
                }));
        m_lblErinnerung[i] = label(p, QString(), QRect(330, y + 2, 130, 16));
        m_lblErinnerung[i]->setObjectName(QStringLiteral("lblerinnerung%1").arg(n));
    }
    m_chb2 = new widgets::chbox(p);
    m_chb3 = new widgets::chbox(p);
    m_chbPopup = new widgets::chbox(p);
    m_chb2->setObjectName(QStringLiteral("chb2"));
    m_chb3->setObjectName(QStringLiteral("chb3"));
    m_chbPopup->setObjectName(QStringLiteral("chbPopup"));
    m_chb2->setGeometry(220, 90, 100, 17);
    m_chb3->setGeometry(220, 114, 100, 17);
    m_chbPopup->setGeometry(8, 138, 180, 17);
    m_chbPopup->setCaption(QStringLiteral("Popup-Fenster anzeigen"));
    // The box has toggled itself already; the group's state toggles with it.
    connect(m_chb2, &widgets::chbox::Change, this, errors::guarded([this] {
                m_panel.clickChb2();
                syncPanel();
            }));
    connect(m_chb3, &widgets::chbox::Change, this, errors::guarded([this] {
                m_panel.clickChb3();
                syncPanel();
            }));
    connect(m_chbPopup, &widgets::chbox::Change, this, [this] {
        m_panel.clickChbPopup();
        syncPanel();
    });
    m_cmdsave = widgets::makeStyledButton(QStringLiteral("Übernehmen"), widgets::ButtonLook{}, p);
    m_cmdsave->setObjectName(QStringLiteral("cmdsave"));
    // The form's "MS Sans Serif": the caption fits the button.
    m_cmdsave->setFont(widgets::arial(8.25));
    m_cmdsave->setGeometry(480, 124, 81, 25);
    // The handler reads the panel state, not the controls. That is why every control passes its
    // change to m_panel at once.
    widgets::onStyledButtonClick(m_cmdsave, this, [this] {
        errors::guard([this] {
            m_panel.cmdsave_Click();
            syncPanel();
        });
    });
}

// Any number other than 2 or 3 gives the pop-up box.
widgets::chbox* frmmain::chb(int n) const
{
    return n == 2 ? m_chb2 : n == 3 ? m_chb3 : m_chbPopup;
}

// Copies one way, from m_panel to the controls. Code that changes a control directly has to change
// m_panel as well, or the next call undoes it.
void frmmain::syncPanel()
{
    for (int i = 0; i < 3; ++i) {
        QComboBox* c = m_combo[i];
        const QSignalBlocker block(c);
        // Adds the missing entries only, so repeated calls do not lengthen the list.
        while (c->count() < m_panel.combo[i].count) {
            static const char* entries[5] = {"60 Min.", "30 Min.", "15 Min.", "10 Min.", " 5 Min."};
            c->addItem(QString::fromLatin1(entries[c->count() % 5]));
        }
        // Set on every call, -1 included, which leaves the box empty. These combos are not
        // editable, so there is no typed text to lose.
        c->setCurrentIndex(m_panel.combo[i].index);
        c->setEnabled(m_panel.combo[i].enabled);
        QFont f = m_lblErinnerung[i]->font();
        f.setStrikeOut(m_panel.lblerinnerung[i].struck);
        m_lblErinnerung[i]->setFont(f);
        m_lblErinnerung[i]->setText(m_panel.lblerinnerung[i].text);
    }
    const std::pair<widgets::chbox*, const PanelCheck*> boxes[3] = {
        {m_chb2, &m_panel.chb2}, {m_chb3, &m_panel.chb3}, {m_chbPopup, &m_panel.chbPopup}};
    for (const auto& [box, state] : boxes) {
        box->setValue(state->value);
        // The pop-up box keeps the caption given in buildReminderPanel.
        if (box != m_chbPopup)
            box->setCaption(state->caption);
        box->setEnabled(state->enabled);
    }
    m_lblendet->setText(m_panel.lblendet);
    m_lblArtikelnr->setText(m_panel.lblArtikelnr);
    m_lblBezeichnung->setText(m_panel.lblBezeichnung);
    m_cmdsave->setEnabled(m_panel.cmdsaveEnabled);
}

// Returns false if the database cannot be opened, before any timer starts or the table is read;
// Main() then ends the program. The list is set up before refreshListe fills it, and the combos
// get their state before the first syncPanel.
bool frmmain::Form_Load()
{
    VELMORA_PROC("frmmain", "Private Sub Form_Load()");
    m_clock->init_Uhr();
    m_list->subInitListe();
    pBuildMenus();
    if (!db::InitDB())
        return false;
    m_panel.initCombos();
    syncPanel();
    refreshListe();
    makeconnection();
    m_timer1.start();
    m_tmrgetred.start();
    m_menuClick.timer().start();
    Form_Resize();
    return true;
}

// List rows start at 2, so row 2 is entry 0. With three auctions rows 2 to 4 are valid; 0, 1 and 5
// give nullopt. This holds only while the list and m_colAuktionen have the same order, which
// refreshListe sees to.
std::optional<PanelRecord> frmmain::recordOfRow(int row) const
{
    const int i = row - 2;
    if (i < 0 || i >= m_colAuktionen.size())
        return std::nullopt;
    auto& a = *m_colAuktionen[i];
    PanelRecord r;
    r.sArtikelnummer = a.sArtikelnummer();
    r.sBezeichnung = a.sBezeichnung();
    r.dEndet = a.dEndet();
    r.dErinnerung1 = a.dErinnerung1();
    r.dErinnerung2 = a.dErinnerung2();
    r.dErinnerung3 = a.dErinnerung3();
    r.bFlagE2 = a.bFlagE2();
    r.bFlagE3 = a.bFlagE3();
    r.bpopup = a.bpopup();
    r.bEbaycancel = a.bEbaycancel();
    return r;
}

// Called by the list for a marked row, and by Timer1_Timer when the marked auction ends.
void frmmain::FillInfo(int ID)
{
    m_panel.FillInfo(ID);
    syncPanel();
}

void frmmain::refreshListe()
{
    VELMORA_PROC("frmmain", "Public Sub refreshListe()");
    // Replaced together with the list's rows, because recordOfRow finds an auction by its row
    // number alone.
    m_colAuktionen = m_table.read_AuktionenTikora();
    m_list->subClearListe();
    for (const auto& a : m_colAuktionen)
        m_list->subAddListe({a->sArtikelnummer(), a->sBezeichnung(), a->dEndet(), a->bEbaycancel()});
    if (m_colAuktionen.isEmpty())
        return;
    m_list->setbListeNeu(true);
    const int marked = m_list->iMarkiert();
    // The mark lies past the end, say on row 5 when lZeilen() is now 4: it is reset and the first
    // auction is marked.
    if (marked > m_list->lZeilen()) {
        m_list->setiMarkiert(0);
        // The mark stays only if its row still holds the auction shown in the panel. If another
        // auction has moved into that row, the first one is marked instead.
        m_list->labClick_Click(2);
    } else if (marked >= 2 &&
               m_list->row(marked).art.caption.trimmed() == m_panel.lblArtikelnr) {
        m_list->labClick_Click(marked);
    } else {
        m_list->labClick_Click(2);
    }
}

void frmmain::colorEndedRows()
{
    // Read once, so that all rows are compared with the same moment.
    const QDateTime t = now();
    const data::ClockList rows = m_colAuktionen; // a refresh meanwhile does not disturb the pass
    long r = 2;
    for (const auto& a : rows) {
        // The guard covers a single row, so an error in one does not keep the later ones from
        // being coloured.
        if (a->dEndet() <= t)
            errors::guard([&] { m_list->makecolor(r, 255); });
        // Counts every auction, ended or not, to stay in step with the list's rows.
        ++r;
    }
}

void frmmain::Timer1_Timer()
{
    // Stopped for the length of the tick, so ticks cannot overlap if the work takes longer or
    // opens a box. Every path has to reach the start() at the end; an early return would leave the
    // clock standing.
    m_timer1.stop();
    const QDateTime t = now();
    m_clock->setTime(t.time());
    m_clock->setToolTip(suite::generalDate(t));
    const int marked = m_list->iMarkiert();
    // 0 means that no row is marked.
    if (marked != 0) {
        if (!m_panel.ended()) {
            if (auto r = recordOfRow(marked)) {
                m_panel.lblendet = funRestzeit(r->dEndet, r->bEbaycancel, t);
                // Only the remaining time is written here; a full syncPanel on each tick would
                // rewrite all the controls up to ten times a second.
                m_lblendet->setText(m_panel.lblendet);
                // Asked again after the new text is set, so this branch runs on the tick when the
                // auction ends. From the next tick on, the outer check leads to the other branch.
                if (m_panel.ended()) {
                    m_list->makecolor(marked, 255);
                    FillInfo(marked);
                }
            }
        } else {
            // Repeated on each tick, so the button goes off again if the list's enableApply hook
            // has switched it on for an ended auction.
            m_panel.cmdsaveEnabled = false;
            m_cmdsave->setEnabled(false);
        }
    }
    m_timer1.start();
}

void frmmain::subdeleteAuktion()
{
    VELMORA_PROC("frmmain", "Public Sub subdeleteAuktion()");
    // lZeilen() is 1 for an empty list, because the auctions start at row 2.
    if (m_list->lZeilen() == 1) {
        desktop().critical(this, QStringLiteral("Es sind keine Auktionen in der Liste vorhanden!"));
        return;
    }
    if (!desktop().askYesNo(
            this, QStringLiteral("Sind Sie sicher das die Auktion aus der Tikora entfernt werden soll?")))
        return;
    VELMORA_LINE;
    // The row's tag carries the item number under which the table finds the auction.
    m_table.save_bTikora_Auktion(m_list->row(m_list->iMarkiert()).tag);
    refreshListe();
}

void frmmain::subdeleteall()
{
    VELMORA_PROC("frmmain", "Public Sub subdeleteall()");
    if (m_list->lZeilen() == 1) {
        desktop().critical(this, QStringLiteral("Es sind keine Auktionen in der Liste vorhanden!"));
        return;
    }
    if (!desktop().askYesNo(this, QStringLiteral("Sind Sie sicher das die beendeten Auktionen aus "
                                                 "der Tikora entfernt werden sollen?")))
        return;
    // Loops over a copy, so replacing m_colAuktionen meanwhile cannot disturb it. The list is read
    // again once, after the last auction, not for each one.
    for (const auto& a : data::ClockList(m_colAuktionen)) {
        VELMORA_LINE;
        if (a->bBeendet())
            m_table.save_bTikora_Auktion(a->sArtikelnummer());
    }
    refreshListe();
}

// The first argument is the parent's key, empty for a top-level title, and the second the entry's
// own. An item's key must match a branch in runCommand, or for m_pop one in tmPopup_Timer; an
// unmatched key does nothing.
void frmmain::pBuildMenus()
{
    VELMORA_PROC("frmmain", "Private Sub pBuildMenus()");
    using M = widgets::MenuAdapter;
    const QString none;
    m_menu->add(none, QStringLiteral("keyEinstellungen"), M::KindTitle, QStringLiteral("Einstellungen"));
    m_menu->add(QStringLiteral("keyEinstellungen"), QStringLiteral("keyOptionen"), M::KindItem,
                QStringLiteral("&Optionen"), {}, 2, 79);
    m_menu->add(QStringLiteral("keyEinstellungen"), QStringLiteral("keyInfo"), M::KindItem,
                QStringLiteral("&Info"), {}, 2, 73);
    m_menu->add(QStringLiteral("keyEinstellungen"), QStringLiteral("keyHelp"), M::KindItem,
                QStringLiteral("Hilfe"), {}, 0, 112);
    m_menu->add(QStringLiteral("keyEinstellungen"), none, M::KindSeparator, none);
    m_menu->add(QStringLiteral("keyEinstellungen"), QStringLiteral("keyExit"), M::KindTitle,
                QStringLiteral("Beenden"), {}, 2, 66);
    m_menu->add(none, QStringLiteral("keyAktion"), M::KindTitle, QStringLiteral("Aktionen"));
    m_menu->add(QStringLiteral("keyAktion"), QStringLiteral("keyArtikel"), M::KindItem,
                QStringLiteral("Artikelnummer &eingeben"), {}, 2, 69);
    m_menu->add(QStringLiteral("keyAktion"), QStringLiteral("keydeleteall"), M::KindItem,
                QStringLiteral("Alle beendeten Auktionen aus der Tikora entfernen"), {}, 2, 0);
    m_menu->add(QStringLiteral("keyAktion"), QStringLiteral("keydelete"), M::KindItem,
                QStringLiteral("Markierte Auktion aus der Tikora entfernen"), {}, 2, 46);
    m_menu->add(QStringLiteral("keyAktion"), none, M::KindSeparator, none);
    m_menu->add(QStringLiteral("keyAktion"), QStringLiteral("keyrefresh"), M::KindItem,
                QStringLiteral("Liste aktualisieren"), {}, 0, 116);
    m_menu->setFont(QStringLiteral("Ms Sans Serif"), 9);
    m_menu->attachTo(this);

    // This title is the anchor that popupAt looks up by its key to open the menu.
    m_pop->add(none, QStringLiteral("keypop2"), M::KindTitle, QStringLiteral("POPUP2"), {}, 0, 0,
               false, false, true);
    m_pop->add(QStringLiteral("keypop2"), QStringLiteral("keydelete"), M::KindItem,
               QStringLiteral("Diese Auktion aus der Tikora entfernen"));
    m_pop->add(QStringLiteral("keypop2"), QStringLiteral("keydeleteall"), M::KindItem,
               QStringLiteral("Alle Beendeten Auktionen aus der Tikora entfernen"));
}

// The row is not used: keydelete acts on the row the list has marked.
void frmmain::popupAt(int, QPoint globalPos)
{
    m_pop->showPopup(m_pop->idOf(QStringLiteral("keypop2")), globalPos);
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

// take() hands over the key of the noted click. A key that fits no branch of runCommand is
// ignored.
void frmmain::tmrMenue_Timer()
{
    VELMORA_PROC("frmmain", "Private Sub tmrMenue_Timer()");
    runCommand(m_menuClick.take());
}

// Handles just the two keys that pBuildMenus adds to the popup.
void frmmain::tmPopup_Timer()
{
    VELMORA_PROC("frmmain", "Private Sub tmPopup_Timer()");
    const QString key = m_popupClick.take();
    if (key == QStringLiteral("keydelete"))
        subdeleteAuktion();
    else if (key == QStringLiteral("keydeleteall"))
        subdeleteall();
}

// The three dialogs are tested before the call because desktop() starts with them null; without
// Main() those entries do nothing.
void frmmain::runCommand(const QString& key)
{
    Desktop& d = desktop();
    if (key == QStringLiteral("keyOptionen")) {
        if (d.showOptions)
            d.showOptions(this);
    } else if (key == QStringLiteral("keyInfo")) {
        if (d.showAbout)
            d.showAbout(this);
    } else if (key == QStringLiteral("keyHelp")) {
        // Built from the program's directory, so the help is found whatever the working directory
        // is.
        OpenLink(QDir(appdir::programDir()).filePath(QStringLiteral("Help/hilfe.htm")), false);
    } else if (key == QStringLiteral("keyExit")) {
        // Goes through closeEvent, which closes the other windows and ends the event loop.
        close();
    } else if (key == QStringLiteral("keyArtikel")) {
        if (d.showArtikelInput)
            d.showArtikelInput(this);
    } else if (key == QStringLiteral("keydeleteall")) {
        subdeleteall();
    } else if (key == QStringLiteral("keydelete")) {
        subdeleteAuktion();
    } else if (key == QStringLiteral("keyrefresh")) {
        refreshListe();
    }
}

void frmmain::makeconnection()
{
    VELMORA_PROC("frmmain", "Public Sub makeconnection()");
    m_link->connectToLauncher(10000);
}

void frmmain::OpenLink(const QString& WebSiteStr, bool)
{
    VELMORA_PROC("modGlobal", "Public Sub OpenLink(WebSiteStr As String, Optional OpenNew As "
                              "Boolean = True)");
    // Both the setting and a live link are needed. The address then goes to the launcher with its
    // prefix, and the default handler below is not tried.
    if (settings().bSurfano && m_link->isLinked()) {
        m_link->execute(QStringLiteral("QLQS:") + WebSiteStr);
        return;
    }
    // The desktop's default handler opens the page in either case: a new
    // browser window for an address, the associated program for a file.
    if (!desktop().openExternal(WebSiteStr))
        desktop().exclamation(this, QStringLiteral("Webseite konnte nicht geladen werden!"),
                              QStringLiteral("Error"));
}

void frmmain::setWebStatus(const QString& text)
{
    m_labWebStatus->setText(text);
}

// Created on first use and then kept, so all loads share one loader. It is a child of this window,
// which the captured pointers in its view need: it cannot outlive them.
frmquellin& frmmain::loader()
{
    if (!m_loader) {
        LoadView v;
        v.setProgressVisible = [this](bool on) { m_prb->setVisible(on); };
        v.setProgressValue = [this](float value) {
            // QProgressBar ignores a value above its maximum, so 120 of 100 would leave the bar
            // where it was; capped, it shows 100.
            m_prb->setValue(qMin(int(value), m_prb->maximum()));
        };
        v.progressMax = [this] { return float(m_prb->maximum()); };
        v.setProgressMax = [this](float value) { m_prb->setMaximum(int(value)); };
        v.setStatus = [this](const QString& t) { setWebStatus(t); };
        v.resetCursor = [this] { unsetCursor(); };
        v.refreshListe = [this] { refreshListe(); };
        v.critical = [this](const QString& t) { desktop().critical(this, t); };
        m_loader = new frmquellin(v, this);
    }
    return *m_loader;
}

// Lays out the parts in twips and rounds at the end. A form 803 x 353 pixels gives a list 11925
// twips or 795 pixels wide and 2170 twips or 145 pixels high. The list then ends at 188 + 145 =
// 333, three pixels above the status strip at 336.
void frmmain::Form_Resize()
{
    if (isMinimized())
        return;
    const int menuBottom = m_menu->menuBar() ? m_menu->menuBar()->height() : 0;
    Q_UNUSED(menuBottom);
    const QSize form = m_least ? m_least->form()->size() : size();
    const int innerW = form.width() * 15, innerH = form.height() * 15;
    const int statusH = 255;
    m_picture5->setGeometry(0, form.height() - px(statusH), form.width(), px(statusH));
    m_prb->setGeometry(form.width() - 160, 2, 150, px(statusH) - 4);
    const int contH = innerH - (2820 + 50 + statusH);
    const int contW = innerW - 2 * 60;
    // In a form lower than about 208 pixels contH turns negative; the height is then held at 0.
    m_list->setGeometry(px(60), px(2820), px(contW), qMax(0, px(contH)));
    // Read after setGeometry, so the date panel is placed by the list's new size.
    const int scrollW = m_list->picScrollWidth();
    m_list->setDatePanel(scrollW - 3540 + 1515 + 15, scrollW, m_list->picScrollHeight());
    m_picture3->resize(px(contW - 1755), m_picture3->height());
    // Uses the panel's new width, so it has to follow the resize. The button is 81 pixels wide,
    // which leaves 19 to the right edge.
    m_cmdsave->move(m_picture3->width() - 100, m_cmdsave->y());
}

void frmmain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Qt does not support exceptions leaving an event handler, so errors are caught here.
    errors::guard([this] { Form_Resize(); });
}

// Requests a repaint of the save button when the window becomes active, then leaves the event to
// the usual handling.
bool frmmain::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        m_cmdsave->update();
    return QWidget::event(e);
}

void frmmain::closeEvent(QCloseEvent* event)
{
    // Every other window of the program goes too; closing is never refused.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // This window is left out because it is already closing; hidden windows are skipped.
        if (w != this && w->isVisible())
            w->close();
    }
    event->accept();
    // Needed because Main() switches off quitting with the last window; without it the process
    // would run on with nothing on screen.
    QCoreApplication::quit();
}

} // namespace velmora::tikora::ui
