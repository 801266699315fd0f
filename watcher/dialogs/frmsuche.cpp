/*
 * Collects the terms of a marketplace search, opens the resulting address and stores searches as
 * lines whose fields are parted by "|". The constructor builds and wires the controls, then runs
 * Form_Load() to fill the lists. form() gathers the controls' state for both the search and the
 * save. Choosing a stored entry runs the other way: makeOptionBack() splits its line and sets the
 * controls. m_entryLine ties the list entries to the lines in m_colSuche, so setcmbsuche()
 * rebuilds both together.
 */
#include "watcher/dialogs/frmsuche.h"

#include "watcher/core/Desktop.h"
#include "watcher/core/ListHelpers.h"
#include "watcher/core/WatcherSettings.h"
#include "watcher/search/SavedSearches.h"
#include "watcher/ui/AuctionIcons.h"
#include "common/widgets/FormLook.h"

#include "common/errors/ErrorReporter.h"
#include "watcher/dialogs/DialogButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace velmora::watcher::ui {

namespace {

// Always entry 0 of the category list; the entries of m_kategorien follow from index 1.
const QString kAlleKategorien = QStringLiteral("Alle Kategorien");

// A check-box state of a saved line; nothing for a field that is no state.
std::optional<bool> stateOf(const QString& field)
{
    if (field == QLatin1String("0"))
        return false;
    if (field == QLatin1String("1"))
        return true;
    // An empty field or any other text is not read as "off"; the caller then leaves the box as it
    // stands.
    return std::nullopt;
}

} // namespace

frmsuche::frmsuche(const QList<CategoryEntry>& colKategorien, QWidget* parent)
    : QDialog(parent, widgets::fixedDialogFlags()), m_kategorien(colKategorien)
{
    setObjectName(QStringLiteral("frmsuche"));
    setWindowTitle(QStringLiteral("Ebay Suche...."));
    setWindowIcon(programIcon());
    setFixedSize(widgets::px(9045), widgets::px(5970));
    widgets::lightGreyFace(this);
    const QFont bold = widgets::arial(9.75, true);
    setFont(bold);

    // Labels get only a left and top position, so each takes its size from its text and font; the
    // font must be set before adjustSize().
    const auto label = [this, &bold](const QString& text, int left, int top) {
        auto* l = new QLabel(text, this);
        l->setFont(bold);
        l->adjustSize();
        l->move(widgets::px(left), widgets::px(top));
        return l;
    };
    const auto check = [this, &bold](const char* name, const QString& text, const QRect& r) {
        auto* c = new QCheckBox(text, this);
        c->setObjectName(QLatin1String(name));
        c->setFont(bold);
        c->setGeometry(r);
        return c;
    };
    const auto button = [this](const char* name, const QString& text, const QRect& r) {
        QWidget* b = styledButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setFont(widgets::arial(8.25));
        b->setGeometry(r);
        return b;
    };

    label(QStringLiteral("Suche nach:"), 180, 480);
    m_cmbsuche = new QComboBox(this);
    m_cmbsuche->setObjectName(QStringLiteral("cmbsuche"));
    m_cmbsuche->setEditable(true);
    // With another policy, pressing Enter would add the typed text to the list, and the entries
    // would no longer match m_entryLine.
    m_cmbsuche->setInsertPolicy(QComboBox::NoInsert);
    m_cmbsuche->setGeometry(widgets::twipsRect(180, 720, 6135, 360));

    label(QStringLiteral("Suchbereich:"), 6360, 480);
    m_cmbsuchoption = new QComboBox(this);
    m_cmbsuchoption->setObjectName(QStringLiteral("cmbsuchoption"));
    // A saved line restores this choice by its position (0, 1 or 2), so a changed order would
    // change what stored searches mean.
    m_cmbsuchoption->addItems({QStringLiteral("Alle Wörter"), QStringLiteral("Irgendein Wort"),
                               QStringLiteral("Exakter Satz")});
    m_cmbsuchoption->setGeometry(widgets::twipsRect(6360, 720, 2595, 360));

    m_cmdOK = button("cmdOK", QStringLiteral("Suche starten"), widgets::twipsRect(7080, 1440, 1275, 375));

    label(QStringLiteral("Kategorie:"), 180, 1200);
    m_cmbKat = new QComboBox(this);
    m_cmbKat->setObjectName(QStringLiteral("cmbKat"));
    m_cmbKat->setGeometry(widgets::twipsRect(180, 1440, 6135, 360));

    label(QStringLiteral("Preisbereich:"), 180, 1920);
    label(QStringLiteral("von:"), 180, 2280);
    m_txtpricelo = new QLineEdit(this);
    m_txtpricelo->setObjectName(QStringLiteral("txtpricelo"));
    m_txtpricelo->setGeometry(widgets::twipsRect(720, 2160, 795, 375));
    label(QStringLiteral("bis:"), 1620, 2280);
    m_txtpricehi = new QLineEdit(this);
    m_txtpricehi->setObjectName(QStringLiteral("txtpricehi"));
    m_txtpricehi->setGeometry(widgets::twipsRect(2040, 2160, 795, 375));

    m_chkbeendet = check("chkbeendet", QStringLiteral("Nur beendete Angebote"),
                         widgets::twipsRect(3720, 2220, 3375, 315));
    m_chkArtikelBez = check("chkArtikelBez", QStringLiteral("Artikelbezeichnung und Beschreibung"),
                            widgets::twipsRect(180, 2700, 4095, 315));
    m_chkNeu =
        check("chkNeu", QStringLiteral("Artikelzustand \"NEU\""), widgets::twipsRect(180, 3060, 4095, 315));
    m_chkSofort = check("chkSofort", QStringLiteral("Nur Sofort-Kaufen-Artikel"),
                        widgets::twipsRect(180, 3420, 4095, 315));
    m_chknurAuktion =
        check("chknurAuktion", QStringLiteral("Nur Auktionen"), widgets::twipsRect(180, 3780, 4095, 315));
    m_chkPayPal = check(
        "chkPayPal", QStringLiteral("Nach Angeboten suchen, die mit PayPal bezahlt werden können"),
        widgets::twipsRect(180, 4140, 8835, 315));

    label(QStringLiteral("Auszuschließende Wörter (durch Leerzeichen getrennt):"), 180, 4620);
    m_txtminus = new QPlainTextEdit(this);
    m_txtminus->setObjectName(QStringLiteral("txtminus"));
    m_txtminus->setGeometry(widgets::twipsRect(120, 4920, 7155, 855));

    m_mdsuchesave =
        button("mdsuchesave", QStringLiteral("Suche speichern"), widgets::twipsRect(7440, 4920, 1395, 375));
    m_cmdCancel =
        button("cmdCancel", QStringLiteral("Schließen"), widgets::twipsRect(7440, 5400, 1395, 375));

    onClick(m_cmdOK, this, errors::guarded([this] { cmdOK_Click(); }));
    onClick(m_mdsuchesave, this, errors::guarded([this] { mdsuchesave_Click(); }));
    onClick(m_cmdCancel, this, errors::guarded([this] { cmdCancel_Click(); }));
    // Only a choice from the list restores; typing in the field does not.
    connect(m_cmbsuche, &QComboBox::activated, this,
            errors::guarded([this](int index) { makeOptionBack(index); }));
    // The two sale classes exclude each other; only a user's click counts.
    connect(m_chkSofort, &QCheckBox::clicked, this, [this] { m_chknurAuktion->setChecked(false); });
    // setChecked() does not emit clicked, so the two handlers cannot set each other off, and
    // restoring a saved search leaves both boxes as the line has them.
    connect(m_chknurAuktion, &QCheckBox::clicked, this, [this] { m_chkSofort->setChecked(false); });

    // Comes last because it uses the controls created above.
    errors::guard([this] { Form_Load(); });
}

void frmsuche::Form_Load()
{
    VELMORA_PROC("frmsuche", "Private Sub Form_Load()");
    m_cmbsuchoption->setCurrentIndex(0);
    m_cmbKat->addItem(kAlleKategorien);
    for (const CategoryEntry& k : m_kategorien)
        m_cmbKat->addItem(k.name);
    m_cmbKat->setCurrentIndex(0);
    VELMORA_LINE;
    setcmbsuche();
    // Puts the dialog's centre on that of the parent window: with the parent's centre at (800,
    // 500) and a dialog of 600 x 400, whose own centre is (299, 199), the corner goes to (501,
    // 301).
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
}

void frmsuche::setcmbsuche()
{
    // A step that fails is skipped.
    m_colSuche.clear();
    // Cleared before the read, so a failed read leaves an empty list and no entry that points to
    // an old line.
    m_entryLine.clear();
    errors::guard([this] { m_colSuche = Read_suche(); });
    m_cmbsuche->clear();
    for (int i = 0; i < m_colSuche.size(); ++i) {
        const QString& line = m_colSuche.at(i);
        // Blank lines come only from editing the file by hand.
        if (line.trimmed().isEmpty())
            continue;
        m_cmbsuche->addItem(line.section(QLatin1Char('|'), 0, 0));
        m_entryLine.append(i);
    }
    // A combo box selects its first entry by itself when it is filled; the field has to start
    // without a choice.
    m_cmbsuche->setCurrentIndex(-1);
    m_cmbsuche->setEditText(QString());
}

SearchForm frmsuche::form() const
{
    SearchForm f;
    f.text = m_cmbsuche->currentText();
    f.mode = m_cmbsuchoption->currentIndex();
    f.categoryName = m_cmbKat->currentText();
    const int k = m_cmbKat->currentIndex();
    // Entry 0 stands for no restriction and has no number, so entry k belongs to m_kategorien[k -
    // 1]; for entry 0 the form's number keeps its default.
    if (k > 0 && k <= m_kategorien.size())
        f.categoryNumber = m_kategorien.at(k - 1).number;
    f.pricelo = m_txtpricelo->text();
    f.pricehi = m_txtpricehi->text();
    f.artikelBez = m_chkArtikelBez->isChecked();
    f.neu = m_chkNeu->isChecked();
    f.sofort = m_chkSofort->isChecked();
    f.nurAuktion = m_chknurAuktion->isChecked();
    f.payPal = m_chkPayPal->isChecked();
    f.minus = m_txtminus->toPlainText();
    f.beendet = m_chkbeendet->isChecked();
    return f;
}

QString frmsuche::makeoptionstring() const
{
    VELMORA_PROC("frmsuche", "Public Function makeoptionstring() As String");
    return optionLine(form());
}

// Example: "lampe|0|Alle Kategorien|5|20|1|0|0|1|0|defekt|0" gives the text "lampe", the first
// search mode, no category limit, prices from 5 to 20, the boxes for description and auctions
// ticked, "defekt" as excluded word, and ended offers off. Setting these controls does not start a
// search.
void frmsuche::makeOptionBack(int index)
{
    if (index < 0 || index >= m_entryLine.size())
        return;
    // split() keeps empty fields, so positions hold even when a price was left blank.
    const QStringList f = m_colSuche.at(m_entryLine.at(index)).split(QLatin1Char('|'));
    // Fields are counted from 1. has() tells a missing field from an empty one: an empty price
    // clears its control, a missing one leaves it alone.
    const auto field = [&f](int n) { return n <= f.size() ? f.at(n - 1) : QString(); };
    const auto has = [&f](int n) { return n <= f.size(); };
    if (has(2)) {
        bool ok = false;
        const int mode = field(2).toInt(&ok);
        if (ok && mode >= 0 && mode < m_cmbsuchoption->count())
            m_cmbsuchoption->setCurrentIndex(mode);
    }
    if (has(3)) {
        // The category is found by name, so a changed order of the list does no harm; a name that
        // is no longer there keeps the present choice.
        const int k = m_cmbKat->findText(field(3), Qt::MatchExactly);
        if (k >= 0)
            m_cmbKat->setCurrentIndex(k);
    }
    if (has(4))
        m_txtpricelo->setText(field(4));
    if (has(5))
        m_txtpricehi->setText(field(5));
    // The order here is that of the fields 6 to 10 and must stay in step with the saved line.
    QCheckBox* const boxes[] = {m_chkArtikelBez, m_chkNeu, m_chkSofort, m_chknurAuktion,
                                m_chkPayPal};
    for (int i = 0; i < 5; ++i) {
        if (const std::optional<bool> s = has(6 + i) ? stateOf(field(6 + i)) : std::nullopt)
            boxes[i]->setChecked(*s);
    }
    if (has(11))
        m_txtminus->setPlainText(field(11));
    if (const std::optional<bool> s = has(12) ? stateOf(field(12)) : std::nullopt)
        m_chkbeendet->setChecked(*s);
    m_cmbsuche->setEditText(field(1));
}

// Searching neither saves the terms nor closes the dialog, so they can be changed and tried again.
void frmsuche::cmdOK_Click()
{
    VELMORA_PROC("frmsuche", "Private Sub cmdOK_Click()");
    const SearchForm f = form();
    // Without a word the address would cut into its template.
    if (searchWords(f.text).join(QString()).isEmpty()) {
        desktop().message(
            MessageIcon::Critical, QString(),
            QStringLiteral("Bitte tragen Sie in das Suchfeld einen Suchbegriff ein."));
        return;
    }
    const Settings& s = settings();
    VELMORA_LINE;
    OpenLink(searchAddress(f, s.sURLSuche, s.sURLSucheBeendet, s.sPlattform), true);
}

void frmsuche::mdsuchesave_Click()
{
    VELMORA_PROC("frmsuche", "Private Sub mdsuchesave_Click()");
    if (m_cmbsuche->currentText().isEmpty()) {
        desktop().message(
            MessageIcon::Critical, QString(),
            QStringLiteral("Bitte tragen Sie in das Suchfeld einen Suchbegriff ein."));
        return;
    }
    // A "|" or a line break inside a value would shift the later fields or split the entry when it
    // is read back.
    if (!fitsOptionLine(form())) {
        desktop().message(MessageIcon::Critical, QString(),
                          QStringLiteral("Die Suche kann nicht gespeichert werden: Suchbegriff, "
                                         "Preise und ausgeschlossene Wörter dürfen kein \"|\" "
                                         "und keinen Zeilenumbruch enthalten."));
        return;
    }
    // Reads the store anew instead of using m_colSuche, which is empty after a failed read;
    // writing from that would lose the older searches.
    const QStringList old = Read_suche();
    // The new search goes to the front and the older ones follow up to the limit, so a full list
    // loses its last line. Blank lines are dropped and take no place.
    QStringList lines{makeoptionstring()};
    for (const QString& line : old) {
        if (lines.size() >= kMaxSavedSearches)
            break;
        if (!line.trimmed().isEmpty())
            lines.append(line);
    }
    VELMORA_LINE;
    Suche_ProtokolFunction(lines);
    // Shows the new entry at the top; this also empties the search field, while the other controls
    // keep their values.
    setcmbsuche();
}

void frmsuche::cmdCancel_Click()
{
    VELMORA_PROC("frmsuche", "Private Sub cmdCancel_Click()");
    reject();
}

} // namespace velmora::watcher::ui
