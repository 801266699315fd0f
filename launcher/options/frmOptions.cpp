/*
 * Builds the settings dialog and moves values between its controls, the globals and the stores.
 * load() fills the controls; uebernehmen() checks the input, stores it and then sends
 * rereadSettings so that the settings are read again. Four timer rows share one index for their
 * labels, interval lists, switches and m_reset, which marks the rows whose time is set to now at
 * the next apply. The buttons hang on one table that serves both clicks and the Return key.
 */
#include "launcher/options/frmOptions.h"

#include "common/widgets/FormLook.h"

#include "common/data/Globals.h"
#include "common/data/UserData.h"
#include "launcher/options/UserOptions.h"
#include "common/errors/ErrorReporter.h"
#include "common/suite/AddressTemplates.h"
#include "common/suite/IniValues.h"
#include "common/suite/SuiteConfig.h"
#include "common/support/modSettingManager.h"
#include "common/widgets/StyledButtonSeam.h"
#include "common/widgets/WorkArea.h"
#include "common/widgets/chbox.h"
#include "launcher/globals/LauncherGlobals.h"
#include "platform/Clock.h"
#include "platform/profile/IniFile.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>

#include <algorithm>

namespace velmora::launcher {

using namespace data;

namespace {

constexpr const char* kModule = "frmOptions";

using widgets::px;

QRect pxRect(int left, int top, int width, int height)
{
    return {px(left), px(top), px(width), px(height)};
}

QString austrianSiteDomain()
{
    return QStringLiteral("ebay.at");
}

QFont arial(bool italic)
{
    QFont f(QStringLiteral("Liberation Sans"));
    // At 96 dots per inch, 9.75 points are 9.75 * 96 / 72 = 13 pixels.
    f.setPixelSize(13); // 9.75 points
    f.setBold(true);
    f.setItalic(italic);
    return f;
}

QString onOff(bool on)
{
    return on ? QStringLiteral("Aktiviert") : QStringLiteral("Deaktiviert");
}

// These words go into the settings file; those from onOff() are captions for the screen.
QString trueFalse(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// The member-name rules ask and tell through the window's boxes.
class OptionsBoxes : public UserOptionsUi
{
public:
    // Keeps references to the window and its hooks, so it is made on the stack for a single run
    // and must not outlive them.
    OptionsBoxes(frmOptions& window, const frmOptions::Hooks& hooks)
        : m_window(window), m_hooks(hooks)
    {
    }
    bool askYesNo(const QString& question) override
    {
        // The window may close while the question waits (by code, or as the
        // program ends): its answer then belongs to a run that is over.
        const QPointer<frmOptions> window(&m_window);
        // Noted before asking, so that a window which was not visible to begin with does not lose
        // its Yes for that reason.
        const bool shown = m_window.isVisible();
        // Without a hook the answer is No.
        answeredYes = m_hooks.askYesNo && m_hooks.askYesNo(question);
        if (!window || (shown && !window->isVisible()))
            answeredYes = false;
        return answeredYes;
    }
    void showMessage(const QString& text) override { emit m_window.critical(text); }
    // Read after the rules have run, because deleteStandardUserAsked returns names after a Yes and
    // after a No alike.
    bool answeredYes = false;

private:
    frmOptions& m_window;
    const frmOptions::Hooks& m_hooks;
};

} // namespace

bool frmOptions::questionBox(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text,
                    QMessageBox::Yes | QMessageBox::No);
    // Return answers Yes; any result other than Yes, such as closing the box, counts as No.
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

const QStringList& frmOptions::intervalTexts()
{
    // The position in this list is what gets stored: 0 is 15 minutes and 6 is 12 hours. load()
    // selects by it and uebernehmen() writes it, so reordering the entries would change the
    // meaning of settings already stored.
    static const QStringList texts = {QStringLiteral("15 Min."),  QStringLiteral("30 Min."),
                                      QStringLiteral("  1 Std."), QStringLiteral("  3 Std."),
                                      QStringLiteral("  5 Std."), QStringLiteral("  8 Std."),
                                      QStringLiteral("12 Std.")};
    return texts;
}

frmOptions::frmOptions(Hooks hooks, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    setFixedSize(px(8685), px(9390));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(pal);
    buildControls();
    // Needs the three foot buttons, so it comes after buildControls().
    new widgets::FootInView(this, {m_cmdOK, m_cmdueb, m_cmdcancel});
    // load() throws errors::Error for a stored value its lists do not have, hence the guard around
    // it.
    errors::guard([this] { load(); });
}

frmOptions::~frmOptions() = default;

void frmOptions::buildControls()
{
    auto frame = [this](const QString& caption, int l, int t, int w, int h) {
        auto* box = new QGroupBox(caption, this);
        box->setFont(arial(true));
        box->setGeometry(pxRect(l, t, w, h));
        return box;
    };
    // Takes its parent as an argument because labels sit inside the group boxes, and their places
    // count from the box's corner.
    auto label = [](QWidget* parent, const QString& text, int l, int t, int w = 5500, int h = 255) {
        auto* lab = new QLabel(text, parent);
        lab->setFont(arial(false));
        lab->setGeometry(pxRect(l, t, w, h));
        return lab;
    };
    auto makeSwitch = [this](QWidget* parent, int l, int t) {
        auto* box = new widgets::chbox(parent);
        box->setGeometry(pxRect(l, t, 1215, 255));
        // One handler serves the switches of the rows and the general ones; switchChanged() finds
        // out by pointer whether a row belongs to the box.
        connect(box, &widgets::chbox::Change, this,
                errors::guarded([this, box] { switchChanged(box); }));
        return box;
    };
    // Buttons are children of the dialog itself, so their places count from the window's corner
    // even where they appear inside a frame.
    auto button = [this](const QString& caption, int l, int t, int w, int h) {
        widgets::ButtonLook look;
        look.ButtonType = 3;
        QWidget* b = widgets::makeStyledButton(caption, look, this);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(11); // 8.25 points
        font.setBold(false);
        font.setItalic(false);
        b->setFont(font);
        b->setGeometry(pxRect(l, t, w, h));
        return b;
    };

    QGroupBox* frame1 =
        frame(QStringLiteral("Timer-Optionen der einzelnen Anwendungen"), 120, 360, 8415, 2475);
    // These texts, the tops below and the arrays in load() share one row order. The Row values
    // must match it, since the tool and time tables index the same controls through them.
    const QString rowTexts[4] = {
        QStringLiteral("Überprüfung auf neue Bewertungen alle:"),
        QStringLiteral("Überprüfung der eigenen Auktionen auf Morbekus alle:"),
        QStringLiteral("Überprüfung der Auktionen in der Beobachtung alle:"),
        QStringLiteral("Überprüfung der Verkäufer auf neue Auktionen:")};
    const int labelTops[4] = {480, 960, 1440, 1890};
    const int listTops[4] = {390, 870, 1350, 1800};
    const int switchTops[4] = {480, 960, 1410, 1860};
    const int offTops[4] = {480, 960, 1440, 1920};
    for (int row = 0; row < 4; ++row) {
        m_offLabel[row] = new QLabel(QStringLiteral("Deaktiviert"), frame1);
        m_offLabel[row]->setFont(widgets::arial(8.25));
        m_offLabel[row]->setGeometry(pxRect(7080, offTops[row], 1215, 255));
        // Seen only where the row's switch is hidden.
        m_offLabel[row]->hide();
        m_rowLabel[row] = label(frame1, rowTexts[row], 120, labelTops[row]);
        m_interval[row] = new QComboBox(frame1);
        m_interval[row]->setFont(arial(false));
        m_interval[row]->setGeometry(pxRect(5760, listTops[row], 1215, 360));
        m_interval[row]->addItems(intervalTexts());
        // activated comes from a choice by the user and not from setCurrentIndex(), so load() can
        // set positions without marking a row for a new time.
        connect(m_interval[row], &QComboBox::activated, this,
                errors::guarded([this, row](int position) { chooseInterval(Row(row), position); }));
        m_switch[row] = makeSwitch(frame1, 7080, switchTops[row]);
    }

    QGroupBox* frame3 =
        frame(QStringLiteral("Standard-Username (Ebay-Name):"), 120, 3000, 4815, 975);
    m_cmbUser = new QComboBox(frame3);
    m_cmbUser->setEditable(true);
    m_cmbUser->setFont(arial(false));
    m_cmbUser->setGeometry(pxRect(120, 360, 3855, 360));
    // The window position 4260, 3360 is 4140, 360 within the frame at 120, 3000, just right of the
    // name list, which ends at 3975. Made after the frame, the button lies on top of it.
    m_cmddelete = button(QStringLiteral("\u2716"), 4260, 3360, 495, 345);
    m_cmddelete->setStyleSheet(QStringLiteral("color: #C00000;"));
    m_cmdprotokol = button(QStringLiteral("Protokoll anzeigen"), 6300, 3360, 1455, 375);

    QGroupBox* frame4 = frame(QString(), 120, 4080, 8415, 1035);
    m_chkUseProxy = new QCheckBox(QStringLiteral("Proxyserver verwenden"), frame4);
    m_chkUseProxy->setFont(arial(true));
    m_chkUseProxy->setGeometry(pxRect(60, 0, 2775, 255));
    m_label4 = label(frame4, QStringLiteral("Proxy Server: "), 120, 300, 1400);
    m_txtProxyServer = new QLineEdit(frame4);
    m_txtProxyServer->setGeometry(pxRect(1560, 300, 6675, 285));
    m_label3 = label(frame4, QStringLiteral("Port:"), 120, 660, 1400);
    m_txtProxyPort = new QLineEdit(frame4);
    m_txtProxyPort->setGeometry(pxRect(1560, 660, 1095, 285));
    for (QWidget* w :
         {static_cast<QWidget*>(m_label4), static_cast<QWidget*>(m_label3),
          static_cast<QWidget*>(m_txtProxyServer), static_cast<QWidget*>(m_txtProxyPort)})
        w->setEnabled(false);
    // clicked is not sent by setChecked(), so load() calls proxyClicked() itself.
    connect(m_chkUseProxy, &QCheckBox::clicked, this, errors::guarded([this] { proxyClicked(); }));

    QGroupBox* frame2 = frame(QStringLiteral("Allgemeine Einstellungen"), 120, 5220, 8415, 3435);
    label(frame2, QStringLiteral("Sound:"), 240, 360, 3800);
    m_chbSound = makeSwitch(frame2, 4080, 360);
    label(frame2, QStringLiteral("Ebay-Zeit bei jedem Start aktualisieren:"), 240, 780, 3800);
    m_chbTime = makeSwitch(frame2, 4080, 780);
    label(frame2, QStringLiteral("Anwendung minimiert starten:"), 240, 1200, 3800);
    m_chkmini = makeSwitch(frame2, 4080, 1200);
    label(frame2, QStringLiteral("Prüfen auf Internetverbindung:"), 240, 1620, 3800);
    m_chbInet = makeSwitch(frame2, 4080, 1620);
    label(frame2, QStringLiteral("Velmora Browser in Anwendungen:"), 240, 2040, 3800);
    m_chbBrowser = makeSwitch(frame2, 4080, 2040);
    label(frame2, QStringLiteral("Bei jedem Start auf Updates prüfen"), 240, 2460, 3800);
    m_chbUpdates = makeSwitch(frame2, 4080, 2460);
    label(frame2, QStringLiteral("Plattform:"), 240, 2880, 1000);
    m_cmbplattform = new QComboBox(frame2);
    m_cmbplattform->setFont(arial(false));
    m_cmbplattform->setGeometry(pxRect(1260, 2820, 2115, 360));
    // Lies over frame2 in the same way: 5700, 5940 is 5580, 720 within the frame at 120, 5220.
    m_cmdebaytime = button(QStringLiteral("Zeit jetzt aktualisieren"), 5700, 5940, 1695, 375);

    m_cmdOK = button(QStringLiteral("OK"), 4380, 8700, 1215, 375);
    m_cmdueb = button(QStringLiteral("Übernehmen"), 5880, 8700, 1215, 375);
    m_cmdcancel = button(QStringLiteral("Schließen"), 7320, 8700, 1215, 375);

    // Clicks and the Return key both look here. A button left out would not react to a click, and
    // Return on it would act as OK.
    m_buttons = {{m_cmdOK, &frmOptions::cmdOK_Click},
                 {m_cmdueb, &frmOptions::cmdueb_Click},
                 {m_cmdcancel, &frmOptions::cmdcancel_Click},
                 {m_cmddelete, &frmOptions::cmddelete_Click},
                 {m_cmdprotokol, &frmOptions::cmdprotokol_Click},
                 {m_cmdebaytime, &frmOptions::cmdebaytime_Click}};
    // The init-capture gives the lambda its own copy of the member pointer; before C++20 a
    // structured binding cannot be captured directly.
    for (const auto& [button, click] : m_buttons)
        widgets::onStyledButtonClick(button, this, [this, click = click] { (this->*click)(); });

    // Return is decided here before any control sees it: a desktop's theme
    // may have a field, a check box or a list take it for itself.
    installEventFilter(this);
    // findChildren searches recursively and so reaches the controls inside the frames. It has to
    // come last, as a widget made later would go without the filter.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void frmOptions::load()
{
    VELMORA_PROC(kModule, "Private Sub Form_Load()");
    const Globals& g = globals();
    const LauncherGlobals& l = launcherGlobals();
    // Comes before the name is set, because readcmbnew() leaves the edit text empty.
    readcmbnew();
    // Set as text and not as a selection, so the standard user is shown even if the stored names
    // do not contain it.
    m_cmbUser->setEditText(g.sStandardUser);

    VELMORA_LINE;
    const qint32 timers[4] = {l.lTimerQR, l.lTimerQM, l.lTimerQL, l.lTimerQK};
    const bool enabled[4] = {l.bEnabledQR, l.bEnabledQM, l.bEnabledQL, l.bEnabledQK};
    for (int row = 0; row < 4; ++row) {
        // A stored position the list does not have cannot be selected.
        if (timers[row] < 0 || timers[row] >= m_interval[row]->count())
            throw errors::Error(380, QStringLiteral("Ungültiger Eigenschaftswert"));
        m_interval[row]->setCurrentIndex(timers[row]);
        m_switch[row]->setValue(enabled[row]);
        // Called directly as well, so that caption and interval list are right whether or not
        // setValue() sends Change.
        switchChanged(m_switch[row]);
    }
    for (auto [box, on] : {std::pair{m_chbSound, l.bSound}, std::pair{m_chbTime, l.bTime},
                           std::pair{m_chkmini, l.bMini}}) {
        box->setValue(on);
        switchChanged(box);
    }

    VELMORA_LINE;
    // Tools that are not installed: the row's switch goes off and out of sight.
    const std::pair<Row, QString> tools[] = {{RowQK, l.sToolKivento},
                                             {RowQR, l.sToolRezumo},
                                             {RowQM, l.sToolMorbeku},
                                             {RowQL, l.sToolLotrava}};
    // Runs after the rows have taken their stored values, so a tool marked "no" ends switched off
    // whatever was stored. The hidden switch still counts at the next apply: with sToolKivento
    // "no", Sellerenabled is written as False.
    for (const auto& [row, tool] : tools) {
        if (tool != QLatin1String("no"))
            continue;
        m_switch[row]->setValue(false);
        switchChanged(m_switch[row]);
        m_switch[row]->setVisible(false);
        m_offLabel[row]->show();
        m_rowLabel[row]->setEnabled(false);
    }

    m_chbInet->setValue(g.bCheckInet);
    switchChanged(m_chbInet);
    m_chbBrowser->setValue(l.bSurfano);
    switchChanged(m_chbBrowser);

    m_chkUseProxy->setChecked(l.lProxy == 1);
    // Brings the four proxy controls into line with the box, which setChecked() alone does not do.
    proxyClicked();
    m_txtProxyServer->setText(l.sProxyServer);
    m_txtProxyPort->setText(l.sProxyPort);

    // switchChanged() has marked each row that was switched on above. Clearing the marks keeps an
    // apply without changes from restarting those timers, so this must stay after the last call
    // for a row.
    for (bool& flag : m_reset)
        flag = false;

    m_chbUpdates->setValue(l.sUpdate == QLatin1String("1"));
    switchChanged(m_chbUpdates);

    VELMORA_LINE;
    m_cmbplattform->clear();
    m_cmbplattform->addItem(suite::germanSiteDomain());
    m_cmbplattform->addItem(austrianSiteDomain());
    // The stored platform has to equal one of the two entries exactly. The check comes near the
    // end, so on an error the other controls are already filled.
    const int site = m_cmbplattform->findText(g.sPlattform, Qt::MatchExactly);
    if (site < 0)
        throw errors::Error(380, QStringLiteral("Ungültiger Eigenschaftswert"));
    m_cmbplattform->setCurrentIndex(site);
    m_cmdueb->setEnabled(true);
}

void frmOptions::switchChanged(widgets::chbox* box)
{
    VELMORA_PROC(kModule, "Private Sub chbox_Change()");
    box->setCaption(onOff(box->Value()));
    for (int row = 0; row < 4; ++row) {
        if (box != m_switch[row])
            continue;
        m_interval[row]->setEnabled(box->Value());
        // Switching a row on marks it for a new time at the next apply, and switching it off takes
        // the mark back: on and then off again leaves none.
        m_reset[row] = box->Value();
        m_cmdueb->setEnabled(true);
        return;
    }
    // The update switch belongs to no row and leaves the apply button as it stands.
    if (box != m_chbUpdates)
        m_cmdueb->setEnabled(true);
}

void frmOptions::chooseInterval(Row row, int position)
{
    VELMORA_PROC(kModule, "Private Sub cmbInterval_Click()");
    m_interval[row]->setCurrentIndex(position);
    m_cmdueb->setEnabled(true);
    // A new interval counts from the apply, so the row is marked. A row that is off needs no mark
    // here, as switching it on sets one.
    if (m_switch[row]->Value())
        m_reset[row] = true;
}

void frmOptions::proxyClicked()
{
    VELMORA_PROC(kModule, "Private Sub chkUseProxy_Click()");
    // Text in the fields stays when they are disabled; uebernehmen() does not store it while the
    // box is off.
    const bool on = m_chkUseProxy->isChecked();
    m_label4->setEnabled(on);
    m_label3->setEnabled(on);
    m_txtProxyServer->setEnabled(on);
    m_txtProxyPort->setEnabled(on);
}

void frmOptions::readcmbnew()
{
    VELMORA_PROC(kModule, "Public Sub readcmbnew()");
    m_cmbUser->clear();
    m_cmbUser->setEditText(QString());
    // Without a database the list simply stays empty.
    if (db::Database* db = m_hooks.database ? m_hooks.database() : nullptr)
        m_cmbUser->addItems(data::read_AllUserStandard(*db));
    // Adding items to an empty combo box selects the first one, so selection and text are cleared
    // again after the filling.
    m_cmbUser->setCurrentIndex(-1);
    m_cmbUser->setEditText(QString());
}

void frmOptions::cmddelete_Click()
{
    errors::guard([this] {
        db::Database* db = m_hooks.database ? m_hooks.database() : nullptr;
        if (!db)
            return;
        // Lives here and not in the window, so its answer can still be read if the window goes
        // away during the question.
        OptionsBoxes boxes(*this, m_hooks);
        const auto names = deleteStandardUserAsked(*db, m_cmbUser->currentText(), boxes);
        // After a No the list needs no refill. The window may even be gone by then, so no member
        // is touched before this test.
        if (!names || !boxes.answeredYes)
            return;
        m_cmbUser->clear();
        m_cmbUser->setEditText(QString());
        m_cmbUser->addItems(*names);
        // The first name is selected because deleteStandardUserAsked has just made it the standard
        // user; -1 selects nothing in an empty list.
        m_cmbUser->setCurrentIndex(names->isEmpty() ? -1 : 0);
        if (names->isEmpty())
            m_cmbUser->setEditText(QString());
        m_cmdueb->setEnabled(true);
    });
}

bool frmOptions::proxyPortValid() const
{
    bool ok = false;
    const int port = m_txtProxyPort->text().toInt(&ok);
    // "8080" passes; an empty field, "80a", "0" and "65536" do not. toInt() reports the first two
    // through ok, the range test catches the others.
    return ok && port >= 1 && port <= 65535;
}

bool frmOptions::uebernehmen()
{
    // Becomes true as the last step, so an early return or an error on the way gives the caller
    // false.
    bool applied = false;
    errors::guard([&] {
        VELMORA_PROC(kModule, "Public Sub uebernehmen()");
        Globals& g = globals();
        LauncherGlobals& l = launcherGlobals();
        // The input is checked in full before the first write, so a refusal at one of these checks
        // leaves settings and memory as they were.
        const QString user = m_cmbUser->currentText();
        // A name of blanks only is no member name either.
        if (user.trimmed().isEmpty()) {
            emit critical(QStringLiteral("Bitte geben Sie Ihren StandardUser (Ebaynamen) ein"));
            return;
        }
        // The port matters only while the proxy is on; otherwise whatever stands in the disabled
        // field is let through.
        if (m_chkUseProxy->isChecked() && !proxyPortValid()) {
            emit critical(QStringLiteral(
                "Bitte geben Sie als Proxy-Port eine ganze Zahl von 1 bis 65535 ein."));
            return;
        }
        // A line break would change the settings file's structure: refused before
        // anything is said about a change or stored.
        if (!IniFile::canWrite(QStringLiteral("User"), QStringLiteral("Username"), user)) {
            emit critical(QStringLiteral(
                "Der Ebayname darf keinen Zeilenumbruch enthalten. Bitte geben Sie ihn in "
                "einer Zeile ein."));
            return;
        }
        // Compared now, because applyStandardUser overwrites g.sStandardUser and the change could
        // no longer be told afterwards.
        const bool userChanged = user != g.sStandardUser;
        const bool platformChanged = m_cmbplattform->currentText() != g.sPlattform;

        VELMORA_LINE;
        const QString ini = suite::configFile();
        const auto write = [&](const char* section, const char* key, const QString& value) {
            return suite::INISetValue(ini, QString::fromLatin1(section), QString::fromLatin1(key),
                                      value);
        };
        // Username, the member in memory and the stored names.
        OptionsBoxes boxes(*this, m_hooks);
        if (db::Database* db = m_hooks.database ? m_hooks.database() : nullptr) {
            // False means the name was refused, with a message already given, so the remaining
            // settings are not written either.
            if (!applyStandardUser(*db, user, boxes))
                return;
        } else {
            // Without a database, the name goes to the settings file and into memory, and just the
            // list of stored names is left out.
            write("User", "Username", user);
            g.sStandardUser = user;
        }
        // Said once the name is stored, not before.
        if (userChanged) {
            // If name and platform have both changed, this message alone appears; it asks for the
            // same restart.
            emit critical(QStringLiteral(
                "Der Standarduser wurde geändert. Bitte Starten Sie die (Quor) Anwendungen "
                "neu um die Einstellung zu übernehmen."));
        } else if (platformChanged) {
            emit critical(
                QStringLiteral("Die Auktionsplattform wurde geändert. Bitte Starten Sie die (Quor) "
                               "Anwendungen neu um die Einstellung zu übernehmen."));
        }

        VELMORA_LINE;
        // Read once, so the rows marked for a new time all get the same one.
        const QString now = suite::generalDate(Clock::instance().now());
        const std::pair<Row, const char*> timeKeys[] = {{RowQM, "Morbekutime"},
                                                        {RowQR, "Bewertungtime"},
                                                        {RowQL, "Watchertime"},
                                                        {RowQK, "Sellertime"}};
        // Unmarked rows keep their stored time, so applying some other setting does not start
        // their waiting afresh.
        for (const auto& [row, key] : timeKeys)
            if (m_reset[row])
                write("Timer", key, now);

        const auto position = [&](Row row) {
            // Stores the position in intervalTexts() and not a number of minutes: "30 Min." is
            // written as 1.
            return QString::number(m_interval[row]->currentIndex());
        };
        write("Timer", "Sellerenabled", trueFalse(m_switch[RowQK]->Value()));
        write("Timer", "Morbeku", position(RowQM));
        write("Timer", "Seller", position(RowQK));
        write("Timer", "Morbekuenabled", trueFalse(m_switch[RowQM]->Value()));
        write("Timer", "Bewertung", position(RowQR));
        write("Timer", "Bewertungenabled", trueFalse(m_switch[RowQR]->Value()));
        write("Timer", "Watcher", position(RowQL));
        write("Timer", "Watcherenabled", trueFalse(m_switch[RowQL]->Value()));

        write("Main", "Sound", trueFalse(m_chbSound->Value()));
        write("Main", "Time", trueFalse(m_chbTime->Value()));
        write("Main", "Mini", trueFalse(m_chkmini->Value()));
        write("Main", "CheckInet", trueFalse(m_chbInet->Value()));
        write("Main", "Surfano", trueFalse(m_chbBrowser->Value()));
        write("Main", "Plattform", m_cmbplattform->currentText());

        VELMORA_LINE;
        // With the proxy off only the 0 is written; a server and port stored earlier stay and are
        // not replaced by what the fields show.
        if (m_chkUseProxy->isChecked()) {
            support::SaveSet(QString(), QStringLiteral("PROXY"), QStringLiteral("Proxy"),
                             QStringLiteral("1"));
            support::SaveSet(QString(), QStringLiteral("PROXY"), QStringLiteral("Server"),
                             m_txtProxyServer->text());
            support::SaveSet(QString(), QStringLiteral("PROXY"), QStringLiteral("Port"),
                             m_txtProxyPort->text());
        } else {
            support::SaveSet(QString(), QStringLiteral("PROXY"), QStringLiteral("Proxy"),
                             QStringLiteral("0"));
        }
        const QString update = m_chbUpdates->Value() ? QStringLiteral("1") : QStringLiteral("0");
        support::SaveSet(QString(), QStringLiteral("Update"), QStringLiteral("Update"), update);
        // Put into memory here as well as into the store, so load() shows the new value the next
        // time.
        l.sUpdate = update;

        VELMORA_LINE;
        // Sent after the writes above, so a receiver that reads the settings at once finds the new
        // values. dTimeQM is set after it, so that such a reading cannot undo the change: at 12:00
        // it becomes 11:45.
        emit rereadSettings();
        // The unwanted-bidder check runs for a new member at the next turn.
        if (userChanged)
            launcherGlobals().dTimeQM = Clock::instance().now().addSecs(-15 * 60);
        applied = true;
    });
    return applied;
}

void frmOptions::cmdOK_Click()
{
    VELMORA_PROC(kModule, "Private Sub cmdOK_Click()");
    const bool applied = uebernehmen();
    // A port that is no port keeps the window open so the typing is not lost.
    if (!applied && m_chkUseProxy->isChecked() && !proxyPortValid() &&
        !m_cmbUser->currentText().trimmed().isEmpty())
        return;
    // Other refusals do not hold the window: with a blank name and a standard user already set, it
    // closes and nothing is stored.
    close();
}

void frmOptions::cmdueb_Click()
{
    VELMORA_PROC(kModule, "Private Sub cmdueb_Click()");
    uebernehmen();
    // Stays off until a handler such as switchChanged() or chooseInterval() turns it on again.
    m_cmdueb->setEnabled(false);
}

void frmOptions::cmdcancel_Click()
{
    VELMORA_PROC(kModule, "Private Sub cmdcancel_Click()");
    // closeEvent() can still refuse this while no standard user is set.
    close();
}

void frmOptions::cmdprotokol_Click()
{
    errors::guard([this] {
        VELMORA_PROC(kModule, "Private Sub cmdprotokol_Click()");
        // Whoever is connected shows the log; the dialog itself knows nothing of its contents.
        emit showCheckLog();
    });
}

void frmOptions::cmdebaytime_Click()
{
    errors::guard([this] {
        VELMORA_PROC(kModule, "Private Sub cmdebaytime_Click()");
        // Asked for first: a report of the start lets events run, and the
        // synchronisation may end before the start returns, or it may not
        // return at all.
        launcherGlobals().bZeitMeldung = true;
        emit checkEbayTime();
    });
}

void frmOptions::askForMemberName()
{
    // Moves the focus and nothing else; a name typed there takes effect with the next apply.
    m_cmbUser->setFocus();
}

bool frmOptions::eventFilter(QObject* watched, QEvent* event)
{
    // Only the window's own controls: an open list's entries are a window
    // of their own, where Return picks the entry.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != this)
        return QDialog::eventFilter(watched, event);
    // The cast holds because only key presses get past the test above.
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad's Enter carries KeypadModifier and must count as plain. Return together with
    // Shift, Ctrl or Alt goes on to the control.
    const bool plain = key->modifiers() == Qt::NoModifier ||
                       (key->modifiers() == Qt::KeypadModifier && key->key() == Qt::Key_Enter);
    if (!plain || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter))
        return QDialog::eventFilter(watched, event);
    // A focused button is pressed, as on every desktop; anywhere else Return
    // is OK's, the window's default button.
    const auto focused = std::find_if(m_buttons.begin(), m_buttons.end(),
                                      [&](const auto& b) { return b.first == watched; });
    // The comparison is with the widget the key was sent to, which for a key press is the one with
    // the focus.
    if (focused != m_buttons.end())
        (this->*focused->second)();
    else
        cmdOK_Click();
    // Ends the key press here. Otherwise it could go on to the control and then to its parents,
    // which carry the same filter, and the action could run a second time.
    return true;
}

void frmOptions::closeEvent(QCloseEvent* event)
{
    VELMORA_PROC(kModule, "Private Sub Form_QueryUnload(Cancel As Integer, UnloadMode As Integer)");
    // OK and Schließen end in close() and so come here too. What counts is the standard user in
    // memory: a name that was typed but not applied does not let the window close.
    if (globals().sStandardUser.isEmpty()) {
        emit critical(QStringLiteral("Bitte geben Sie Ihren Ebaynamen ein.!"));
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace velmora::launcher
