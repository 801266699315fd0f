/*
 * Composes a mail from a template and sends it over SMTP or hands it to the desktop's mail
 * program, depending on the settings. Choosing a template fills subject and body from the sale's
 * fields, and for a grouped mail also from the texts of all the customer's loaded sales. The user
 * may edit both before Zuvaro1_Click takes them from the boxes, adds the footer and sends. When
 * that succeeds and a status is chosen, the status is saved for the sale or for every sale of the
 * group, and the caller's list is refreshed.
 */
#include "mail-manager/ui/frmMail.h"

#include "mail-manager/core/PosteloDb.h"
#include "mail-manager/core/Settings.h"
#include "mail-manager/core/SmtpRelay.h"
#include "mail-manager/core/Status.h"
#include "mail-manager/core/Vorlagen.h"
#include "mail-manager/ui/Postelo.h"
#include "mail-manager/ui/frmchange.h"

#include "common/widgets/BusyFocus.h"
#include "common/widgets/FormLook.h"
#include "common/widgets/StyledButtonSeam.h"
#include "common/widgets/WorkArea.h"
#include "platform/Clock.h"
#include "platform/appdir/AppDir.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::postelo::ui {

namespace {

// Holds the one opener that all windows share; setMailtoOpener replaces it through the returned
// reference.
std::function<bool(const QString&)>& mailtoOpener()
{
    static std::function<bool(const QString&)> f = [](const QString& address) {
        // Strict parsing leaves a malformed address as an invalid URL instead of repairing it, so
        // the address has to arrive fully encoded.
        return QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
    };
    return f;
}

std::function<std::optional<QString>(QWidget*)>& openChooser()
{
    static std::function<std::optional<QString>(QWidget*)> f = [](QWidget* parent) -> std::optional<QString> {
        const QString path = QFileDialog::getOpenFileName(parent, QString(), appdir::binDir(),
                                                          QStringLiteral("Vorlagen *.datV (*.datV)"));
        // The file dialog returns an empty path when it is cancelled; this becomes "no value", and
        // cmdload_Click then keeps the template shown.
        if (path.isEmpty())
            return std::nullopt;
        return path;
    };
    return f;
}

// A line edit paints its field with the base colour, not the window's; its
// text keeps the system's grey text.
void greyWhenDisabled(QLineEdit* e)
{
    QPalette pal = e->palette();
    pal.setColor(QPalette::Disabled, QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    pal.setColor(QPalette::Disabled, QPalette::Text, QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text));
    e->setPalette(pal);
}

QString plainText(const QPlainTextEdit* e)
{
    QString t = e->toPlainText();
    // The editor separates lines with a bare line feed, while mail text needs carriage return and
    // line feed. A text "a\nb" leaves here as "a\r\nb".
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

} // namespace

void frmMail::setMailtoOpener(std::function<bool(const QString&)> opener)
{
    // An empty function is ignored, so the opener can be called without a test.
    if (opener)
        mailtoOpener() = std::move(opener);
}

void frmMail::setOpenChooser(std::function<std::optional<QString>(QWidget*)> chooser)
{
    if (chooser)
        openChooser() = std::move(chooser);
}

frmMail::frmMail(const MailFields& fields, QWidget* parent, std::function<void()> refreshList)
    : QDialog(parent)
    , m_f(fields)
    , m_refresh(std::move(refreshList))
    , m_relay(new ctlSMTPRelay(this))
{
    dialogLooks(*this, parent, QStringLiteral("Mailvorlagen"));

    m_combo = new QComboBox(this);
    m_rtf1 = new QPlainTextEdit(this);
    m_txtmail = new QLineEdit(this);
    m_txtsubject = new QLineEdit(this);
    m_txtCc = new QLineEdit(this);
    m_txtBcc = new QLineEdit(this);
    m_cmbStatus = new QComboBox(this);
    m_cmbStatus->setEditable(true);
    m_cmbStatus->addItems({QStringLiteral("nicht setzen"), QStringLiteral("Geantwortet"),
                           QStringLiteral("Bestätigt"), QStringLiteral("Bezahlt"), QStringLiteral("Versendet"),
                           QStringLiteral("Bewertet"), QStringLiteral("Bewertung erhalten"),
                           QStringLiteral("Abgeschlossen")});
    // Index -1 with a text of its own means that no status is chosen yet. Zuvaro1_Click goes by
    // the index, so this text is never looked up.
    m_cmbStatus->setCurrentIndex(-1);
    m_cmbStatus->setEditText(QStringLiteral("nicht setzten"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Bitte wählen Sie die Vorlage aus!"), m_combo);
    form->addRow(QStringLiteral("An:"), m_txtmail);
    form->addRow(QStringLiteral("Betrefftext:"), m_txtsubject);
    form->addRow(QStringLiteral("Kopie (Cc):"), m_txtCc);
    form->addRow(QStringLiteral("Kopie (Bcc):"), m_txtBcc);
    auto* buttons = new QHBoxLayout;
    auto button = [&](const QString& caption, std::function<void()> handler) {
        QWidget* b = widgets::makeStyledButton(caption, {}, this);
        // The styled button does not grow for its caption on its own.
        b->setMinimumSize(std::max(140, b->fontMetrics().horizontalAdvance(caption) + 16), 26);
        widgets::onStyledButtonClick(b, this, std::move(handler));
        buttons->addWidget(b);
        return b;
    };
    button(QStringLiteral("Vorlage laden"), [this] { cmdload_Click(); });
    button(QStringLiteral("Vorlage bearbeiten"), [this] { cmdchange_Click(); });
    buttons->addStretch();
    buttons->addWidget(new QLabel(QStringLiteral("Automatisch den Status setzen:"), this));
    buttons->addWidget(m_cmbStatus);
    // Decides the button's caption and whether Cc and Bcc can be filled in; the SMTP path in
    // makemail does not read these two boxes.
    const bool handOver = settings().Standardversandmail;
    m_send = button(handOver ? QStringLiteral("An Mailprogramm übergeben") : QStringLiteral("Mail versenden"),
                    [this] { Zuvaro1_Click(); });
    button(QStringLiteral("Schliessen"), [this] { reject(); });
    m_busyFocus = new widgets::BusyFocus(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_rtf1, 1);
    layout->addLayout(buttons);
    resize(820, 600);
    new widgets::LayoutInView(this, buttons);

    // Must come before the first template is chosen, because Combo1_Click fills the text from
    // m_group. If the sales cannot be loaded, the group is built from an empty list.
    if (m_f.bGruppiert) {
        m_sales = funLoadAuktiongruppiert(m_f.sKundennr).value_or(QList<GroupEntry>());
        m_group = groupTexts(m_sales, m_f.sVersand);
    }
    const TemplateList list = readTemplateList(m_f.bVerkauf, m_f.bGruppiert);
    m_combo->addItems(list.names);
    connect(m_combo, &QComboBox::currentIndexChanged, this, &frmMail::Combo1_Click);
    // Adding the names has already made entry 0 current, before the signal was connected. Going to
    // -1 and back to 0 makes it a real change, so the first template is loaded; Combo1_Click
    // ignores the -1.
    m_combo->setCurrentIndex(-1);
    m_combo->setCurrentIndex(0);
    m_txtmail->setText(m_f.sEmail);
    const int pre = preselectedTemplate(m_f.sStatus);
    // A preselection beyond the end of the list leaves entry 0 chosen. If it is 0 itself, nothing
    // changes and the template is not loaded twice.
    if (pre < m_combo->count())
        m_combo->setCurrentIndex(pre);
    m_txtCc->setEnabled(handOver);
    m_txtBcc->setEnabled(handOver);
    if (!handOver)
        for (QLineEdit* e : {m_txtCc, m_txtBcc})
            greyWhenDisabled(e);
}

frmMail::~frmMail() = default;

void frmMail::Combo1_Click(int index)
{
    if (index < 0)
        return;
    const GroupTexts* g = m_group ? &*m_group : nullptr;
    // The position in the combo box is the template's number, so the box must keep the order of
    // readTemplateList. Any edits in the body are replaced.
    const QString text = Read_Protokoll_Version(QString::number(index), m_f.bVerkauf, m_f.bGruppiert);
    m_rtf1->setPlainText(fillBody(text, m_f, g));
    const TemplateList list = readTemplateList(m_f.bVerkauf, m_f.bGruppiert);
    // value() gives an empty subject when the list, read again here, has no entry at this
    // position.
    m_txtsubject->setText(fillSubject(list.subjects.value(index), m_f, g));
}

void frmMail::showOwnTemplate()
{
    const GroupTexts* g = m_group ? &*m_group : nullptr;
    m_rtf1->setPlainText(fillBody(readRTF(), m_f, g));
    m_txtsubject->setText(fillSubject(ownTemplateSubject(), m_f, g));
}

void frmMail::cmdload_Click()
{
    const std::optional<QString> path = openChooser()(this);
    if (!path)
        return;
    // The path is kept outside the window; showOwnTemplate takes no argument and reads the
    // template through readRTF, also after the editor has saved.
    sVorlagenDatei() = *path;
    showOwnTemplate();
}

void frmMail::ladenachspeichern()
{
    showOwnTemplate();
}

void frmMail::cmdchange_Click()
{
    // The editor calls back after saving, so the new text appears here while the editor is still
    // open.
    frmchange editor(this, [this] { ladenachspeichern(); });
    editor.exec();
}

bool frmMail::makemail(const QString& body)
{
    const Settings& s = settings();
    // With Kopie set to 1 the sender gets a copy at the own address; otherwise the copy address is
    // empty.
    const QString copy = s.Kopie == 1 ? s.Absender : QString();
    // The subject travels as the first line of the message: subject "Hallo" and body "Text" give
    // "subject: Hallo\r\nText\r\n\r\n".
    const QString msg = QStringLiteral("subject: ") + m_txtsubject->text() + QStringLiteral("\r\n") + body +
                        QStringLiteral("\r\n\r\n");
    // Qt moves the focus away from a widget that is disabled, so begin() runs before the button
    // goes off and end() after it is on again. The disabled button also keeps a second click from
    // starting another send.
    m_busyFocus->begin();
    m_send->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = false;
    QString refused;
    try {
        ok = Send_SMTP(*m_relay, s.Username + QLatin1Char('<') + s.Absender + QLatin1Char('>'), m_txtmail->text(),
                       msg, copy, true, false);
    } catch (const AddressRefused& e) {
        refused = e.description();
    } catch (...) {
        ok = false;
    }
    // Restored before the message box opens, which would otherwise show the wait cursor. Each
    // override needs exactly one restore.
    QApplication::restoreOverrideCursor();
    if (ok)
        prompter().message(Prompter::Icon::Information, programName(),
                           QStringLiteral("Email wurde erfolgreich versendet"));
    else
        prompter().message(Prompter::Icon::Critical, programName(),
                           refused.isEmpty() ? QStringLiteral("Email konnte nicht versendet werden, Verbindungsfehler")
                                             : refused);
    m_send->setEnabled(true);
    m_busyFocus->end();
    return ok;
}

// For a hand-over, true means that the opener took the address; whether the user then sends the
// mail is not known here. The status is recorded all the same.
bool frmMail::Zuvaro1_Click()
{
    const QString body = withFooter(plainText(m_rtf1));
    const Settings& s = settings();
    bool sent = false;
    if (s.Standardversandmail) {
        if (s.nobody == 1) {
            if (QClipboard* clip = QApplication::clipboard()) {
                clip->clear();
                clip->setText(body);
            }
        }
        sent = mailtoOpener()(handoverAddress(m_f, m_txtsubject->text(), m_txtCc->text(), m_txtBcc->text(), body));
    } else {
        sent = makemail(body);
    }
    // Only a mail that went out records its state.
    const int item = m_cmbStatus->currentIndex();
    // Entry 0 and index -1 both mean "do not set". The states count from 0, one less than the
    // entries: "Bezahlt" is entry 3 and is saved as state 2.
    if (sent && item >= 1) {
        const QDateTime day(Clock::instance().now().date(), QTime(0, 0));
        const qint16 index = qint16(item - 1);
        if (m_f.bGruppiert) {
            // Field 8 of a group entry is passed where a single mail passes its AuktionsID, so
            // each sale of the group gets the same state and day.
            for (const GroupEntry& e : m_sales)
                SaveStatusMail(e.value(8), day, index);
        } else {
            SaveStatusMail(m_f.sAuktionsID, day, index);
        }
        if (m_refresh)
            m_refresh();
    }
    return sent;
}

} // namespace velmora::postelo::ui
