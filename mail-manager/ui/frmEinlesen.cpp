/*
 * Lets the user read a sale mail from the clipboard, correct the values found in it and store
 * them. The Einlesen object holds the data and does the reading and storing; the dialog mirrors
 * it. Buttons change the reader and then call showReader to refresh the boxes, while typing goes
 * the other way, from a box into the reader. m_showing keeps these two directions apart.
 */
#include "mail-manager/ui/frmEinlesen.h"

#include "mail-manager/ui/Postelo.h"

#include "common/widgets/StyledButtonSeam.h"
#include "common/widgets/WorkArea.h"

#include <QApplication>
#include <QClipboard>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace velmora::postelo::ui {

namespace {

// Boxes whose tooltip repeats their text, so that a text longer than the box can still be read in
// full.
const QSet<QString> kWithTooltip = {QStringLiteral("txtTitel"), QStringLiteral("txtMitteilung"),
                                    QStringLiteral("txtHinweise"), QStringLiteral("txtVersandinfos"),
                                    QStringLiteral("txtBezahlung")};

} // namespace

frmEinlesen::frmEinlesen(QWidget* parent)
    : QDialog(parent)
{
    dialogLooks(*this, parent, QStringLiteral("Auktionsemail einlesen"));

    auto* mailFrame = new QGroupBox(QStringLiteral("Email-Text"), this);
    m_txtEmail = new QPlainTextEdit(mailFrame);
    m_txtEmail->setFont(QFont(QStringLiteral("Courier New"), 9));
    m_txtEmail->setReadOnly(true);
    (new QVBoxLayout(mailFrame))->addWidget(m_txtEmail);

    auto addBoxes = [this](QGroupBox* frame, std::initializer_list<std::pair<const char*, const char*>> boxes) {
        auto* form = new QFormLayout(frame);
        for (const auto& [name, label] : boxes) {
            auto* edit = new QLineEdit(frame);
            // The same name serves as object name, as key in m_boxes and as box name in the
            // reader, so the three must stay identical.
            const QString n = QString::fromUtf8(name);
            edit->setObjectName(n);
            m_boxes.insert(n, edit);
            form->addRow(QString::fromUtf8(label), edit);
            connect(edit, &QLineEdit::textChanged, this, [this, n, edit](const QString& text) {
                // The tooltip follows every change, including those made by showReader; the reader
                // is told of the user's changes alone.
                if (kWithTooltip.contains(n))
                    edit->setToolTip(text);
                if (!m_showing)
                    m_reader.setBox(n, text);
            });
        }
    };
    m_fraKunde = new QGroupBox(QStringLiteral("Käufer- / Verkäuferdaten"), this);
    addBoxes(m_fraKunde, {{"txtebayName", "ebay-Name:"}, {"txtEmailAdresse", "Email Adresse:"},
                          {"txtName", "Name:"}, {"txtStrasse", "Strasse:"}, {"txtOrt", "Ort:"},
                          {"txtLand", "Land:"}});
    auto* fraAuktion = new QGroupBox(QStringLiteral("Auktionsdaten"), this);
    addBoxes(fraAuktion, {{"txtArtikelNr", "Artikelnummer:"}, {"txtTitel", "Bezeichnung:"},
                          {"txtPreis", "Preis:"}, {"txtMenge", "Menge:"}, {"txtBetrag", "Betrag:"},
                          {"txtEndeDatum", "Angebotsende:"}, {"txtMitteilung", "Mitteilung:"},
                          {"txtHinweise", "Hinweise:"}, {"txtVersandinfos", "Versandinfos:"},
                          {"txtBezahlung", "Bezahlung:"}});

    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* caption, void (frmEinlesen::*handler)()) {
        QWidget* b = widgets::makeStyledButton(QString::fromUtf8(caption), {}, this);
        b->setMinimumHeight(26);
        widgets::onStyledButtonClick(b, this, [this, handler] { (this->*handler)(); });
        buttons->addWidget(b);
        return b;
    };
    button("Email aus Zwischenablage einlesen", &frmEinlesen::cmdEinlesen_Click);
    button("Felder Löschen", &frmEinlesen::cmdLoeschen_Click);
    m_uebernehmen = button("Übernehmen", &frmEinlesen::cmdUebernehmen_Click);
    button("Abbrechen", &frmEinlesen::cmdAbbrechen_Click);
    // Nothing has been read yet. From here on showReader alone switches the button, after a read
    // or a clear, by asking the reader.
    m_uebernehmen->setEnabled(false);

    auto* right = new QVBoxLayout;
    right->addWidget(m_fraKunde);
    right->addWidget(fraAuktion);
    auto* top = new QHBoxLayout;
    top->addWidget(mailFrame, 1);
    top->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    resize(900, 560);
    new widgets::LayoutInView(this, buttons);
}

void frmEinlesen::showReader()
{
    // setText fires textChanged at once, so the flag must be up before the first box is filled and
    // down only after the last one. Otherwise the reader's own values would come back to it as
    // corrections.
    m_showing = true;
    m_txtEmail->setPlainText(m_reader.mailText());
    // Each name the reader lists needs a box from the constructor: m_boxes[n] on an unknown name
    // would insert a null pointer, and the call on it would crash.
    for (const QString& n : Einlesen::boxNames())
        m_boxes[n]->setText(m_reader.box(n));
    m_fraKunde->setTitle(m_reader.frameCaption());
    m_uebernehmen->setEnabled(m_reader.canTakeOver());
    m_showing = false;
}

void frmEinlesen::cmdEinlesen_Click()
{
    const QClipboard* clip = QApplication::clipboard();
    const QString text = clip ? clip->text() : QString();
    m_reader.cmdEinlesen(text);
    showReader();
}

void frmEinlesen::cmdLoeschen_Click()
{
    m_reader.cmdLoeschen();
    showReader();
}

void frmEinlesen::cmdUebernehmen_Click()
{
    // If the reader does not take the data over, the dialog stays open with the entries as they
    // are.
    if (m_reader.cmdUebernehmen())
        accept();
}

void frmEinlesen::cmdAbbrechen_Click()
{
    reject();
}

} // namespace velmora::postelo::ui
