/*
 * Shows the rating profile of another member, refreshes it from the internet and searches that
 * member's ratings. The profile on display is the string list m_uebersicht, which check() spreads
 * over the labels; it comes from the store when a member is chosen and from a ForeignDownload on a
 * refresh. Both downloads pass mayDownload, hold an AnzeigeLogic::Run shared with the main window
 * and go through runDownload with its modal dialog. Search results are handed to the main window's
 * logic, and the dialog closes. m_bComboSetzen tells the code's own changes of the name field from
 * the user's typing.
 */
#include "rating-analysis/ui/frmuser.h"

#include "rating-analysis/core/AnzeigeLogic.h"
#include "rating-analysis/core/RatingStore.h"
#include "rating-analysis/ui/Messages.h"
#include "rating-analysis/ui/RatingList.h"
#include "rating-analysis/ui/frmLade.h"

#include "common/errors/ErrorReporter.h"
#include "common/support/modIConnect.h"
#include "common/widgets/BusyFocus.h"
#include "common/widgets/CaptionFit.h"
#include "common/widgets/FormLook.h"
#include "common/widgets/StyledButtonSeam.h"
#include "common/widgets/chbox.h"
#include "platform/Clock.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QtMath>

namespace velmora::rating::ui {

namespace {

constexpr const char* kModule = "frmuser";

// The buttons' designed size; a caption that needs more widens them.
constexpr QSize kButtonSize(100, 25);

QWidget* button(const char* caption, QWidget* parent)
{
    return widgets::makeStyledButton(QString::fromUtf8(caption), {}, parent);
}

// The two panels take turns in one place, which is as large as the larger.
void sharePlace(QWidget* panel)
{
    QSizePolicy policy = panel->sizePolicy();
    // A hidden widget normally gives up its room. This dialog follows the size of its contents, so
    // it would jump at each change between the panels.
    policy.setRetainSizeWhenHidden(true);
    panel->setSizePolicy(policy);
}

QLabel* iconLabel(long kind, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setPixmap(kindIcon(kind));
    return l;
}

// A column head whose run of blanks breaks it into lines: the label is as wide
// as its widest piece, so the word wrap breaks at the blanks and nowhere else,
// in whatever font it is shown. Left to the grid, the cell's width decides,
// and a wide cell keeps the head on one line or breaks it in the wrong place.
class ColumnHead : public QLabel
{
public:
    ColumnHead(const QString& caption, QWidget* parent) : QLabel(caption, parent)
    {
        // The wrap has to be on before the width is fixed, or the caption would be cut off instead
        // of broken.
        setWordWrap(true);
        fitToPieces();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            fitToPieces();
    }

private:
    void fitToPieces()
    {
        // Two or more blanks separate pieces and a single one does not: "Letzte      6 Monate:"
        // gives "Letzte" and "6 Monate:", while "Letzter Monat:" stays whole.
        static const QRegularExpression blanks(QStringLiteral(" {2,}"));
        const QFontMetricsF fm(font());
        qreal widest = 0;
        for (const QString& piece : text().split(blanks))
            widest = qMax(widest, fm.horizontalAdvance(piece));
        const QMargins m = contentsMargins();
        // Rounded up, because a width even a fraction too small would break the widest piece.
        // Pieces of 38.2 and 55.4 pixels give 56 plus the margins on both sides.
        setFixedWidth(qCeil(widest) + m.left() + m.right() + 2 * margin());
    }
};

} // namespace

frmuser::frmuser(RatingStore& store, AnzeigeLogic& main, QWidget* parent)
    : QDialog(parent), m_store(store), m_main(main), m_ping([] { return support::Ping(); })
{
    setWindowTitle(QStringLiteral("Bewertungen auslesen"));
    setWindowFlags(widgets::fixedDialogFlags());
    setModal(true);
    auto* root = new QHBoxLayout(this);
    // A fixed border: the size the contents take, in whatever font they have.
    root->setSizeConstraint(QLayout::SetFixedSize);
    auto* left = new QVBoxLayout;
    root->addLayout(left, 1);

    auto* userFrame = new QGroupBox(QStringLiteral("Username (Ebay-Name)"), this);
    auto* userRow = new QHBoxLayout(userFrame);
    m_cmbUser = new QComboBox(userFrame);
    m_cmbUser->setEditable(true);
    // Enter in the field does not add the typed name to the list. The entries come from the store
    // alone, through readcmbnew.
    m_cmbUser->setInsertPolicy(QComboBox::NoInsert);
    m_cmddelete = widgets::makeStyledButton(QString(), {}, userFrame);
    m_cmddelete->setFixedSize(25, 22);
    m_cmddelete->setToolTip(QStringLiteral("löschen"));
    userRow->addWidget(m_cmbUser, 1);
    userRow->addWidget(m_cmddelete);
    left->addWidget(userFrame);

    // The profile panel.
    m_frame5 = new QGroupBox(QStringLiteral("Profil:"), this);
    auto* grid = new QGridLayout(m_frame5);
    grid->addWidget(new QLabel(QStringLiteral("Stand der Bewertungen:"), m_frame5), 0, 0, 1, 2);
    m_lblDatum = new QLabel(QStringLiteral("-"), m_frame5);
    grid->addWidget(m_lblDatum, 0, 2, 1, 3);
    const char* heads[3] = {"Letzter Monat:", "Letzte      6 Monate:", "Letzte         12 Monate:"};
    for (int c = 0; c < 3; ++c) {
        grid->addWidget(new ColumnHead(QString::fromUtf8(heads[c]), m_frame5), 1, c + 2);
    }
    // The colours go by row: green for positive, grey for neutral, red for negative, in the order
    // of kinds 1 to 3.
    const QColor colours[3] = {QColor(0x00, 0x80, 0x00), QColor(0x66, 0x66, 0x66),
                               QColor(0xFF, 0x00, 0x00)};
    for (int k = 0; k < 3; ++k) {
        grid->addWidget(iconLabel(k + 1, m_frame5), k + 2, 1);
        for (int c = 0; c < 3; ++c) {
            QLabel* l = new QLabel(QStringLiteral("0"), m_frame5);
            QPalette pal = l->palette();
            pal.setColor(QPalette::WindowText, colours[k]);
            l->setPalette(pal);
            // Three periods to a kind: neutral (k = 1) over 12 months (c = 2) is index 5. check()
            // and Zuvaro3_Click fill the labels by this index, so the grid has to keep the order
            // of the overview list.
            m_counts[k * 3 + c] = l;
            grid->addWidget(l, k + 2, c + 2);
        }
    }
    m_lblGesamt = new QLabel(QStringLiteral("0"), m_frame5);
    m_lblProfil = new QLabel(QStringLiteral("0"), m_frame5);
    m_lblprozent = new QLabel(QStringLiteral("0"), m_frame5);
    grid->addWidget(new QLabel(QStringLiteral("Gesamt Bewertungen:"), m_frame5), 5, 0, 1, 2);
    grid->addWidget(m_lblGesamt, 5, 2);
    grid->addWidget(new QLabel(QStringLiteral("Bewertungsprofil:"), m_frame5), 6, 0, 1, 2);
    grid->addWidget(m_lblProfil, 6, 2);
    grid->addWidget(new QLabel(QStringLiteral("Positive Bewertungen:"), m_frame5), 7, 0, 1, 2);
    grid->addWidget(m_lblprozent, 7, 2);
    m_zuvaro3 = button("Aktualisieren", m_frame5);
    widgets::fitToCaptions({m_zuvaro3}, kButtonSize);
    grid->addWidget(m_zuvaro3, 7, 4);
    auto* panels = new QGridLayout;
    left->addLayout(panels);
    sharePlace(m_frame5);
    panels->addWidget(m_frame5, 0, 0);

    // The search panel.
    m_frame4 = new QWidget(this);
    auto* search = new QHBoxLayout(m_frame4);
    search->setContentsMargins(0, 0, 0, 0);
    auto* kinds = new QGroupBox(QStringLiteral("Suche nach"), m_frame4);
    auto* kindsLayout = new QGridLayout(kinds);
    const char* kindCaptions[3] = {"Positive Bewertungen", "Neutrale Bewertungen",
                                   "Negative Bewertungen"};
    for (int k = 0; k < 3; ++k) {
        kindsLayout->addWidget(iconLabel(k + 1, kinds), k, 0);
        m_chbox[k] = new widgets::chbox(kinds);
        m_chbox[k]->setCaption(QString::fromUtf8(kindCaptions[k]));
        // The search starts out with the negative ratings alone ticked.
        m_chbox[k]->setValue(k == 2);
        m_chbox[k]->setMinimumSize(170, 20);
        kindsLayout->addWidget(m_chbox[k], k, 1);
    }
    // The profile panel may be the taller: the room it leaves stays below.
    kindsLayout->setRowStretch(3, 1);
    search->addWidget(kinds);
    auto* range = new QGroupBox(QStringLiteral("Suche in"), m_frame4);
    auto* rangeLayout = new QVBoxLayout(range);
    const char* options[5] = {"allen Bewertungen", "letzten 1000 Bewertungen",
                              "letzten 200 Bewertungen", "letzten 100 Bewertungen",
                              "Benutzerdefiniert:"};
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        m_option[i] = new QRadioButton(QString::fromUtf8(options[i]), range);
        // The ids 0 to 4 are what Option1_Click receives, so the order of the captions has to
        // match its table of limits.
        group->addButton(m_option[i], i);
        rangeLayout->addWidget(m_option[i]);
    }
    // Checking by code raises no idClicked, so Option1_Click does not run for this choice; the
    // matching limit of 100 is set by hand further down.
    m_option[3]->setChecked(true);
    m_txtanzahl = new QLineEdit(QStringLiteral("25"), range);
    m_txtanzahl->setAlignment(Qt::AlignCenter);
    // The number can be edited only while "Benutzerdefiniert:" is chosen; Option1_Click switches
    // the field.
    m_txtanzahl->setEnabled(false);
    rangeLayout->addWidget(m_txtanzahl);
    rangeLayout->addStretch(1);
    search->addWidget(range);
    m_cmdsuche = button("Suche starten", m_frame4);
    widgets::fitToCaptions({m_cmdsuche}, kButtonSize);
    search->addWidget(m_cmdsuche, 0, Qt::AlignBottom);
    m_frame4->hide();
    sharePlace(m_frame4);
    // The same cell as the profile panel. Zuvaro2_Click and Zuvaro4_Click see to it that one of
    // the two is visible.
    panels->addWidget(m_frame4, 0, 0);

    auto* right = new QVBoxLayout;
    m_zuvaro1 = button("Datenbank", this);
    m_zuvaro2 = button("Suchen", this);
    m_zuvaro4 = button("Profil", this);
    m_zuvaro4->hide();
    QWidget* cmdCancel = button("Abbrechen", this);
    // One column, and "Suchen" and "Profil" in one place: one size.
    widgets::fitToCaptions({m_zuvaro1, m_zuvaro2, m_zuvaro4, cmdCancel}, kButtonSize);
    right->addWidget(m_zuvaro1);
    right->addWidget(m_zuvaro2);
    right->addWidget(m_zuvaro4);
    right->addStretch(1);
    right->addWidget(cmdCancel);
    root->addLayout(right);

    widgets::onStyledButtonClick(m_zuvaro1, this, errors::guarded([this] { Zuvaro1_Click(); }));
    widgets::onStyledButtonClick(m_zuvaro2, this, errors::guarded([this] { Zuvaro2_Click(); }));
    widgets::onStyledButtonClick(m_zuvaro4, this, errors::guarded([this] { Zuvaro4_Click(); }));
    widgets::onStyledButtonClick(m_zuvaro3, this, errors::guarded([this] { Zuvaro3_Click(); }));
    widgets::onStyledButtonClick(m_cmddelete, this,
                                 errors::guarded([this] { cmddelete_Click(); }));
    widgets::onStyledButtonClick(m_cmdsuche, this, errors::guarded([this] { cmdsuche_Click(); }));
    widgets::onStyledButtonClick(cmdCancel, this, [this] { close(); });
    connect(group, &QButtonGroup::idClicked, this,
            errors::guarded([this](int id) { Option1_Click(id); }));
    // This signal also comes when code changes the text, which is why onTextChanged looks at
    // m_bComboSetzen first.
    connect(m_cmbUser, &QComboBox::editTextChanged, this, [this] { onTextChanged(); });
    // activated comes from the user's choice alone, so the setCurrentIndex in chooseMember does
    // not lead back here.
    connect(m_cmbUser, qOverload<int>(&QComboBox::activated), this,
            errors::guarded([this](int index) { chooseMember(index); }));
    m_busyFocus = new widgets::BusyFocus(this);
    // A run of the main window locks the downloads here as well, since both work with the same
    // logic and store.
    connect(&m_main, &AnzeigeLogic::busyChanged, this,
            [this](bool busy) { setDownloadButtons(!busy); });
    // The signal reports changes only; a dialog built during a run has to ask for the present
    // state itself.
    setDownloadButtons(!m_main.busy());

    // Form_Load
    m_suche.lMaxAnzahl = 100;
    readcmbnew();
    // Opens with the first stored member. Without one, the two buttons that need stored data stay
    // off.
    if (m_cmbUser->count() > 0)
        chooseMember(0);
    else
        setDbButtons(false);
}

// Finds a label by its name. Apart from the four fixed names, the last character counts: a name
// ending in 6 gives m_counts[5]. A name that fits neither way gives null, which the caller has to
// expect.
QLabel* frmuser::label(const QString& name) const
{
    if (name == QLatin1String("lblDatum"))
        return m_lblDatum;
    if (name == QLatin1String("lblGesamt"))
        return m_lblGesamt;
    if (name == QLatin1String("lblProfil"))
        return m_lblProfil;
    if (name == QLatin1String("lblprozent"))
        return m_lblprozent;
    bool ok = false;
    const int i = name.right(1).toInt(&ok);
    if (ok && i >= 1 && i <= 9)
        return m_counts[i - 1];
    return nullptr;
}

void frmuser::setDownloadButtons(bool on)
{
    // The focus is dealt with before the buttons go off, because Qt moves it away from a widget
    // that is being disabled. For the same reason end() follows once they are on again.
    if (!on)
        m_busyFocus->begin();
    m_zuvaro3->setEnabled(on);
    m_cmdsuche->setEnabled(on);
    if (on)
        m_busyFocus->end();
}

void frmuser::setDbButtons(bool on)
{
    m_zuvaro1->setEnabled(on);
    m_cmddelete->setEnabled(on);
}

void frmuser::readcmbnew()
{
    // The former value is put back instead of false, so a caller that has already set the flag
    // keeps its protection.
    const bool was = m_bComboSetzen;
    m_bComboSetzen = true;
    // Clearing and refilling the box changes its text, so what the user had there is saved and
    // written back. The flag keeps onTextChanged from discarding the profile on display meanwhile.
    const QString text = m_cmbUser->currentText();
    m_cmbUser->clear();
    m_cmbUser->addItems(m_store.read_AllUserTemp());
    m_cmbUser->setEditText(text);
    m_bComboSetzen = was;
}

void frmuser::onTextChanged()
{
    if (m_bComboSetzen)
        return;
    // A typed name counts as not stored, even if it equals an entry; the database buttons come
    // back when an entry is chosen.
    setDbButtons(false);
    // A list with a single entry means "no profile" to check(), whatever the entry says.
    m_uebersicht = QStringList{QStringLiteral("leer")};
    check();
}

// Shows a stored member: the name goes into the field under the flag, then the overview is read
// and displayed. The constructor and cmddelete_Click call it directly with index 0.
void frmuser::chooseMember(int index)
{
    VELMORA_PROC(kModule, "Private Sub cmbUser_Click()");
    if (index < 0 || index >= m_cmbUser->count())
        return;
    // Without the flag the new text would run onTextChanged, which switches off the database
    // buttons and empties the profile.
    m_bComboSetzen = true;
    m_cmbUser->setCurrentIndex(index);
    m_cmbUser->setEditText(m_cmbUser->itemText(index));
    m_bComboSetzen = false;
    setDbButtons(true);
    m_uebersicht = m_store.read_UebersichtBewertungen(m_cmbUser->itemText(index));
    check();
}

void frmuser::check()
{
    // Covers an empty list as well as the one-entry marks "leer" and "fehler".
    if (m_uebersicht.size() <= 1) {
        for (QLabel* l : m_counts)
            l->setText(QStringLiteral("0"));
        m_lblProfil->setText(QStringLiteral("0"));
        m_lblprozent->setText(QStringLiteral("-"));
        m_lblGesamt->setText(QStringLiteral("0"));
        m_lblDatum->setText(QStringLiteral("keine Daten"));
        return;
    }
    // The order of the stored overview: nine counts, kind by kind over the three periods, then
    // profile, percentage, total and date. Entry 5 is neutral over 12 months, entry 12 the date.
    QLabel* const targets[13] = {m_counts[0], m_counts[1], m_counts[2], m_counts[3],
                                 m_counts[4], m_counts[5], m_counts[6], m_counts[7],
                                 m_counts[8], m_lblProfil, m_lblprozent, m_lblGesamt,
                                 m_lblDatum};
    // A shorter list fills the labels it has entries for and leaves the others as they were.
    for (int i = 0; i < 13 && i < m_uebersicht.size(); ++i)
        targets[i]->setText(m_uebersicht.at(i));
}

// Changes to the search panel. "Suchen" and "Profil" swap along with the panels, so the button on
// show leads to the other one.
void frmuser::Zuvaro2_Click()
{
    m_frame5->hide();
    m_frame4->show();
    m_zuvaro2->hide();
    m_zuvaro4->show();
}

void frmuser::Zuvaro4_Click()
{
    m_frame4->hide();
    m_frame5->show();
    m_zuvaro4->hide();
    m_zuvaro2->show();
}

void frmuser::Option1_Click(int index)
{
    m_txtanzahl->setEnabled(false);
    // -1 stands for all ratings. The 0 set for the last option is a mark and not a limit:
    // cmdsuche_Click replaces it with the number from the field.
    static const long limits[4] = {-1, 1000, 200, 100};
    if (index >= 0 && index < 4) {
        m_suche.lMaxAnzahl = limits[index];
    } else if (index == 4) {
        m_txtanzahl->setEnabled(true);
        m_suche.lMaxAnzahl = 0;
    }
}

// Has the main window list the chosen member's ratings and closes the dialog; with an empty name
// it just closes.
void frmuser::Zuvaro1_Click()
{
    VELMORA_PROC(kModule, "Private Sub Zuvaro1_Click()");
    const QString name = m_cmbUser->currentText();
    if (!name.isEmpty())
        m_main.showForeign(name);
    close();
}

void frmuser::cmddelete_Click()
{
    VELMORA_PROC(kModule, "Private Sub cmddelete_Click()");
    const QString name = m_cmbUser->currentText();
    if (name.trimmed().isEmpty())
        return;
    if (!showMessage(this, Box::Question,
                     QStringLiteral("Sind Sie sicher das der Eintrag: ") + name +
                         QStringLiteral(" aus der Datenbank entfernt werden soll?")))
        return;
    // The store comes first, so the main window's logic hears of the deletion when the rows are
    // already gone. The box is read again after that, and the first remaining member takes the
    // place of the deleted one.
    m_store.deleteUebersichtUser(name);
    m_main.foreignRowsDeleted(name);
    readcmbnew();
    if (m_cmbUser->count() == 0)
        setDbButtons(false);
    else
        chooseMember(0);
}

// Runs one foreign download behind its dialog and leaves the results in m_abort, m_uebersicht and
// m_lastReported. What is downloaded is decided by start.
ForeignOutcome frmuser::runDownload(const std::function<void(ForeignDownload&)>& start)
{
    frmLade dialog(QStringLiteral("Einlesevorgang fremde User"), this);
    // Declared after the dialog and so destroyed before it, since the download works on the
    // dialog.
    ForeignDownload download(dialog);
    dialog.setAbort([&download] { download.cmdabort_Click(); });
    // Started before the dialog is shown. If the download has already ended by then, run() returns
    // at once; otherwise it blocks until the dialog is closed.
    start(download);
    dialog.run();
    m_abort = download.Abort();
    // An overview that came back empty does not replace the present one. Zuvaro3_Click clears the
    // list beforehand and can therefore tell that nothing arrived.
    if (download.outcome() == ForeignDownload::Outcome::Done)
        m_uebersicht = download.UebersichtBewertung().isEmpty() ? m_uebersicht
                                                                : download.UebersichtBewertung();
    m_lastReported = download.reported();
    return download.outcome();
}

// A run under way refuses silently, while a missing connection is reported. Both callers ask this
// before they create their own run.
bool frmuser::mayDownload()
{
    if (m_main.busy())
        return false;
    if (!m_ping()) {
        showMessage(this, Box::Critical, QStringLiteral("Es besteht keine Verbindung zum Internet!"));
        return false;
    }
    return true;
}

void frmuser::Zuvaro3_Click()
{
    VELMORA_PROC(kModule, "Private Sub Zuvaro3_Click()");
    if (!mayDownload())
        return;
    // Lives until the method returns, on whichever path, so the storing and the fallback to the
    // stored profile belong to the run too.
    const AnzeigeLogic::Run run(m_main);
    // The refreshed figures appear in the profile panel, so it is brought to the front even if the
    // call came while the search panel was open.
    Zuvaro4_Click();
    if (m_cmbUser->currentText().trimmed().isEmpty())
        return;
    m_abort = false;
    // Kept as a copy, because the field is emptied or refilled further down.
    const QString member = m_cmbUser->currentText();
    // Emptied so that figures of the former display cannot pass for a result in the size check
    // below.
    m_uebersicht.clear();
    const ForeignOutcome outcome =
        runDownload([&](ForeignDownload& d) { d.getbewertungen(member); });
    // A refresh that failed with its message, or whose profile could not be
    // stored, keeps the stored profile: the panel shows it rather than an
    // empty one or figures that are not stored.
    const auto showStored = [&] {
        m_uebersicht = m_store.read_UebersichtBewertungen(member);
        check();
    };
    if (outcome == ForeignOutcome::CountFailed) {
        showStored();
        return;
    }
    // Eleven entries are needed: nine counts, the profile and the percentage. With ten or fewer
    // nothing is stored.
    if (m_abort || m_uebersicht.size() < 11) {
        m_uebersicht = QStringList{QStringLiteral("fehler")};
        // The flag is not set here, so emptying the name also runs onTextChanged and switches off
        // the database buttons.
        m_cmbUser->setEditText(QString());
        check();
        return;
    }
    const long total = downloads().lOnlineAnzahl;
    // The overview is stored before it is displayed, so the panel does not show figures the
    // database lacks.
    if (errors::runHandled(kModule, "Zuvaro3_Click", [&] {
            m_store.replaceOverview(m_uebersicht, total, member);
        }) != errors::Handled::Done) {
        showStored();
        return;
    }
    // Reached only after the new overview has been stored; a failed refresh leaves the main
    // window's list alone.
    m_main.foreignRowsDeleted(member);
    // Total and date are not taken from the downloaded list: the total comes from the download's
    // count and the date is the present time.
    QLabel* const targets[11] = {m_counts[0], m_counts[1], m_counts[2], m_counts[3],
                                 m_counts[4], m_counts[5], m_counts[6], m_counts[7],
                                 m_counts[8], m_lblProfil, m_lblprozent};
    for (int i = 0; i < 11; ++i)
        targets[i]->setText(m_uebersicht.at(i));
    m_lblGesamt->setText(QString::number(total));
    // When this caption turns up in place of a percentage, the field shows a dash, as it does
    // without data.
    if (m_lblprozent->text() == QLatin1String("Alle erhaltenen Bewertungen"))
        m_lblprozent->setText(QStringLiteral("-"));
    m_lblDatum->setText(Clock::instance().now().toString(QStringLiteral("dd.MM.yyyy HH:mm")));
    readcmbnew();
    // The member may be new to the list that was just read. The name is set under the flag, or the
    // fresh figures would be cleared again.
    m_bComboSetzen = true;
    m_cmbUser->setEditText(member);
    m_bComboSetzen = false;
}

void frmuser::selectuserandshow(const QString& username)
{
    VELMORA_PROC(kModule, "Public Sub selectuserandshow(username As String)");
    // Runs onTextChanged, so figures of another member are gone before the refresh begins.
    m_cmbUser->setEditText(username);
    Zuvaro3_Click();
    // Reached after a failed or refused refresh too, so the dialog opens in any case. exec()
    // blocks until it is closed; a dialog already on screen is just refreshed.
    if (!isVisible())
        exec();
}

void frmuser::cmdsuche_Click()
{
    VELMORA_PROC(kModule, "Private Sub cmdsuche_Click()");
    if (!mayDownload())
        return;
    // Until the search's lines are stored and listed.
    const AnzeigeLogic::Run run(m_main);
    m_abort = false;
    if (m_cmbUser->currentText().trimmed().isEmpty()) {
        showMessage(this, Box::Critical, QStringLiteral("Bitte geben Sie einen gültigen Ebay-Namen ein!"));
        return;
    }
    bool ok = false;
    // The appended zero makes an empty field readable as 0 while the test for zero stays right:
    // "25" becomes 250, "0" becomes 0. The value serves this test alone. Text that is no number
    // fails the conversion and raises the type error.
    const long custom = QString(m_txtanzahl->text() + QStringLiteral("0")).trimmed().toLong(&ok);
    if (!ok)
        throw errors::Error(13, QStringLiteral("Typen unverträglich"));
    if (custom == 0) {
        showMessage(this, Box::Critical,
                    QStringLiteral("Bitte geben Sie einen Wert unter Benutzerdefiniert ein!"));
        return;
    }
    if (!m_chbox[0]->Value() && !m_chbox[1]->Value() && !m_chbox[2]->Value()) {
        showMessage(this, Box::Critical, QStringLiteral("Bitte wählen Sie 'Suche nach' aus!"));
        return;
    }
    // The name is fixed here, and the rows are later stored under this copy instead of whatever
    // the field holds by then.
    m_suche.sFremdUser = m_cmbUser->currentText();
    m_suche.bNegativ = m_chbox[2]->Value();
    m_suche.bNeutral = m_chbox[1]->Value();
    m_suche.bPositiv = m_chbox[0]->Value();
    if (m_suche.lMaxAnzahl == 0)
        m_suche.lMaxAnzahl = m_txtanzahl->text().trimmed().toLong();
    runDownload([this](ForeignDownload& d) { d.checkneueBewertungen(m_suche); });
    // A member the marketplace does not know, or a request that failed before
    // any line came, ends with the message already shown.
    if (m_lastReported && downloads().colZeilen.isEmpty())
        return;
    // No lines and no message so far means the search ran but found nothing that fits.
    if (downloads().colZeilen.isEmpty())
        showMessage(this, Box::Information,
                    QStringLiteral("Es wurden keine Bewertungen gefunden die mit den "
                                   "ausgewählten Optionen übereinstimmen!"));
    // Lines fetched before the abort are not stored.
    if (m_abort) {
        showMessage(this, Box::Information, QStringLiteral("Ladevorgang wurde abgebrochen!"));
        return;
    }
    if (downloads().colZeilen.isEmpty())
        return;
    // Still within the run begun above, so no other download can start between the search and the
    // storing of its lines.
    m_main.storeForeign(m_suche.sFremdUser);
    close();
}

} // namespace velmora::rating::ui
