/*
 * Lets the user edit five settings that live in the suite's INI file. The constructor builds the
 * controls, connects them and calls Form_Load, which copies settings() into them. The day limit is
 * checked while it is typed; cmdOK_Click writes the values to the file and has the reader load
 * them again, so this dialog does not change settings() directly. cmdCancel_Click closes without
 * writing.
 */
#include "watcher/ui/frmOptionen.h"

#include "watcher/core/Desktop.h"
#include "watcher/core/WatcherSettings.h"
#include "watcher/ui/AuctionIcons.h"
#include "common/widgets/FormLook.h"

#include "common/basic/Conversions.h"
#include "common/errors/ErrorReporter.h"
#include "common/suite/SuiteConfig.h"
#include "common/widgets/StyledButtonSeam.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace velmora::watcher::ui {

namespace {

// The form in which the check boxes are stored in the INI file.
QString boxText(const QCheckBox* box)
{
    return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

frmOptionen::frmOptionen(QWidget* parent) : QDialog(parent, widgets::fixedDialogFlags())
{
    setObjectName(QStringLiteral("frmOptionen"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    setWindowIcon(programIcon());
    setFixedSize(widgets::px(8400), widgets::px(4200));
    widgets::lightGreyFace(this);

    // Labels, boxes and the input field are children of this frame, so their coordinates count
    // from its corner; the two buttons belong to the dialog and count from the dialog's.
    m_frame1 = new QGroupBox(this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setGeometry(widgets::twipsRect(120, 60, 8160, 3360));

    const auto label = [this](const QString& text, const QRect& r, qreal points, bool bold) {
        auto* l = new QLabel(text, m_frame1);
        l->setFont(widgets::arial(points, bold));
        l->setGeometry(r);
        return l;
    };
    // The boxes carry no text of their own and line up in one column at 7560. Their captions are
    // separate labels, so a click on a caption does not toggle the box.
    const auto check = [this](const char* name, int top) {
        auto* c = new QCheckBox(m_frame1);
        c->setObjectName(QLatin1String(name));
        c->setGeometry(widgets::twipsRect(7560, top, 300, 300));
        return c;
    };

    label(QStringLiteral("Zeit mitlaufen lassen, alle 5 Sek. Restzeit aktualisieren"),
          widgets::twipsRect(240, 300, 7200, 300), 9.75, true);
    m_chkTimer = check("chkTimer", 300);

    label(QStringLiteral("Anzeige der beendeten Auktionen bis "), widgets::twipsRect(240, 900, 4800, 300),
          9.75, true);
    // The 90 stands until Form_Load replaces it. It is set before textChanged is connected and so
    // passes unchecked.
    m_txtredlist = new QLineEdit(QStringLiteral("90"), m_frame1);
    m_txtredlist->setObjectName(QStringLiteral("txtredlist"));
    m_txtredlist->setAlignment(Qt::AlignCenter);
    m_txtredlist->setFont(widgets::arial(9.75, true));
    m_txtredlist->setGeometry(widgets::twipsRect(5280, 840, 855, 375));
    label(QStringLiteral("Tage"), widgets::twipsRect(6240, 900, 720, 300), 9.75, true);

    label(QStringLiteral("Eigene Auktionen automatisch einlesen "), widgets::twipsRect(240, 1500, 7200, 300),
          9.75, true);
    label(QStringLiteral("(Nur in Verbindung mit der Bieterbeobachtung)"),
          widgets::twipsRect(240, 1780, 7200, 255), 8.25, false);
    m_chkeigeneauto = check("chkeigeneauto", 1500);

    label(QStringLiteral("Automatisch nach 15 Minuten neu einlesen"),
          widgets::twipsRect(240, 2280, 7200, 300), 9.75, true);
    m_chkprooftimer = check("chkprooftimer", 2280);

    label(QStringLiteral("Beim beenden \"Neu\"-markierte Auktionen demarkieren"),
          widgets::twipsRect(240, 2820, 7200, 300), 9.75, true);
    m_chkNeu = check("chkNeu", 2820);

    m_cmdOK = widgets::makeStyledButton(QStringLiteral("Übernehmen"), widgets::ButtonLook{}, this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setGeometry(widgets::twipsRect(4800, 3600, 1695, 420));
    // The styled buttons' design font, "MS Sans Serif", not the desktop's: the
    // captions fit the buttons' fixed size.
    m_cmdOK->setFont(widgets::arial(8.25));
    m_cmdCancel =
        widgets::makeStyledButton(QStringLiteral("Abbrechen"), widgets::ButtonLook{}, this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdCancel->setGeometry(widgets::twipsRect(6600, 3600, 1695, 420));
    m_cmdCancel->setFont(widgets::arial(8.25));

    // textChanged also fires for setText, so the value Form_Load puts in is checked like typed
    // input. A stored 1500 would bring up the message while the dialog is still being built, and
    // then become 1000.
    connect(m_txtredlist, &QLineEdit::textChanged, this,
            errors::guarded([this] { txtredlist_Change(); }));
    // clicked, unlike toggled, stays silent when Form_Load calls setChecked.
    connect(m_chkTimer, &QCheckBox::clicked, this, errors::guarded([this] { chkTimer_Click(); }));
    widgets::onStyledButtonClick(m_cmdOK, this, errors::guarded([this] { cmdOK_Click(); }));
    widgets::onStyledButtonClick(m_cmdCancel, this, errors::guarded([this] { cmdCancel_Click(); }));

    // Comes last because Form_Load needs the finished controls. The guard keeps an error in it
    // from leaving the constructor, so the dialog still opens.
    errors::guard([this] { Form_Load(); });
}

void frmOptionen::Form_Load()
{
    VELMORA_PROC("frmOptionen", "Private Sub Form_Load()");
    const Settings& s = settings();
    m_chkTimer->setChecked(s.bQLTimer);
    VELMORA_LINE;
    m_txtredlist->setText(QString::number(s.lRedlist));
    VELMORA_LINE;
    m_chkeigeneauto->setChecked(s.bEigeneauto);
    m_chkprooftimer->setChecked(s.bProoftimer);
    m_chkNeu->setChecked(s.bNeuDelete);
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
}

// Runs after every change of the text, not once at the end of the input. Typing 1500 passes at 1,
// 15 and 150; the last digit brings the message and turns the text into 1000. A leading 0 is
// replaced by 1 at once.
void frmOptionen::txtredlist_Change()
{
    VELMORA_PROC("frmOptionen", "Private Sub txtredlist_Change()");
    const QString text = m_txtredlist->text();
    if (!basic::IsNumeric(text)) {
        desktop().message(MessageIcon::Critical, QString(),
                          QStringLiteral("Bitte nur Zahlen eingeben!"));
        m_txtredlist->setText(QString());
        return;
    }
    const double value = basic::CDblOrZero(text);
    if (value > 1000 || value < 1) {
        desktop().message(MessageIcon::Critical, QString(),
                          QStringLiteral("Bitte nur Zahlen von 1 - 1000 eingeben!"));
        // Puts in the nearer limit. This setText calls the method again from within, and that
        // inner call ends quietly because 1 and 1000 are both allowed.
        m_txtredlist->setText(value > 1000 ? QStringLiteral("1000") : QStringLiteral("1"));
    }
}

void frmOptionen::chkTimer_Click()
{
    VELMORA_PROC("frmOptionen", "Private Sub chkTimer_Click()");
}

void frmOptionen::cmdOK_Click()
{
    VELMORA_PROC("frmOptionen", "Private Sub cmdOK_Click()");
    // All five values go into the file before the reader runs below, since it takes them from
    // there.
    const QString ini = suite::configFile();
    const QString section = QStringLiteral("QLApp");
    suite::INISetValue(ini, section, QStringLiteral("QLTimer"), boxText(m_chkTimer));
    suite::INISetValue(ini, section, QStringLiteral("Redlist"), m_txtredlist->text());
    suite::INISetValue(ini, section, QStringLiteral("Eigeneauto"), boxText(m_chkeigeneauto));
    suite::INISetValue(ini, section, QStringLiteral("Prooftimer"), boxText(m_chkprooftimer));
    suite::INISetValue(ini, section, QStringLiteral("Neudelete"), boxText(m_chkNeu));
    // A setting the reader refuses is reported here; "next" still closes.
    VELMORA_LINE;
    // On failure the dialog stays open for a correction. The values are already in the file by
    // then, and a later cancel does not take them back.
    if (!errors::guard([] { fnGetPfadeFaktorFromINI(); }))
        return;
    accept();
}

void frmOptionen::cmdCancel_Click()
{
    VELMORA_PROC("frmOptionen", "Private Sub cmdCancel_Click()");
    reject();
}

} // namespace velmora::watcher::ui
