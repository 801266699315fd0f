/*
 * Lets the user edit the standard texts that stand in for placeholders and choose where they are
 * replaced. m_model holds the data and the current choice; the widgets only show it. A choice runs
 * downwards: a new placeholder refills the text list through showTexts, which ends in showChoice
 * for the edit field and its buttons. While a list is being filled, m_filling keeps its change
 * signals from reaching the model. OK hands the typed text and both check boxes to the model,
 * while Abbrechen just rejects.
 */
#include "template-viewer/ui/frmTexte.h"

#include "template-viewer/core/GlintavoGlobal.h"
#include "template-viewer/ui/Messages.h"

#include "common/errors/ErrorReporter.h"
#include "common/widgets/FormLook.h"
#include "common/widgets/StyledButtonSeam.h"
#include "common/widgets/chbox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStyle>
#include <QVariant>

namespace velmora::glintavo::ui {

namespace {

QWidget* pictureButton(QWidget* parent, QStyle::StandardPixmap picture, const QString& tip)
{
    QWidget* b = widgets::makeStyledButton(QString(), {}, parent);
    const QPixmap pixmap = parent->style()->standardIcon(picture).pixmap(16, 16);
    // False means that the button's class declares no PictureNormal property, so the picture is
    // set as an icon instead.
    if (!b->setProperty("PictureNormal", pixmap))
        b->setProperty("icon", QIcon(pixmap));
    b->setToolTip(tip);
    return b;
}

} // namespace

frmTexte::frmTexte(const QIcon& icon, QWidget* parent)
    : QDialog(parent), m_model(ini(), global().gsIniDatei)
{
    using widgets::twipsRect;
    setWindowTitle(QStringLiteral("Standardtexte auswählen"));
    setWindowIcon(icon);
    // CustomizeWindowHint drops the default title bar buttons; the title and the close button are
    // then asked for one by one.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The size and the positions below are in twips. At 15 twips a pixel this is 473 by 353 px.
    setFixedSize(widgets::px(7095), widgets::px(5295));
    setFont(widgets::arial(8));
    // The check boxes draw the suite's grey; the form around them shows the same.
    widgets::lightGreyFace(this);

    auto* frame = new QGroupBox(QStringLiteral("Auswahl"), this);
    frame->setGeometry(twipsRect(120, 60, 6855, 4035));
    auto* l1 = new QLabel(QStringLiteral("Platzhalter:"), frame);
    l1->setGeometry(twipsRect(120, 300, 1300, 255));
    m_cboPlatzhalter = new QComboBox(frame);
    m_cboPlatzhalter->setGeometry(twipsRect(1440, 270, 5220, 330));
    auto* l2 = new QLabel(QStringLiteral("Standardtext:"), frame);
    l2->setGeometry(twipsRect(120, 750, 1300, 255));
    m_cboText = new QComboBox(frame);
    m_cboText->setGeometry(twipsRect(1440, 720, 3900, 330));
    m_cmdNeu =
        pictureButton(frame, QStyle::SP_FileDialogNewFolder, QStringLiteral("neuen Text anlegen"));
    // Positions are relative to the group box. The three buttons are 375 wide with gaps of 45, and
    // the last ends at 6300 + 375 = 6675, level with the right edge of the edit field at 120 +
    // 6555.
    m_cmdNeu->setGeometry(twipsRect(5460, 720, 375, 330));
    m_cmdLoeschen = pictureButton(frame, QStyle::SP_TrashIcon, QStringLiteral("Text löschen"));
    m_cmdLoeschen->setGeometry(twipsRect(5880, 720, 375, 330));
    m_cmdSave = pictureButton(frame, QStyle::SP_DialogSaveButton,
                              QStringLiteral("Textänderungen speichern"));
    m_cmdSave->setGeometry(twipsRect(6300, 720, 375, 330));
    auto* l3 = new QLabel(QStringLiteral("Text (HTML):"), frame);
    l3->setGeometry(twipsRect(120, 1200, 1300, 255));
    m_txtText = new QPlainTextEdit(frame);
    m_txtText->setGeometry(twipsRect(120, 1470, 6555, 2400));

    // Each option is a check box with the first half of the sentence and a label with the rest.
    // The label is no part of the box, so eventFilter makes a click on it toggle the box too.
    m_chkVorschau = new widgets::chbox(this);
    m_chkVorschau->setCaption(QStringLiteral("Texte in der"));
    m_chkVorschau->setGeometry(twipsRect(120, 4200, 1300, 285));
    m_labVorschau = new QLabel(QStringLiteral("Vorschau ersetzen"), this);
    m_labVorschau->setGeometry(twipsRect(1440, 4215, 1800, 255));
    m_chkSpeichern = new widgets::chbox(this);
    m_chkSpeichern->setCaption(QStringLiteral("Texte beim"));
    m_chkSpeichern->setGeometry(twipsRect(120, 4560, 1300, 285));
    m_labSpeichern = new QLabel(QStringLiteral("Speichern ersetzen"), this);
    m_labSpeichern->setGeometry(twipsRect(1440, 4575, 1800, 255));
    m_labVorschau->installEventFilter(this);
    m_labSpeichern->installEventFilter(this);

    m_cmdOK = widgets::makeStyledButton(QStringLiteral("OK"), {}, this);
    m_cmdOK->setGeometry(twipsRect(4200, 4740, 1275, 375));
    m_cmdAbbrechen = widgets::makeStyledButton(QStringLiteral("Abbrechen"), {}, this);
    m_cmdAbbrechen->setGeometry(twipsRect(5640, 4740, 1275, 375));

    connect(m_cboPlatzhalter, &QComboBox::currentIndexChanged, this, errors::guarded([this](int i) {
                // The index is -1 while the list is empty, and during filling it does not come
                // from the user. Neither may reach the model.
                if (m_filling || i < 0)
                    return;
                m_model.choosePlaceholder(i);
                showTexts();
            }));
    connect(m_cboText, &QComboBox::currentIndexChanged, this, errors::guarded([this](int i) {
                if (m_filling || i < 0)
                    return;
                m_model.chooseText(i);
                showChoice();
            }));
    widgets::onStyledButtonClick(m_cmdNeu, this, errors::guarded([this] { cmdNeu_Click(); }));
    widgets::onStyledButtonClick(m_cmdLoeschen, this,
                                 errors::guarded([this] { cmdLoeschen_Click(); }));
    widgets::onStyledButtonClick(m_cmdSave, this, errors::guarded([this] { cmdSave_Click(); }));
    widgets::onStyledButtonClick(m_cmdOK, this, errors::guarded([this] { cmdOK_Click(); }));
    widgets::onStyledButtonClick(m_cmdAbbrechen, this, [this] { reject(); });

    errors::guard([this] { Form_Load(); });
}

// Reads the model before the lists are filled from it. The signals are already connected at this
// point, so m_filling is needed here, and showTexts is called by hand afterwards.
void frmTexte::Form_Load()
{
    VELMORA_PROC("frmTexte", "Private Sub Form_Load()");
    m_chkVorschau->setValue(global().gbVorschauErsetzen);
    m_chkSpeichern->setValue(global().gbSpeichernErsetzen);
    m_model.load();
    m_filling = true;
    m_cboPlatzhalter->clear();
    m_cboPlatzhalter->addItems(m_model.placeholders());
    m_cboPlatzhalter->setCurrentIndex(m_model.currentPlaceholder());
    m_filling = false;
    showTexts();
}

// Refills the text list for the current placeholder. The model is asked for the selection, so
// after cmdNeu_Click or cmdLoeschen_Click the list follows whatever the model has made current.
void frmTexte::showTexts()
{
    m_filling = true;
    m_cboText->clear();
    m_cboText->addItems(m_model.textList());
    m_cboText->setCurrentIndex(m_model.currentText());
    m_filling = false;
    showChoice();
}

void frmTexte::showChoice()
{
    m_txtText->setPlainText(m_model.text());
    // The model decides whether there is a text to edit; field, save and delete are switched
    // together so that they agree.
    const bool on = m_model.textEnabled();
    m_txtText->setEnabled(on);
    m_cmdSave->setEnabled(on);
    m_cmdLoeschen->setEnabled(on);
}

// Gives the edit field's text with CRLF line ends. Existing CRLFs are first reduced to LF, or
// "a\r\nb" would come out as "a\r\r\nb".
QString frmTexte::typed() const
{
    QString text = m_txtText->toPlainText();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void frmTexte::cmdNeu_Click()
{
    VELMORA_PROC("frmTexte", "Private Sub cmdNeu_Click()");
    const QString name =
        inputBox(this, QStringLiteral("Geben Sie die Bezeichnung für den neuen Standardtext ein:"),
                 QStringLiteral("neuer Standardtext"));
    // Only Added changes the lists, so the other two results leave the edit field, and what was
    // typed there, untouched.
    switch (m_model.newText(name)) {
    case StandardTexts::NewResult::Duplicate:
        showMessage(this,
                    QStringLiteral("Der Text ist bereits in der Liste vorhanden und kann daher "
                                   "nicht angelegt werden!"),
                    QMessageBox::Warning);
        break;
    case StandardTexts::NewResult::Added:
        showTexts();
        break;
    case StandardTexts::NewResult::Nothing:
        break;
    }
}

void frmTexte::cmdLoeschen_Click()
{
    VELMORA_PROC("frmTexte", "Private Sub cmdLoeschen_Click()");
    // Anything but Yes keeps the text, including closing the box. Yes is also the button that
    // Return presses.
    if (showMessage(this,
                    QStringLiteral("Wollen Sie diesen Standardtext wirklich komplett löschen?"),
                    QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                    QMessageBox::Yes) != QMessageBox::Yes)
        return;
    m_model.deleteText();
    showTexts();
}

void frmTexte::cmdSave_Click()
{
    VELMORA_PROC("frmTexte", "Private Sub cmdSave_Click()");
    // Shows what the model returns, which need not be exactly what was typed.
    m_txtText->setPlainText(m_model.saveText(typed()));
}

void frmTexte::cmdOK_Click()
{
    VELMORA_PROC("frmTexte", "Private Sub cmdOK_Click()");
    // The text in the edit field goes along even if it was not saved with the button before. The
    // dialog is accepted only after the model returns, so an exception from it leaves the window
    // open.
    m_model.ok(typed(), m_chkVorschau->Value(), m_chkSpeichern->Value());
    accept();
}

bool frmTexte::eventFilter(QObject* watched, QEvent* event)
{
    // The type has to be tested before the cast, as the filter sees events of other kinds as well.
    // The toggle happens on release of the left button, and the event still goes on to the base
    // class.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == m_labVorschau)
            m_chkVorschau->setValue(!m_chkVorschau->Value());
        else if (watched == m_labSpeichern)
            m_chkSpeichern->setValue(!m_chkSpeichern->Value());
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace velmora::glintavo::ui
