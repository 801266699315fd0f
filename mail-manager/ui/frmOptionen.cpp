/*
 * Builds the modal settings dialog with a general page and a mail page, fills it from the loaded
 * settings and writes it back when the user confirms. Two tables tie each text box to its label
 * and its section and key in the settings file, so the same rows drive both the layout and the
 * saving. Loading goes box by box instead, by fixed index. The constructor connects the toggle
 * handlers before it sets the loaded values, because those handlers decide which mail boxes can be
 * edited. Cancelling closes the dialog without writing anything.
 */
#include "mail-manager/ui/frmOptionen.h"

#include "mail-manager/core/PasswordStore.h"
#include "mail-manager/core/Settings.h"

#include "common/settingsfile/modIni.h"
#include "common/widgets/FormLook.h"
#include "common/widgets/StyledButtonSeam.h"
#include "common/widgets/WorkArea.h"
#include "platform/appdir/AppDir.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velmora::postelo::ui {

namespace {

// Ties one text box to its caption and its place in the settings file. The index is the position
// in m_txt, not the row in the table, so rows can be reordered freely. A new row also needs its
// own setText line in the constructor, or OK would save an empty box.
struct Field
{
    int index;
    const char* label;
    const char* section;
    const char* key;
};

const Field kGeneral[] = {
    {0, "Kontoinhaber:", "Konto", "Standardkontoinhaber"},
    {1, "Kontonummer:", "Konto", "Standardkontonummer"},
    {2, "BLZ:", "Konto", "StandardBLZ"},
    {3, "Name der Bank:", "Konto", "Standardbank"},
    {4, "Standardpreis versicherter Versand:", "Konto", "versicherterversand"},
    {6, "Benutzerdefinierter Eintrag für [#HTTPLINK1#]:", "Main", "HTTPLink1"},
    {9, "Benutzerdefinierter Eintrag für [#HTTPLINK2#]:", "Main", "HTTPLink2"},
};
// Row order is display order: server, port, sender, account. The password box, index 11, is left
// out because it is stored through storePassword() and not as a plain key.
const Field kMailing[] = {
    {5, "Postausgang (SMTP):", "Konto", "SMTPServer"},
    {8, "Postausgangsport (SMTP): Standard = 25", "Konto", "SMTPPort"},
    {7, "Absender (Emailadresse):", "Konto", "Absender"},
    {10, "SMTP-Kontoname:", "Konto", "Konto"},
};

} // namespace

frmOptionen::frmOptionen(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Einstellungen"));
    setModal(true);
    setFont(widgets::arial(8));
    // The boxes must exist before the tables are walked, since the rows pick them by index.
    // addRow() later moves each one into its page's frame, so hiding a frame hides its boxes too.
    for (auto& t : m_txt)
        t = new QLineEdit(this);
    m_txt[11]->setEchoMode(QLineEdit::Password);

    auto* intro = new QLabel(QStringLiteral("Bitte tragen Sie hier Ihre Daten ein, damit diese automatisch "
                                            "eingefügt werden können."),
                             this);
    intro->setWordWrap(true);
    auto* pages = new QHBoxLayout;
    m_page1 = widgets::makeStyledButton(QStringLiteral("Allgemein"), {}, this);
    m_page2 = widgets::makeStyledButton(QStringLiteral("Emailversand"), {}, this);
    for (QWidget* b : {m_page1, m_page2}) {
        b->setMinimumSize(120, 26);
        pages->addWidget(b);
    }
    pages->addStretch();
    widgets::onStyledButtonClick(m_page1, this, [this] { Zuvaro1_Click(); });
    widgets::onStyledButtonClick(m_page2, this, [this] { Zuvaro2_Click(); });

    m_frame1 = new QFrame(this);
    auto* f1 = new QFormLayout(m_frame1);
    for (const Field& f : kGeneral)
        f1->addRow(QString::fromUtf8(f.label), m_txt[f.index]);

    m_frame2 = new QFrame(this);
    auto* f2 = new QFormLayout(m_frame2);
    // Both radio buttons share m_frame2 as parent, which is what makes Qt treat them as mutually
    // exclusive.
    m_option1 = new QRadioButton(QStringLiteral("Standardemailprogramm nutzen (einfache Datenübergabe)"), m_frame2);
    m_option2 = new QRadioButton(QStringLiteral("Direkt versenden über einen SMTP-Server"), m_frame2);
    m_pro20 = new QCheckBox(QStringLiteral("Leerzeichen im Betreff mit %20 ersetzen (für den Email-Client BAT)"), m_frame2);
    m_nobody = new QCheckBox(QStringLiteral("Bodytext der Email nicht an Email-Client übergeben (BAT und IncrediMail)"), m_frame2);
    m_nobody->setToolTip(QStringLiteral("Der Text kann dann per StrgV einfacher reinkopiert werden"));
    m_check1 = new QCheckBox(QStringLiteral("Kopie an Absender schicken (Empfehlenswert)"), m_frame2);
    m_check2 = new QCheckBox(QStringLiteral("Server erfordert Authentifizierung (nicht mit dem Pop3 Kennwort verwechseln)"), m_frame2);
    f2->addRow(m_option1);
    f2->addRow(m_pro20);
    f2->addRow(m_nobody);
    f2->addRow(m_option2);
    for (const Field& f : kMailing) {
        // Puts the two check boxes between the sender and the account name, so the authentication
        // switch stands directly above the account and password it enables.
        if (f.index == 10) {
            f2->addRow(m_check1);
            f2->addRow(m_check2);
        }
        f2->addRow(QString::fromUtf8(f.label), m_txt[f.index]);
    }
    f2->addRow(QStringLiteral("SMTP-Kennwort:"), m_txt[11]);
    // Either button: when the loaded value checks Option2, Option1 was never on and does not toggle.
    for (QRadioButton* o : {m_option1, m_option2})
        connect(o, &QRadioButton::toggled, this, [this] { Option_Click(); });
    connect(m_check2, &QCheckBox::toggled, this, [this] { Check2_Click(); });

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    QWidget* ok = widgets::makeStyledButton(QStringLiteral("Übernehmen"), {}, this);
    QWidget* cancel = widgets::makeStyledButton(QStringLiteral("Abbrechen"), {}, this);
    for (QWidget* b : {ok, cancel}) {
        b->setMinimumSize(120, 26);
        bottom->addWidget(b);
    }
    widgets::onStyledButtonClick(ok, this, [this] { cmdOK_Click(); });
    widgets::onStyledButtonClick(cancel, this, [this] { reject(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(pages);
    layout->addWidget(m_frame1);
    layout->addWidget(m_frame2);
    layout->addStretch();
    layout->addLayout(bottom);
    new widgets::LayoutInView(this, bottom);

    // Every box starts greyed; the loaded values open them up.
    for (int i : {5, 7, 8, 10, 11})
        m_txt[i]->setEnabled(false);
    const Settings& s = settings();
    m_txt[0]->setText(s.Standardkontoinhaber);
    m_txt[1]->setText(s.Standardkontonummer);
    m_txt[2]->setText(s.StandardBLZ);
    m_txt[3]->setText(s.Standardbank);
    m_txt[4]->setText(s.versicherterversand);
    m_txt[5]->setText(s.SMTPServer);
    m_txt[6]->setText(s.HTTPLink1);
    m_txt[7]->setText(s.Absender);
    m_txt[8]->setText(QString::number(s.SMTPPort));
    m_txt[9]->setText(s.HTTPlink2);
    m_txt[10]->setText(s.Konto);
    m_txt[11]->setText(s.Kennwort);
    // On a fresh pair, setting false changes nothing and emits no signal. With Standardversandmail
    // false, the first call does nothing and the second checks m_option2, whose toggle then
    // enables boxes 5, 7 and 8.
    m_option1->setChecked(s.Standardversandmail);
    m_option2->setChecked(!s.Standardversandmail);
    // Exactly 1 ticks a box. Any other value, such as 2, shows as unticked and is saved as 0 on
    // OK.
    m_check1->setChecked(s.Kopie == 1);
    m_check2->setChecked(s.Auth == 1);
    m_pro20->setChecked(s.prozent20 == 1);
    m_nobody->setChecked(s.nobody == 1);
    Zuvaro1_Click();
}

void frmOptionen::Zuvaro1_Click()
{
    m_frame2->hide();
    m_frame1->show();
    // The button of the visible page is disabled, so it marks the current page and the other one
    // stays clickable.
    m_page1->setEnabled(false);
    m_page2->setEnabled(true);
}

void frmOptionen::Zuvaro2_Click()
{
    m_frame1->hide();
    m_frame2->show();
    m_page2->setEnabled(false);
    m_page1->setEnabled(true);
}

// Reads m_option2 rather than the sender, so it gives the right result whichever button toggled,
// and running it twice on one switch does no harm.
void frmOptionen::Option_Click()
{
    const bool smtp = m_option2->isChecked();
    for (int i : {5, 8, 7})
        m_txt[i]->setEnabled(smtp);
}

// Account and password follow the authentication box alone, regardless of the chosen sending
// method.
void frmOptionen::Check2_Click()
{
    const bool on = m_check2->isChecked();
    m_txt[10]->setEnabled(on);
    m_txt[11]->setEnabled(on);
}

// Saves both pages, including the hidden one and greyed boxes, so switching a feature off keeps
// the values typed for it. subInitApp() comes after all the writes and before accept(), so it runs
// with the new values already stored when the caller gets control back.
void frmOptionen::cmdOK_Click()
{
    static const settingsfile::modIni ini;
    const QString file = appdir::configIni();
    auto write = [&](const char* section, const char* key, const QString& value) {
        ini.funIni_SetString(file, QString::fromUtf8(section), QString::fromUtf8(key), value, false);
    };
    for (const Field& f : kGeneral)
        write(f.section, f.key, m_txt[f.index]->text());
    for (const Field& f : kMailing)
        write(f.section, f.key, m_txt[f.index]->text());
    // This choice is stored as the word True or False, unlike the check boxes below, which are
    // stored as 1 or 0.
    write("Konto", "Standardversandmail", m_option1->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    auto flag = [](const QCheckBox* c) { return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };
    write("Konto", "Kopie", flag(m_check1));
    write("Konto", "Auth", flag(m_check2));
    write("Konto", "Prozent20", flag(m_pro20));
    write("Konto", "nobody", flag(m_nobody));
    storePassword(m_txt[11]->text());
    subInitApp();
    accept();
}

} // namespace velmora::postelo::ui
