/*
 * Runs the main window: a list of sales, and above it the fields, states and commands of the one
 * sale that is loaded. Clicking or selecting a row goes through subListeClick, which loads the
 * sale and its party into m_auktion and m_kunde and then fills the boxes. Commands work on these
 * two members, not on the highlighted rows. Changes that affect the list end in subRefreshListe,
 * which reloads the rows and selects the row number kept in lCurrentRow again. Menu clicks reach
 * the same commands by key, through a short timer.
 */
#include "mail-manager/ui/frmMain.h"

#include "mail-manager/core/Auktionen.h"
#include "mail-manager/core/Details.h"
#include "mail-manager/core/Kunden.h"
#include "mail-manager/core/PosteloDb.h"
#include "mail-manager/core/SalesList.h"
#include "mail-manager/core/Settings.h"
#include "mail-manager/core/Status.h"
#include "mail-manager/ui/SalesListView.h"
#include "mail-manager/ui/frmEinlesen.h"

#include "common/basic/Conversions.h"
#include "common/errors/ErrorReporter.h"
#include "common/errors/Pannix.h"
#include "common/widgets/CaptionFit.h"
#include "common/widgets/FormLook.h"
#include "common/widgets/MenuAdapter.h"
#include "common/widgets/StyledButtonSeam.h"
#include "common/widgets/WorkArea.h"
#include "common/widgets/frmAbout.h"
#include "platform/Clock.h"
#include "platform/appdir/AppDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace velmora::postelo::ui {

namespace {

// Empty until setMailWindowOpener is called; cmdSenden_Click tests it and does nothing without an
// opener.
std::function<void(frmMain&, const MailFields&)>& mailOpener()
{
    static std::function<void(frmMain&, const MailFields&)> f;
    return f;
}

std::function<void(QWidget*)>& optionsOpener()
{
    static std::function<void(QWidget*)> f;
    return f;
}

QDate today()
{
    return Clock::instance().now().date();
}

} // namespace

// Takes an empty function too, which switches the mail window off again.
void frmMain::setMailWindowOpener(std::function<void(frmMain&, const MailFields&)> opener)
{
    mailOpener() = std::move(opener);
}

void frmMain::setOptionsOpener(std::function<void(QWidget*)> opener)
{
    optionsOpener() = std::move(opener);
}

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent)
    , m_menu(new widgets::MenuAdapter(this))
    , m_popup(new widgets::MenuAdapter(this))
    , m_tmrMenue(new QTimer(this))
    , m_tmPopup(new QTimer(this))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Postelo"));
    setFont(widgets::arial(8));
    // With a single-shot timer the command runs from the event loop, after the menu's click
    // handler has returned.
    for (QTimer* t : {m_tmrMenue, m_tmPopup}) {
        t->setInterval(10);
        t->setSingleShot(true);
    }
    connect(m_tmrMenue, &QTimer::timeout, this, [this] {
        // The key is taken and cleared before the command runs. A command can open a modal dialog,
        // and a menu click made meanwhile stores a new key, which clearing afterwards would wipe
        // out.
        const QString key = m_sMenuKey;
        m_sMenuKey.clear();
        runMenuCommand(key);
    });
    connect(m_tmPopup, &QTimer::timeout, this, [this] {
        const QString key = m_sPopupKey;
        m_sPopupKey.clear();
        runMenuCommand(key);
    });

    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* root = new QVBoxLayout(central);

    // Upper panel: party and sale frames, status column, command buttons.
    auto field = [](QWidget* parent, const char* name) {
        auto* e = new QLineEdit(parent);
        // The object name is the only way back to the box: the member field() finds it by this
        // name, so a new name must be changed wherever it is used.
        e->setObjectName(QString::fromUtf8(name));
        return e;
    };
    m_fraKunde = new QGroupBox(QStringLiteral("Käufer- / Verkäuferdaten"), central);
    auto* gk = new QGridLayout(m_fraKunde);
    const char* left[] = {"txtName", "txtebayName", "txtEmailAdresse"};
    const char* leftLabels[] = {"Name:", "ebay-Name:", "Email Adresse:"};
    const char* right[] = {"txtStrasse", "txtOrt", "txtLand"};
    const char* rightLabels[] = {"Strasse:", "Ort:", "Land:"};
    // Each row holds two pairs: the left label and box in columns 0 and 1, the right ones in
    // columns 2 and 3.
    for (int i = 0; i < 3; ++i) {
        gk->addWidget(new QLabel(QString::fromUtf8(leftLabels[i]), m_fraKunde), i, 0);
        gk->addWidget(field(m_fraKunde, left[i]), i, 1);
        gk->addWidget(new QLabel(QString::fromUtf8(rightLabels[i]), m_fraKunde), i, 2);
        gk->addWidget(field(m_fraKunde, right[i]), i, 3);
    }

    m_fraAuktion = new QGroupBox(QStringLiteral("Auktion"), central);
    auto* ga = new QGridLayout(m_fraAuktion);
    m_cboAuktion = new QComboBox(m_fraAuktion);
    ga->addWidget(m_cboAuktion, 0, 0, 1, 5);
    const char* money[] = {"txtPreis", "txtVersand", "txtMenge", "txtBetrag"};
    const char* moneyLabels[] = {"Preis:", "Versandkosten:", "Menge:", "Betrag:"};
    for (int i = 0; i < 4; ++i) {
        ga->addWidget(new QLabel(QString::fromUtf8(moneyLabels[i]), m_fraAuktion), i + 1, 0);
        ga->addWidget(field(m_fraAuktion, money[i]), i + 1, 1);
        // Index 2 is the quantity, the one value here that is not an amount of money.
        if (i != 2)
            ga->addWidget(new QLabel(QStringLiteral("EUR"), m_fraAuktion), i + 1, 2);
    }
    ga->addWidget(new QLabel(QStringLiteral("Auktionsende:"), m_fraAuktion), 5, 0);
    // Date and time: a save keeps the end's time of day.
    m_dtpEndeDatum = new QDateTimeEdit(m_fraAuktion);
    m_dtpEndeDatum->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    ga->addWidget(m_dtpEndeDatum, 5, 1);
    const char* texts[] = {"txtMitteilung", "txtHinweise", "txtVersandinfos", "txtBezahlung"};
    const char* textLabels[] = {"Mitteilung:", "Hinweise:", "Versandinfos:", "Bezahlung:"};
    for (int i = 0; i < 4; ++i) {
        ga->addWidget(new QLabel(QString::fromUtf8(textLabels[i]), m_fraAuktion), i + 1, 3);
        auto* e = field(m_fraAuktion, texts[i]);
        ga->addWidget(e, i + 1, 4);
        // Index 2, txtVersandinfos, gets no tooltip; the other three repeat their text in one, so
        // that long texts can be read.
        if (i != 2)
            connect(e, &QLineEdit::textChanged, e, &QLineEdit::setToolTip);
    }
    // Written with this-> because the local lambda of the same name hides the member.
    // editingFinished comes from the user's input and not from setText, so filling the box does
    // not trigger the calculation.
    connect(this->field(QStringLiteral("txtVersand")), &QLineEdit::editingFinished, this,
            &frmMain::berechneVersand);

    auto* picStatus = new QWidget(central);
    auto* gs = new QGridLayout(picStatus);
    for (int i = 0; i < kStateCount; ++i) {
        m_chk[i] = new QCheckBox(QString::fromUtf8(stateInfo(i).caption), picStatus);
        m_dtp[i] = new QDateEdit(picStatus);
        m_dtp[i]->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        m_dtp[i]->setCalendarPopup(true);
        m_dtp[i]->setEnabled(false);
        gs->addWidget(m_chk[i], i, 0);
        gs->addWidget(m_dtp[i], i, 1);
        // clicked is emitted for the user's clicks but not for setChecked, so loading a sale does
        // not save its states again.
        connect(m_chk[i], &QCheckBox::clicked, this, [this, i] { chkStatus_Click(i); });
        // Only the user's edits count as a change.
        connect(m_dtp[i], &QDateEdit::editingFinished, this, [this, i] {
            // The signal also comes when the focus leaves the box without an edit; comparing with
            // the stored date avoids a needless save. A state that is not checked has no date to
            // save.
            if (m_dtp[i]->date() != m_auktion.StatusDatum[i].date() && m_chk[i]->isChecked())
                dtpStatus_Change(i);
        });
    }

    auto* frames = new QVBoxLayout;
    frames->addWidget(m_fraKunde);
    frames->addWidget(m_fraAuktion);
    auto* upper = new QHBoxLayout;
    upper->addLayout(frames, 1);
    upper->addWidget(picStatus);

    auto* buttons = new QVBoxLayout;
    // The handler's type is left open because QWidget::close belongs to another class and returns
    // a value, unlike the cmd methods.
    auto button = [&](const char* caption, auto handler) {
        QWidget* b = widgets::makeStyledButton(QString::fromUtf8(caption), {}, central);
        b->setMinimumSize(120, 28);
        widgets::onStyledButtonClick(b, this, [this, handler] { (this->*handler)(); });
        buttons->addWidget(b);
        return b;
    };
    m_cmdEinlesen = button("Email Einlesen", &frmMain::cmdEinlesen_Click);
    m_cmdSenden = button("Email Senden", &frmMain::cmdSenden_Click);
    m_cmdSpeichern = button("Speichern", &frmMain::cmdSpeichern_Click);
    m_cmdAuktion = button("zur Auktion", &frmMain::cmdAuktion_Click);
    buttons->addStretch();
    m_cmdAbbrechen = button("Beenden", &QWidget::close);
    // Stays off until subListeClick has loaded a sale; subClearFelder switches it off again.
    m_cmdAuktion->setEnabled(false);
    upper->addLayout(buttons);
    root->addLayout(upper);

    auto* listButtons = new QHBoxLayout;
    // The position of a caption is the number that subRefreshListe converts to ListButton, so the
    // order must match that enumeration.
    const char* captions[] = {"Verkauf", "Einkauf", "Alle", "Abgeschlossen"};
    for (int i = 0; i < 4; ++i) {
        m_cmdListe[i] = new QPushButton(QString::fromUtf8(captions[i]), central);
        m_cmdListe[i]->setCheckable(true);
        connect(m_cmdListe[i], &QPushButton::clicked, this, [this, i] { cmdListe_Click(i); });
        listButtons->addWidget(m_cmdListe[i]);
    }
    // Room for the longest caption, "Abgeschlossen", with its frame.
    widgets::fitToCaptions({m_cmdListe.begin(), m_cmdListe.end()}, QSize(90, 25));
    listButtons->addStretch();
    root->addLayout(listButtons);
    // Must be set before the first refresh, which asks the buttons which sales to load and leaves
    // the list empty if none is checked.
    m_cmdListe[Alle]->setChecked(true);

    m_list = new SalesListView(central);
    root->addWidget(m_list, 1);
    connect(m_list, &SalesListView::rowClicked, this, [this](int row) {
        // The row number is remembered, not the sale, so that the next refresh can select the same
        // position.
        subListeClick(m_list->idOfRow(row));
        lCurrentRow = row;
    });
    // The row is not needed: the first click of the double click has already loaded its sale into
    // m_auktion.
    connect(m_list, &SalesListView::rowDoubleClicked, this, [this](int) {
        if (m_list->dataRows() > 0)
            cmdAuktion_Click();
    });
    connect(m_list, &SalesListView::rightReleased, this, [this](const QPoint& at) {
        if (m_list->dataRows() > 0 && !m_bFilling)
            m_popup->showPopup(QStringLiteral("keypop2"), at);
    });

    pBuildMenus();
    resize(widgets::px(14000), widgets::px(9000));
    // No smaller than the panels' rows and the list's least height need.
    auto* least = new widgets::OuterMinimum(this, QSize(widgets::px(14000), widgets::px(6000)));
    // Measured here because the hint covers only what is already in the layout; taken before the
    // panels and menus were built, it would be too small.
    least->setContentLeast(minimumSizeHint());
    subRefreshListe();
    cmdListe_Click(Alle);
}

frmMain::~frmMain() = default;

// Searches the window's whole widget tree and returns null for an unknown name. The callers use
// the result without a test, so a misspelt name crashes.
QLineEdit* frmMain::field(const QString& name) const
{
    return findChild<QLineEdit*>(name);
}

// Fills the menu bar and the popup menu from tables. An entry names its parent by key, and the
// tables list a parent before its children. The keys are what runMenuCommand compares, so an entry
// that appears in both menus under one key needs one branch there.
void frmMain::pBuildMenus()
{
    VELMORA_PROC("frmMain", "Private Sub pBuildMenus()");
    using M = widgets::MenuAdapter;
    struct Item
    {
        const char* parent;
        const char* key;
        int kind;
        const char* caption;
        int mask;
        int code;
    };
    const Item bar[] = {
        {"", "keyEinstellungen", M::KindTitle, "Einstellungen", 0, 0},
        {"keyEinstellungen", "keyOptionen", M::KindItem, "&Optionen", M::CtrlMask, 79},
        {"keyEinstellungen", "keyInfo", M::KindItem, "&Info", M::CtrlMask, 73},
        {"keyEinstellungen", "keyHelp", M::KindTitle, "&Hilfe", 0, 112},
        {"keyEinstellungen", "", M::KindSeparator, "", 0, 0},
        {"keyEinstellungen", "keyExit", M::KindTitle, "Beenden", M::CtrlMask, 66},
        {"", "keyAktion", M::KindTitle, "Aktionen", 0, 0},
        {"keyAktion", "keyEmaileinlesen", M::KindItem, "Email einlesen", M::CtrlMask, 69},
        {"keyAktion", "keyEmailversenden", M::KindItem, "Email versenden", M::CtrlMask, 83},
        {"keyAktion", "", M::KindSeparator, "", 0, 0},
        {"keyAktion", "keyrefresh", M::KindItem, "Liste aktualisieren", 0, 116},
        {"keyAktion", "", M::KindSeparator, "", 0, 0},
        {"keyAktion", "keyBewertungen", M::KindItem, "Bewertungen abgeben", 0, 0},
        {"keyAktion", "", M::KindSeparator, "", 0, 0},
        {"keyAktion", "keydelete", M::KindItem, "Markierte(n) Emaileintrag/Einträge löschen", 0, 0},
        {"", "keyAnsicht", M::KindTitle, "Ansicht", 0, 0},
        {"keyAnsicht", "keysortmenue", M::KindItem, "Liste sortieren....", 0, 0},
        {"", "keyMarkierung", M::KindTitle, "Markierung", 0, 0},
        {"keyMarkierung", "keyallemark", M::KindItem, "Alle markieren", 0, 0},
        {"keyMarkierung", "keyalledemark", M::KindItem, "Markierungen aufheben", 0, 0},
    };
    // Shared by both menus: the entries hang below "keysortmenue" in the bar and below "keysort"
    // in the popup, so their own parent field stays unused.
    const Item sorts[] = {
        {"", "keysort2", M::KindItem, "nach ebayname (aufsteigend)", 0, 0},
        {"", "keysort21", M::KindItem, "nach ebayname (absteigend)", 0, 0},
        {"", "", M::KindSeparator, "", 0, 0},
        {"", "keysort3", M::KindItem, "nach Bezeichnung (aufsteigend)", 0, 0},
        {"", "keysort31", M::KindItem, "nach Bezeichnung (absteigend)", 0, 0},
        {"", "", M::KindSeparator, "", 0, 0},
        {"", "keysort1", M::KindItem, "nach Status (aufsteigend)", 0, 0},
        {"", "keysort11", M::KindItem, "nach Status (absteigend)", 0, 0},
        {"", "", M::KindSeparator, "", 0, 0},
        {"", "keysort0", M::KindItem, "nach Auktionsende", 0, 0},
    };
    auto add = [](M* m, const char* parent, const Item& it) {
        m->add(QString::fromUtf8(parent), QString::fromUtf8(it.key), it.kind, QString::fromUtf8(it.caption),
               {}, it.mask, it.code);
    };
    for (const Item& it : bar) {
        add(m_menu, it.parent, it);
        // The comparison goes through QByteArray because == on two plain character pointers would
        // compare addresses, not texts.
        if (QByteArray(it.key) == "keysortmenue")
            for (const Item& s : sorts)
                add(m_menu, "keysortmenue", s);
    }
    m_menu->setFont(QStringLiteral("Ms Sans Serif"), 9);
    m_menu->attachTo(this);

    const Item pop[] = {
        {"", "keypop2", M::KindTitle, "POPUP2", 0, 0},
        {"keypop2", "keyzurauktion", M::KindItem, "Zur Auktion", 0, 0},
        {"keypop2", "", M::KindSeparator, "", 0, 0},
        {"keypop2", "keysort", M::KindItem, "Liste sortieren....", 0, 0},
    };
    for (const Item& it : pop)
        add(m_popup, it.parent, it);
    for (const Item& s : sorts)
        add(m_popup, "keysort", s);
    // A table of its own, so that these entries are added after the sort entries.
    const Item popTail[] = {
        {"keypop2", "keyallemark", M::KindItem, "Alle markieren", 0, 0},
        {"keypop2", "keyalledemark", M::KindItem, "Markierungen aufheben", 0, 0},
        {"keypop2", "", M::KindSeparator, "", 0, 0},
        {"keypop2", "keydelete", M::KindItem, "Markierte(n) Emaileinträge löschen", 0, 0},
    };
    for (const Item& it : popTail)
        add(m_popup, it.parent, it);

    // The flag tells menuClicked which adapter an id belongs to, as it has to be looked up in the
    // adapter that sent it.
    connect(m_menu, &M::Click, this, [this](int id) { menuClicked(false, id); });
    connect(m_popup, &M::Click, this, [this](int id) { menuClicked(true, id); });
}

// Turns the id into a key, stores it and starts the timer that will run it. Each menu has its own
// key and timer, so a pending command of the bar does not block one from the popup.
void frmMain::menuClicked(bool popup, int id)
{
    QTimer* timer = popup ? m_tmPopup : m_tmrMenue;
    if (timer->isActive())
        return; // a command is pending: this click is lost
    (popup ? m_sPopupKey : m_sMenuKey) = (popup ? m_popup : m_menu)->keyOf(id);
    timer->start();
}

// Runs the command for a key from either menu. A key without a branch, such as that of a menu
// title or a separator, does nothing.
void frmMain::runMenuCommand(const QString& key)
{
    VELMORA_PROC("frmMain", "Private Sub tmrMenue_Timer()");
    const QString k = key;
    if (k == QLatin1String("keyOptionen")) {
        if (optionsOpener())
            optionsOpener()(this);
    } else if (k == QLatin1String("keyInfo")) {
        widgets::frmAbout about(this);
        about.exec();
    } else if (k == QLatin1String("keyHelp")) {
        OpenLink(QDir(appdir::programDir()).filePath(QStringLiteral("Help/hilfe.htm")), false);
    } else if (k == QLatin1String("keyExit")) {
        close();
    } else if (k == QLatin1String("keyEmaileinlesen")) {
        cmdEinlesen_Click();
    } else if (k == QLatin1String("keyEmailversenden")) {
        cmdSenden_Click();
    } else if (k == QLatin1String("keyrefresh") || k == QLatin1String("keysort0")) {
        subRefreshListe();
    } else if (k == QLatin1String("keyBewertungen")) {
        OpenLink(settings().sLinkBewertungen, false);
    } else if (k == QLatin1String("keyzurauktion")) {
        cmdAuktion_Click();
    } else if (k == QLatin1String("keysort2") || k == QLatin1String("keysort21")) {
        // The numbers are the model's columns: 2 is ebay, 4 Auktion and 6 Status. Of each pair of
        // keys the longer one sorts downwards: "keysort21" is not "keysort2", so ascending is
        // false.
        sortList(2, k == QLatin1String("keysort2"));
    } else if (k == QLatin1String("keysort3") || k == QLatin1String("keysort31")) {
        sortList(4, k == QLatin1String("keysort3"));
    } else if (k == QLatin1String("keysort1") || k == QLatin1String("keysort11")) {
        sortList(6, k == QLatin1String("keysort1"));
    } else if (k == QLatin1String("keyallemark")) {
        demarkcheck(1);
    } else if (k == QLatin1String("keyalledemark")) {
        demarkcheck(2);
    } else if (k == QLatin1String("keydelete")) {
        deleteCommand();
    }
}

void frmMain::sortList(int column, bool ascending)
{
    m_list->listModel()->sortColumn(column, ascending);
    // Sorting resets the model and with it the selection. Selecting the first row brings list and
    // fields together again.
    selectfirst();
}

// Tells whether there is a row to work on and, if not, shows the given text, so that callers can
// simply return.
bool frmMain::listHasRows(const QString& emptyText)
{
    if (m_list->dataRows() >= 1)
        return true;
    prompter().message(Prompter::Icon::Critical, programName(), emptyText);
    return false;
}

// Deletes the sale that is loaded in the fields, even when several rows are highlighted; the
// question names that sale. After a No nothing is changed and the user is told so.
void frmMain::deleteCommand()
{
    VELMORA_PROC("frmMain", "Private Sub keydelete()");
    if (!listHasRows(QStringLiteral("Keine Einträge in der Liste enthalten!")))
        return;
    const tAuktion& a = m_auktion;
    const QString text = QStringLiteral("Aus Sicherheitsgründen kann nur immer ein Eintrag gelöscht werden.\r"
                                        "Sind Sie sicher das der Emaileintrag: ") +
                         a.AuktionsNr + QStringLiteral(" - ") + a.Titel +
                         QStringLiteral(" - von dem ebayuser - ") + a.ebayName +
                         QStringLiteral(" gelöscht werden soll?");
    if (prompter().askYesNo(Prompter::Icon::Critical,
                            QStringLiteral("Emaileintrag wird unwiderruflich gelöscht."), text)) {
        subDeleteAuktion(m_auktion);
        // The row number stays the same, so the sale that moves up is selected next. If the last
        // row was deleted, selectflex goes back to row 1.
        subRefreshListe();
    } else {
        prompter().message(Prompter::Icon::Exclamation, programName(),
                           QStringLiteral("Löschvorgang abgebrochen!"));
    }
}

// Reloads the rows for the checked button and selects the remembered row again, which also loads
// its sale into the fields. Edits in the fields that have not been saved are replaced by the
// stored values. Without rows the fields and the loaded sale are emptied.
void frmMain::subRefreshListe()
{
    VELMORA_PROC("frmMain", "Private Sub subRefreshListe()");
    int button = -1;
    for (int i = 0; i < 4; ++i)
        if (m_cmdListe[i]->isChecked()) {
            button = i;
            break;
        }
    // The old rows go first, so the list stays empty if no button is checked.
    m_list->listModel()->setRows({});
    if (button < 0)
        return;
    QList<SaleRow> rows;
    try {
        rows = loadSales(ListButton(button));
    } catch (...) {
        // A failed load is reported and then treated like an empty result: no rows, saving and
        // sending off, fields cleared.
        reportFailure(QStringLiteral("Beim Laden der Auktionsdaten ist ein Fehler aufgetreten:"));
    }
    m_list->listModel()->setRows(std::move(rows));
    m_list->fitTitleColumn();
    // A list that gains its first rows (a mail read into an empty list) can be saved and written to.
    m_cmdSpeichern->setEnabled(m_list->dataRows() > 0);
    m_cmdSenden->setEnabled(m_list->dataRows() > 0);
    if (m_list->dataRows() > 0) {
        selectflex(lCurrentRow);
    } else {
        subClearFelder();
        clearTypes();
    }
}

// Selects row 1 and loads its sale by a direct call, since selecting from code sends no click.
// lCurrentRow is left alone.
void frmMain::selectfirst()
{
    if (m_list->dataRows() < 1)
        return;
    m_list->selectRow1(1);
    subListeClick(m_list->idOfRow(1));
}

// Index is a reference, and subRefreshListe passes lCurrentRow itself, so a corrected row number
// is remembered for the next refresh. The caller makes sure that the list has rows.
void frmMain::selectflex(int& Index)
{
    if (Index == 0) {
        lCurrentRow = 1;
        Index = 1;
    }
    // With 4 rows left, a remembered row 5 becomes row 1, not row 4.
    if (Index > m_list->dataRows())
        Index = 1;
    m_list->selectRow1(Index);
    subListeClick(m_list->idOfRow(Index));
}

// Flag 1 highlights all rows and keeps the loaded sale. Any other value reduces the selection to
// the first row and loads that one, so one row stays selected.
void frmMain::demarkcheck(int flag)
{
    if (m_list->dataRows() < 1)
        return;
    if (flag == 1)
        m_list->highlightAll();
    else
        selectfirst();
}

void frmMain::subListeClick(const QString& sTag)
{
    VELMORA_PROC("frmMain", "Private Sub subListeClick(ByVal sTag As String)");
    if (sTag.isEmpty())
        return;
    // Both records are loaded into copies, and the members change only when both loads have
    // succeeded. A failure thus leaves the previous sale and its party together, with the fields
    // still showing them.
    tAuktion a = m_auktion;
    if (!funLoadAuktion(a, sTag))
        return;
    tKunde k = m_kunde;
    if (!funLoadKunde(k, a.ebayName))
        return;
    m_auktion = a;
    m_kunde = k;
    // The combo box holds the loaded sale alone, and subSetAuktion appends without clearing.
    m_cboAuktion->clear();
    subSetAuktion(m_auktion);
    subSetPerson(m_kunde, !m_kunde.Kunde);
    m_cmdAuktion->setEnabled(true);
}

// Fills the sale's boxes. m_bFilling is up meanwhile, which makes chkStatus_Click return at once
// and keeps the popup menu closed. The sale passed in must already be in m_auktion, because the
// calculation of the total at the end reads price and quantity from there.
void frmMain::subSetAuktion(const tAuktion& a)
{
    m_bFilling = true;
    m_cboAuktion->addItem(a.AuktionsNr + QStringLiteral(": ") + a.Titel);
    m_cboAuktion->setCurrentIndex(m_cboAuktion->count() - 1);
    field(QStringLiteral("txtPreis"))->setText(a.Preis);
    field(QStringLiteral("txtMenge"))->setText(a.Menge);
    field(QStringLiteral("txtVersand"))->setText(a.Versandkosten);
    field(QStringLiteral("txtBetrag"))->setText(a.Betrag);
    for (int i = 0; i < kStateCount; ++i) {
        const bool reached = !isZeroDate(a.StatusDatum[i]);
        // A zero date means that the state has not been reached. The box then shows today but is
        // disabled; when the user checks the state, chkStatus_Click takes over exactly this date.
        m_dtp[i]->setDate(reached ? a.StatusDatum[i].date() : today());
        m_chk[i]->setChecked(reached);
        m_dtp[i]->setEnabled(reached);
    }
    const QDateTime end = a.EndeDatum.isEmpty() ? QDateTime() : basic::dateFromText(a.EndeDatum.trimmed());
    // An empty or unreadable end is shown as today at midnight, because the date box cannot be
    // blank.
    m_dtpEndeDatum->setDateTime(end.isValid() ? end : QDateTime(today(), QTime(0, 0)));
    field(QStringLiteral("txtMitteilung"))->setText(a.Mitteilungen);
    field(QStringLiteral("txtHinweise"))->setText(a.Hinweise);
    QString shipping = a.Versandinfos + a.Versandkosten;
    if (!a.Versandversicherung.isEmpty())
        shipping += QStringLiteral(" Versandversicherung: ") + a.Versandversicherung;
    field(QStringLiteral("txtVersandinfos"))->setText(shipping);
    field(QStringLiteral("txtBezahlung"))->setText(a.Bezahlung);
    // Runs after the shipping box has been filled, as it reads that box. If a total can be
    // calculated, it replaces the stored one shown above.
    berechneVersand();
    m_bFilling = false;
}

// Copies the edited boxes into the sale. Number, title, identifiers and state dates have no box
// here and keep their values, so the record passed in has to be the loaded one.
void frmMain::subGetAuktion(tAuktion& a)
{
    a.Preis = field(QStringLiteral("txtPreis"))->text();
    a.Menge = field(QStringLiteral("txtMenge"))->text();
    a.Versandkosten = field(QStringLiteral("txtVersand"))->text();
    a.Betrag = field(QStringLiteral("txtBetrag"))->text();
    a.EndeDatum = m_dtpEndeDatum->dateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    a.Mitteilungen = field(QStringLiteral("txtMitteilung"))->text();
    a.Hinweise = field(QStringLiteral("txtHinweise"))->text();
    a.Versandinfos = field(QStringLiteral("txtVersandinfos"))->text();
    a.Bezahlung = field(QStringLiteral("txtBezahlung"))->text();
}

void frmMain::subSetPerson(const tKunde& k, bool supplier)
{
    // The frame's title also carries the party's role: subGetLieferantKunde compares it when
    // saving, so both places must use the same text.
    m_fraKunde->setTitle(supplier ? QStringLiteral("Verkäuferdaten") : QStringLiteral("Käuferdaten"));
    field(QStringLiteral("txtName"))->setText(k.Name);
    field(QStringLiteral("txtebayName"))->setText(k.ebayName);
    field(QStringLiteral("txtEmailAdresse"))->setText(k.Email);
    field(QStringLiteral("txtStrasse"))->setText(k.Strasse);
    field(QStringLiteral("txtOrt"))->setText(k.Ort);
    field(QStringLiteral("txtLand"))->setText(k.Land);
}

void frmMain::subGetLieferantKunde(tKunde& k)
{
    k.Name = field(QStringLiteral("txtName"))->text();
    k.ebayName = field(QStringLiteral("txtebayName"))->text();
    k.Email = field(QStringLiteral("txtEmailAdresse"))->text();
    k.Strasse = field(QStringLiteral("txtStrasse"))->text();
    k.Ort = field(QStringLiteral("txtOrt"))->text();
    k.Land = field(QStringLiteral("txtLand"))->text();
    // Any title other than "Verkäuferdaten" counts as a buyer, including the neutral one set by
    // the constructor. The two flags are each other's opposite after this.
    k.Kunde = m_fraKunde->title() != QStringLiteral("Verkäuferdaten");
    k.Lieferant = !k.Kunde;
}

// Empties the boxes on the screen; the records behind them are reset separately by clearTypes.
void frmMain::subClearFelder()
{
    for (const char* n : {"txtEmailAdresse", "txtPreis", "txtMenge", "txtBetrag", "txtMitteilung",
                          "txtHinweise", "txtVersandinfos", "txtBezahlung", "txtName", "txtebayName",
                          "txtStrasse", "txtOrt", "txtLand", "txtVersand"})
        field(QString::fromUtf8(n))->clear();
    m_cboAuktion->clear();
    m_cmdAuktion->setEnabled(false);
}

// Resets the loaded sale and party. The empty AuktionsNr that results is the sign for "no sale
// loaded" by which sending, saving and opening the auction stop.
void frmMain::clearTypes()
{
    m_kunde = tKunde();
    // The new tAuktion would replace the state dates as well, so they are set aside here and put
    // back.
    const std::array<QDateTime, kStateCount> dates = m_auktion.StatusDatum;
    m_auktion = tAuktion();
    m_auktion.StatusDatum = dates;
    m_bFilling = true;
    for (int i = 0; i < kStateCount; ++i) {
        m_chk[i]->setChecked(false);
        m_dtp[i]->setEnabled(false);
    }
    m_bFilling = false;
}

void frmMain::berechneVersand()
{
    // The postelo:: is needed because the member of the same name hides the free function. Price
    // and quantity come from the loaded sale, shipping from its box, so an edited price counts
    // only after a save has copied it into m_auktion.
    const std::optional<QString> total =
        postelo::berechneVersand(m_auktion.Preis, m_auktion.Menge, field(QStringLiteral("txtVersand"))->text());
    // Without a result, the total already shown stays.
    if (total)
        field(QStringLiteral("txtBetrag"))->setText(*total);
}

// Records or withdraws a state as soon as its box is clicked, without asking. Checking takes the
// date shown beside the box, at midnight; unchecking stores the zero date. The refresh then
// updates the list and loads the remembered row again.
void frmMain::chkStatus_Click(int Index)
{
    VELMORA_PROC("frmMain", "Private Sub chkStatus_Click(Index As Integer)");
    if (m_bFilling)
        return;
    if (m_list->dataRows() < 1) {
        // Without rows there is no sale to mark, so the check that the click has just set is taken
        // back.
        m_chk[Index]->setChecked(false);
        return;
    }
    if (m_chk[Index]->isChecked()) {
        m_dtp[Index]->setEnabled(true);
        m_auktion.StatusDatum[Index] = QDateTime(m_dtp[Index]->date(), QTime(0, 0));
    } else {
        m_dtp[Index]->setEnabled(false);
        m_auktion.StatusDatum[Index] = zeroDate();
    }
    SaveStatus(m_auktion, qint16(Index));
    subRefreshListe();
}

// Saves a changed date for a state that is already checked; the constructor's handler calls it for
// no other case. The list is not reloaded, so edits in the other boxes stay.
void frmMain::dtpStatus_Change(int Index)
{
    VELMORA_PROC("frmMain", "Private Sub dtpStatus_Change(Index As Integer)");
    m_auktion.StatusDatum[Index] = QDateTime(m_dtp[Index]->date(), QTime(0, 0));
    SaveStatus(m_auktion, qint16(Index));
}

void frmMain::cmdListe_Click(int Index)
{
    VELMORA_PROC("frmMain", "Private Sub cmdListe_Click(Index As Integer)");
    // A click toggles a checkable button by itself, so clicking the active one would switch it
    // off. Setting all four here keeps exactly one checked, which subRefreshListe relies on.
    for (int i = 0; i < 4; ++i)
        m_cmdListe[i]->setChecked(i == Index);
    // A different list starts at the top; the old row number would point to an unrelated sale.
    lCurrentRow = 0;
    subRefreshListe();
    const bool rows = m_list->dataRows() > 0;
    if (rows)
        selectfirst();
    else
        clearTypes();
    m_cmdSpeichern->setEnabled(rows);
    m_cmdSenden->setEnabled(rows);
    // The refresh has set the number to 1 through selectflex. Zero means that the user has not
    // clicked a row yet, and selectflex turns it into row 1 again.
    lCurrentRow = 0;
}

void frmMain::cmdEinlesen_Click()
{
    VELMORA_PROC("frmMain", "Private Sub cmdEinlesen_Click()");
    frmEinlesen reader(this);
    reader.exec();
    // Runs however the dialog ended; after a cancel it just loads the same rows again.
    subRefreshListe();
}

// Gathers the loaded sale and party into the fields of a mail and gives them to the installed
// opener. It needs a list with rows and a loaded sale; the first lack is reported, the second ends
// the call silently.
void frmMain::cmdSenden_Click()
{
    VELMORA_PROC("frmMain", "Private Sub cmdSenden_Click()");
    if (!listHasRows(QStringLiteral("Es sind keine Emails in der Liste vorhanden!")))
        return;
    if (m_auktion.AuktionsNr.isEmpty())
        return;
    MailFields f;
    f.sStatus = m_auktion.Status;
    // Without a customer number there is nothing to group by, so the check is skipped and a single
    // mail is made.
    f.bGruppiert = m_auktion.KundenNr.isEmpty() ? false : checkgruppierteMails(m_kunde.KundenNr);
    f.sKundennr = m_kunde.KundenNr;
    f.sArtikelnummer = m_auktion.AuktionsNr;
    f.sBezeichnung = m_auktion.Titel;
    f.sEmail = m_kunde.Email;
    f.sEbaynameto = m_kunde.Name;
    f.bVerkauf = m_kunde.Lieferant;
    // The amounts come from the boxes, so edits that have not been saved go into the mail as well.
    f.sPreis = field(QStringLiteral("txtPreis"))->text();
    f.sVersand = field(QStringLiteral("txtVersand"))->text();
    f.sEndbetrag = field(QStringLiteral("txtBetrag"))->text();
    // A state that has not been reached is passed as the text "00:00:00"; otherwise the day is
    // passed, for example "05.03.2024".
    f.sDatumBezahlt = isZeroDate(m_auktion.StatusDatum[2])
                          ? QStringLiteral("00:00:00")
                          : m_auktion.StatusDatum[2].toString(QStringLiteral("dd.MM.yyyy"));
    f.sAngebotsende = m_auktion.EndeDatum;
    f.sAuktionsID = m_auktion.AuktionsID;
    if (mailOpener())
        mailOpener()(*this, f);
}

// Saves the boxes after the user has agreed. They are read only then, so a No leaves m_auktion and
// m_kunde as they were loaded. The list is not refreshed afterwards.
void frmMain::cmdSpeichern_Click()
{
    VELMORA_PROC("frmMain", "Private Sub cmdSpeichern_Click()");
    if (m_auktion.AuktionsNr.isEmpty())
        return;
    if (!prompter().askYesNo(Prompter::Icon::Question, programName(),
                             QStringLiteral("Sollen die Daten jetzt gespeichert werden?")))
        return;
    subGetAuktion(m_auktion);
    subGetLieferantKunde(m_kunde);
    funSaveLieferantupdate(m_kunde, m_auktion.AuktionsNr);
    QString nr = m_auktion.KundenNr;
    funSaveAuktion(m_auktion, nr);
}

void frmMain::cmdAuktion_Click()
{
    VELMORA_PROC("frmMain", "Private Sub cmdAuktion_Click()");
    if (m_auktion.AuktionsNr.isEmpty()) {
        prompter().message(Prompter::Icon::Critical, programName(),
                           QStringLiteral("Es wurde kein Artikel ausgewählt!"));
        return;
    }
    const std::optional<qint64> days = daysSinceEnd(m_auktion.EndeDatum, today());
    // The limit itself still opens: 90 days after the end the page is shown, after 91 the message
    // appears. If no number of days can be worked out from the end date, the page is opened too.
    if (days && *days > 90) {
        prompter().message(Prompter::Icon::Critical,
                           QStringLiteral("Diese Auktion ist seit ") + QString::number(*days) +
                               QStringLiteral(" Tagen ausgelaufen!"),
                           QStringLiteral("Diese Auktion ist älter als 90 Tage. Bei ebay sind ausgelaufene "
                                          "Auktionen nur 90 Tage verfügbar. Diese Auktion kann nicht "
                                          "angezeigt werden."));
        return;
    }
    OpenLink(itemAddress(m_auktion.AuktionsNr), true);
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    m_list->fitTitleColumn();
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // Every other window of the program goes with the main window.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            w->close();
    errors::unloadReportWindow();
    QMainWindow::closeEvent(event);
    // Ends the event loop explicitly, so that the end of the program does not depend on Qt
    // noticing that the last window has closed.
    qApp->quit();
}

} // namespace velmora::postelo::ui
