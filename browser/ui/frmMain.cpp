/*
 * Builds the browser window, loads pages into its web view and hands snapshots of the documents to
 * the checks. The constructor creates and connects the controls, then Form_Load starts a one-shot
 * timer whose handler loads the first page. From there the engine's signals lead: a title change
 * updates the address list, and the end of a load sets the status text and asks for a snapshot,
 * which the checks receive in a callback. The status text drives further checks, so it is state
 * and not mere display. Callbacks can still arrive during destruction, and m_closing stops them.
 */
#include "browser/ui/frmMain.h"

#include "browser/core/Layout.h"
#include "browser/core/Navigation.h"
#include "browser/core/SurfanoSettings.h"
#include "browser/ui/BrowserParts.h"
#include "browser/ui/frmMainParts.h"

#include "common/errors/ErrorReporter.h"
#include "common/launcherlink/LauncherLink.h"
#include "common/web/LoadEnd.h"
#include "common/web/PageLoads.h"
#include "common/widgets/BusyFocus.h"
#include "common/widgets/FormLook.h"
#include "common/widgets/StyledButtonSeam.h"
#include "common/widgets/WorkArea.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QWebChannel>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace velmora::browser::ui {

namespace {

using widgets::px;

// Compared as well as shown: in paste mode statusChanged takes this very text as the sign to
// search the page.
const QString kFertig = QStringLiteral("Fertig");

// Buttons made here share top 120 and height 375 in twips, so a caller gives only the left edge
// and the width.
QWidget* styledButton(const QString& caption, QWidget* parent, const char* name, int left,
                      int width)
{
    QWidget* b = widgets::makeStyledButton(caption, widgets::ButtonLook(), parent);
    // Read as UTF-8 because the name cmdZurück has an umlaut; button() finds the buttons by these
    // names.
    b->setObjectName(QString::fromUtf8(name));
    // The form's own font; in the application's larger one "Auktion übernehmen"
    // wraps and loses both lines.
    b->setFont(widgets::arial(8.25));
    b->setGeometry(widgets::twipsRect(left, 120, width, 375));
    return b;
}

// Setting a property the class does not declare only adds a dynamic one, so the meta object is
// asked first which picture property this button has.
void setPicture(QWidget* button, QStyle::StandardPixmap which)
{
    const QPixmap pm = button->style()->standardIcon(which).pixmap(16, 16);
    if (button->metaObject()->indexOfProperty("PictureNormal") >= 0)
        button->setProperty("PictureNormal", pm);
    else
        button->setProperty("icon", QIcon(pm));
}

// Nine frames of the busy logo: a ring whose bright arc walks round.
QList<QPixmap> logoFrames()
{
    QList<QPixmap> frames;
    for (int i = 1; i <= 9; ++i) {
        QPixmap pm(px(480), px(480));
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 4));
        // Inset by 5 pixels, so that the pen of width 4, drawn half outside the ring, is not cut
        // off at the edge.
        const QRectF ring(5, 5, pm.width() - 10, pm.height() - 10);
        p.drawEllipse(ring);
        p.setPen(QPen(QColor(0x00, 0x40, 0xA0), 4));
        // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. Frame 1
        // starts at 90, the top, and runs a quarter clockwise; frame 2 starts at 50, and nine
        // steps of 40 make the full 360.
        p.drawArc(ring, (90 - (i - 1) * 40) * 16, -90 * 16);
        frames << pm;
    }
    return frames;
}

// The body markup of the shown document, null while there is none.
const QString kBodyScript =
    QStringLiteral("document.body ? document.body.innerHTML : null");

// The library text goes first, since the lines added after it use the QWebChannel it defines. The
// surfanoPaste variable is set only once the channel has answered, so it is not there at once. If
// the resource cannot be opened the script is empty.
QString channelScript()
{
    QFile api(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!api.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(api.readAll()) +
           QStringLiteral("\nnew QWebChannel(qt.webChannelTransport, function (c) {"
                          " window.surfanoPaste = c.objects.surfanoPaste; });");
}

} // namespace

frmMain::frmMain(const QString& commandLine, QWidget* parent)
    : QWidget(parent), m_capture(*this, m_data, this), m_checks(*this, m_data),
      m_commandLine(commandLine)
{
    // The form's own font: its controls are placed and sized for it.
    setFont(widgets::arial(8.25));
    // Form_Load needs the controls: it fills the target list, starts a timer and measures the
    // frame and the divider.
    buildControls();
    Form_Load();
}

frmMain::~frmMain()
{
    // The engine may still report while it goes; nothing of this window answers then.
    m_closing = true;
    // Order matters here: the signals are cut before the view goes. The view is deleted by hand
    // and not left to QWidget's destructor, which runs when this class's members are already gone.
    // A script call still pending is answered while its page is destroyed, and its callback reads
    // m_closing.
    m_timQuor->stop();
    m_web->page()->disconnect(this);
    m_loads->disconnect(this);
    delete m_web;
    m_web = nullptr;
}

void frmMain::buildControls()
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Browser"));
    widgets::lightGreyFace(this);
    resize(px(10395), px(8280));

    m_cmdZurueck = styledButton(QStringLiteral("Zurück"), this, "cmdZurück", 120, 1335);
    m_cmdVor = styledButton(QString(), this, "cmdVor", 1560, 375);
    setPicture(m_cmdVor, QStyle::SP_ArrowForward);
    m_cmdAbbrechen = styledButton(QStringLiteral("Abbrechen"), this, "cmdAbbrechen", 2040, 1335);
    m_cmdAktualisieren =
        styledButton(QStringLiteral("Aktualisieren"), this, "cmdAktualisieren", 3480, 1335);
    m_cmdEbay = styledButton(QString(), this, "cmdEbay", 4920, 1335);
    m_cmdsuchfenster =
        styledButton(QStringLiteral("Liste ein/aus"), this, "cmdsuchfenster", 6360, 1335);
    m_cmdsuchfenster->setProperty("CheckBoxBehaviour", true);
    m_cmdsuchfenster->setEnabled(false);
    m_cmdsuchliste = styledButton(QStringLiteral("Suchseite"), this, "cmdsuchliste", 7800, 1335);
    m_cmdsuchliste->setToolTip(QStringLiteral("Letzte Suchseite (Ergebnisseite) laden"));
    m_cmdsuchliste->setEnabled(false);
    m_cmdAuktion =
        styledButton(QStringLiteral("Auktion übernehmen"), this, "cmdAuktion", 7680, 1935);
    m_cmdAuktion->setEnabled(false);
    m_cmdDown = styledButton(QString(), this, "cmdDown", 9120, 375);
    setPicture(m_cmdDown, QStyle::SP_ArrowDown);
    m_cmdDown->setProperty("CheckBoxBehaviour", true);
    m_cmdDown->setEnabled(false);
    m_cmdpaste =
        styledButton(QStringLiteral("Beschreibung einfügen"), this, "cmdpaste", 7860, 1935);
    // Its span begins at 7860, inside that of cmdAuktion, 7680 to 9615, so it stays hidden until
    // paste mode hides that button and shows this one.
    m_cmdpaste->hide();
    m_cmdpaste->setEnabled(false);
    // A capture disables the hand-over buttons between its busy pointer's on and off.
    m_busyFocus = new widgets::BusyFocus(this);

    m_picartikel = new QLabel(this);
    m_picartikel->setObjectName(QStringLiteral("picartikel"));
    m_picartikel->setGeometry(widgets::twipsRect(8040, 120, 495, 375));
    m_picartikel->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(20, 20));
    m_picartikel->setAlignment(Qt::AlignCenter);
    m_picartikel->setToolTip(
        QStringLiteral("Diese Artikelnummer ist in der Datenbank bereits vorhanden."));
    m_picartikel->hide();

    m_logoFrames = logoFrames();
    m_imgQuor = new QLabel(this);
    m_imgQuor->setObjectName(QStringLiteral("imgQuor"));
    m_imgQuor->setGeometry(widgets::twipsRect(9600, 60, 480, 480));
    m_imgQuor->setPixmap(m_logoFrames.value(0));

    m_fraAnzeige = new QFrame(this);
    m_fraAnzeige->setObjectName(QStringLiteral("fraAnzeige"));
    m_fraAnzeige->setFrameShape(QFrame::StyledPanel);
    m_fraAnzeige->setGeometry(widgets::twipsRect(120, 600, 9255, 6675));

    m_icbDatei = new QComboBox(m_fraAnzeige);
    m_icbDatei->setObjectName(QStringLiteral("icbDatei"));
    m_icbDatei->setEditable(true);
    // By default an editable box adds the typed text as an entry on Return; here the entries are
    // AddressBox's to set.
    m_icbDatei->setInsertPolicy(QComboBox::NoInsert);
    m_icbDatei->setGeometry(widgets::twipsRect(240, 360, 3975, 330));
    // Needs the box to be editable already, because a box that is not has no line edit to connect
    // to.
    m_address = new AddressBox(m_icbDatei);

    m_web = new BrowserView(m_fraAnzeige);
    m_web->setObjectName(QStringLiteral("WebBrowser"));
    m_web->setGeometry(widgets::twipsRect(240, 840, 3975, 4575));

    m_labWebStatus = new QLabel(m_fraAnzeige);
    m_labWebStatus->setObjectName(QStringLiteral("labWebStatus"));
    m_labWebStatus->setGeometry(widgets::twipsRect(240, 5520, 1935, 285));
    m_prbStatus = new QProgressBar(m_fraAnzeige);
    m_prbStatus->setObjectName(QStringLiteral("prbStatus"));
    m_prbStatus->setTextVisible(false);
    m_prbStatus->setGeometry(widgets::twipsRect(2280, 5520, 1935, 285));
    m_prbStatus->hide();

    m_picDivider = new Divider(m_fraAnzeige);
    m_picDivider->setObjectName(QStringLiteral("picDivider"));
    m_picDivider->setGeometry(widgets::twipsRect(240, 6180, 10080, 135));
    m_picDivider->hide();

    m_resultModel = new ResultListModel(this);
    m_list1 = new QTreeView(m_fraAnzeige);
    m_list1->setObjectName(QStringLiteral("list1"));
    m_list1->setModel(m_resultModel);
    m_list1->setRootIsDecorated(false);
    m_list1->setItemsExpandable(false);
    m_list1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list1->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list1->setUniformRowHeights(true);
    // Set after the model, since the header ignores a width for a column it does not have yet.
    const int widths[] = {1440, 7441, 1440, 1000, 2140};
    for (int c = 0; c < 5; ++c)
        m_list1->header()->resizeSection(c, px(widths[c]));
    m_list1->setGeometry(widgets::twipsRect(180, 6360, 8895, 255));
    m_list1->hide();

    m_lstAuktion = new QListWidget(this);
    m_lstAuktion->setObjectName(QStringLiteral("lstAuktion"));
    QPalette pal = m_lstAuktion->palette();
    pal.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xC0));
    m_lstAuktion->setPalette(pal);
    m_lstAuktion->setGeometry(widgets::twipsRect(7200, 480, 2295, 780));
    m_lstAuktion->hide();
    m_lstAuktion->installEventFilter(this);

    // Presses on these children pass through eventFilter, which closes the target list. The casts
    // give the braces a single element type, without which the loop does not compile.
    for (QWidget* w : {static_cast<QWidget*>(m_fraAnzeige), static_cast<QWidget*>(m_imgQuor),
                       static_cast<QWidget*>(m_labWebStatus),
                       static_cast<QWidget*>(m_picartikel),
                       static_cast<QWidget*>(m_prbStatus)})
        w->installEventFilter(this);

    m_timer1 = new QTimer(this);
    m_timer1->setInterval(1);
    m_timer1->setSingleShot(true);
    m_timQuor = new QTimer(this);
    m_timQuor->setInterval(100);

    // The buttons are held as plain QWidget, which has no clicked signal, so each click is
    // connected through the widget helper.
    const auto on = [this](QWidget* b, void (frmMain::*handler)()) {
        widgets::onStyledButtonClick(b, this, [this, handler] { (this->*handler)(); });
    };
    on(m_cmdZurueck, &frmMain::cmdZurueck_Click);
    on(m_cmdVor, &frmMain::cmdVor_Click);
    on(m_cmdAbbrechen, &frmMain::cmdAbbrechen_Click);
    on(m_cmdAktualisieren, &frmMain::cmdAktualisieren_Click);
    on(m_cmdEbay, &frmMain::cmdEbay_Click);
    on(m_cmdsuchfenster, &frmMain::cmdsuchfenster_Click);
    on(m_cmdsuchliste, &frmMain::cmdsuchliste_Click);
    on(m_cmdAuktion, &frmMain::cmdAuktion_Click);
    on(m_cmdDown, &frmMain::cmdDown_Click);
    on(m_cmdpaste, &frmMain::cmdpaste_Click);
    connect(m_lstAuktion, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { lstAuktion_Click(m_lstAuktion->row(item)); });
    connect(m_list1, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { list1_ItemClick(index.row()); });
    // The divider reports pixels, while m_dividerTop and the handler count in twips.
    connect(m_picDivider, &Divider::released, this, [this](int y) { dividerReleased(tw(y)); });
    connect(m_icbDatei->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        errors::guard([&] {
            VELMORA_PROC(kModule, "Private Sub icbDatei_KeyDown(KeyCode As Integer, Shift As Integer)");
            // Must come before the load: with the edited mark still set and the keyboard in the
            // box, setEntries would keep the typed text and not show the new page's address.
            m_address->sentOff();
            subShowHTML(m_icbDatei->currentText());
        });
    });
    // Qt sends activated only for a choice by the user, so the setCurrentIndex in setEntries does
    // not load a page again.
    connect(m_icbDatei, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        errors::guard([&] {
            VELMORA_PROC(kModule, "Private Sub icbDatei_Click()");
            const QString text = m_icbDatei->itemText(index);
            m_address->sentOff();
            if (!text.isEmpty())
                m_loads->setUrl(QUrl::fromUserInput(text));
        });
    });
    connect(m_timer1, &QTimer::timeout, this, &frmMain::Timer1_Timer);
    connect(m_timQuor, &QTimer::timeout, this, &frmMain::timQuor_Timer);

    QWebEnginePage* page = m_web->page();
    m_loads = web::PageLoads::of(page);
    connect(page, &QWebEnginePage::titleChanged, this, &frmMain::titleChanged);
    connect(page, &QWebEnginePage::loadStarted, this, [this] {
        m_loading = true;
        // Stays off until statusChanged has found the description field's caption in the finished
        // page.
        m_cmdpaste->setEnabled(false);
        // This also moves the status away from "Fertig". As setWebStatus ignores an unchanged
        // text, the "Fertig" at the end of the load would otherwise start no check when two pages
        // follow each other.
        setWebStatus(m_web->page()->requestedUrl().toString());
    });
    connect(page, &QWebEnginePage::loadProgress, this,
            [this](int p) { progressChange(p, 100); });
    // A load that the next one replaced has no document to check.
    connect(m_loads, &web::PageLoads::loadFinished, this, &frmMain::loadFinished);
    connect(m_loads, &web::PageLoads::loadingChanged, this,
            [this](const QWebEngineLoadingInfo& info) {
                // What the engine shows for a load that brought no page is no document
                // of the address; a page served with an error status is one, and a
                // stopped load keeps what it has.
                const web::LoadEnd end = web::loadEnd(info);
                // While a load is running the earlier value stands. The snapshot reads m_noPage
                // when its callback runs and then reports the page as not loaded if it is set.
                if (end != web::LoadEnd::Running)
                    m_noPage = end == web::LoadEnd::NoPage;
            });
    // An empty url means that the pointer has left the link. Outside a load the text then returns
    // to "Fertig", and as that is a change, statusChanged runs again.
    connect(page, &QWebEnginePage::linkHovered, this, [this](const QString& url) {
        setWebStatus(url.isEmpty() ? (m_loading ? m_web->url().toString() : kFertig) : url);
    });

    m_pasteSource = new PasteSource(this);
    m_channel = new QWebChannel(this);
    // The name must match the one channelScript reads from c.objects. The page itself gets the
    // channel only in paste mode.
    m_channel->registerObject(QStringLiteral("surfanoPaste"), m_pasteSource);
    m_least = new widgets::OuterMinimum(this, minimumOuterSize(QSize()));
}

void frmMain::Form_Load()
{
    m_lLogoSchritt = 1;
    makeconnection();
    // The settings were read and the database opened by the start, before the window.
    const Settings& s = settings();
    m_cmdEbay->setProperty("Caption", s.sPlattform);
    // A button class without a Caption property takes its label through text.
    if (m_cmdEbay->metaObject()->indexOfProperty("Caption") < 0)
        m_cmdEbay->setProperty("text", s.sPlattform);
    fillTargets();
    // Fires only once the event loop runs, so the first page is loaded after construction is done.
    m_timer1->start();
    // Both centres are halved whole numbers: a window of 700 by 500 on a free area of 1920 by 1080
    // goes to 959 - 349 = 610 and 539 - 249 = 290. Without a screen the position is left to the
    // window system.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The divider starts at the bottom edge of the frame, at about 6675 - 135 = 6540 twips; the
    // detour through pixels may round this a little.
    m_dividerTop = tw(m_fraAnzeige->height()) - tw(m_picDivider->height());
    runLayout();
}

void frmMain::fillTargets()
{
    const QStringList names = targetNames(settings());
    m_lstAuktion->addItems(names);
    // Without a target there is nothing to hand over to, and both buttons go. A single target
    // leaves nothing to choose, so only the drop-down button goes.
    if (names.isEmpty()) {
        m_cmdAuktion->hide();
        m_cmdDown->hide();
    } else if (names.size() == 1) {
        m_cmdDown->hide();
    }
}

void frmMain::makeconnection()
{
    m_link = new link::LauncherLink(QStringLiteral("txtQS"), this);
    connect(m_link, &link::LauncherLink::linkedChanged, this, [this](bool linked) {
        if (linked)
            m_link->execute(QStringLiteral("QS"));
    });
    // The launcher asks every browser to close when it ends.
    connect(m_link, &link::LauncherLink::itemChanged, this,
            [this](const QString& value, bool atLink) {
                // A value reported with atLink set does not close the window. The others go
                // through close(), so closeEvent runs just as when the user closes it.
                if (!atLink && value == QLatin1String("Close"))
                    close();
            });
    // Called last, so that a link made during this call finds both handlers connected.
    m_link->connectToLauncher(10000);
}

// Picks the first page from the command line. Only the paste case needs preparation, and all of it
// must be done before its page is loaded.
void frmMain::Timer1_Timer()
{
    errors::guard([&] {
        VELMORA_PROC(kModule, "Private Sub Timer1_Timer()");
        const QString c = m_commandLine;
        switch (firstPageOf(c)) {
        case FirstPage::Home:
            subShowHTML(QString());
            break;
        case FirstPage::Address:
            m_bEinfuegemodus = false;
            subShowHTML(c);
            break;
        case FirstPage::Paste: {
            m_bEinfuegemodus = true;
            VELMORA_LINE;
            m_sZwischenablage = funReadZwischenablage();
            // The text property is declared constant and has no change signal, so the page learns
            // its value only when the channel connects. It therefore has to be set before the
            // load.
            m_pasteSource->setText(m_sZwischenablage);
            QWebEnginePage* page = m_web->page();
            // In the application world our scripts see the document, but the page's own scripts
            // see neither the channel nor surfanoPaste.
            page->setWebChannel(m_channel, QWebEngineScript::ApplicationWorld);
            QWebEngineScript script;
            script.setName(QStringLiteral("surfanoPaste"));
            script.setSourceCode(channelScript());
            script.setWorldId(QWebEngineScript::ApplicationWorld);
            script.setInjectionPoint(QWebEngineScript::DocumentReady);
            script.setRunsOnSubFrames(false);
            // A script in the page's collection runs in each document loaded from then on, so it
            // is inserted ahead of subShowHTML.
            page->scripts().insert(script);
            m_cmdpaste->show();
            m_cmdpaste->setEnabled(false);
            m_cmdAuktion->hide();
            m_cmdDown->hide();
            // An empty address in the settings leads to the home page, as subShowHTML replaces it.
            subShowHTML(settings().sVerkaufURL);
            break;
        }
        }
    });
}

// An empty address stands for the home page. fromUserInput also accepts what a user types without
// a scheme, and completes it.
void frmMain::subShowHTML(const QString& sURL)
{
    VELMORA_PROC(kModule, "Public Sub subShowHTML(sURL As String)");
    const QString address = sURL.isEmpty() ? homeAddress() : sURL;
    m_loads->setUrl(QUrl::fromUserInput(address));
}

void frmMain::cmdZurueck_Click()
{
    // At either end of its history the view does nothing, so neither this nor cmdVor_Click checks
    // first.
    m_web->back();
}

void frmMain::cmdVor_Click()
{
    m_web->forward();
}

void frmMain::cmdAktualisieren_Click()
{
    m_web->reload();
    // reload() merely starts the load, so the checks hear of it before the page is finished.
    m_checks.reloaded();
}

void frmMain::cmdAbbrechen_Click()
{
    m_loads->stop();
}

void frmMain::cmdEbay_Click()
{
    errors::guard([&] {
        VELMORA_PROC(kModule, "Private Sub cmdEbay_Click()");
        subShowHTML(QString());
    });
}

void frmMain::titleChanged(const QString& title)
{
    errors::guard([&] {
        VELMORA_PROC(kModule, "Private Sub WebBrowser_TitleChange(ByVal Text As String)");
        const QString a = m_web->url().toString();
        // Remembered so that loadFinished can tell whether this address has had its title change
        // already.
        m_titledAddress = a;
        if (updateHistory(m_history, a))
            showHistory();
        // The mark and the enabled buttons belonged to the page before, so they are reset until
        // the new one has been judged.
        m_picartikel->hide();
        m_cmdAuktion->setEnabled(false);
        m_cmdDown->setEnabled(false);
        setWindowTitle(QStringLiteral("Browser: ") + title);
    });
}

void frmMain::showHistory()
{
    m_address->setEntries(m_history, style()->standardIcon(QStyle::SP_FileIcon));
}

// A maximum of 0 or a negative progress means the end: the logo returns to its first frame and the
// bar disappears. loadFinished passes -1 and 0 for this.
void frmMain::progressChange(int progress, int maximum)
{
    if (maximum != 0 && progress >= 0) {
        m_timQuor->start();
        m_prbStatus->show();
        // The maximum goes first, because QProgressBar ignores a value outside its range. For the
        // same reason qMin turns 120 of 100 into 100.
        m_prbStatus->setMaximum(maximum);
        m_prbStatus->setValue(qMin(progress, maximum));
        return;
    }
    m_timQuor->stop();
    m_imgQuor->setPixmap(m_logoFrames.value(0));
    m_lLogoBild = 1;
    m_lLogoSchritt = 1;
    m_prbStatus->hide();
}

// The logo walks from frame 1 to 9 and back: on reaching 9 the step becomes -1, so 8 follows, and
// on reaching 1 it turns again. That is 16 ticks of 100 ms, or 1.6 seconds. The bound keeps any
// other starting number within the list, which counts from 0.
void frmMain::timQuor_Timer()
{
    m_lLogoBild += m_lLogoSchritt;
    if (m_lLogoBild >= 9)
        m_lLogoSchritt = -1;
    else if (m_lLogoBild <= 1)
        m_lLogoSchritt = 1;
    m_lLogoBild = qBound(1, m_lLogoBild, 9);
    m_imgQuor->setPixmap(m_logoFrames.value(m_lLogoBild - 1));
}

void frmMain::loadFinished(bool ok)
{
    // Whether there is a document to check is decided by m_noPage and the body, not by this flag.
    Q_UNUSED(ok);
    m_loading = false;
    // The engine reports no title change when a page has its predecessor's title.
    if (m_web->url().toString() != m_titledAddress)
        titleChanged(m_web->page()->title());
    progressChange(-1, 0);
    // The completed-document check; the "Fertig" that follows skips once.
    m_checks.beginDocumentComplete();
    // The body arrives later, as a rule after the "Fertig" below has been handled. That is why
    // beginDocumentComplete is called ahead and not inside this callback.
    withSnapshot([this](const PageSnapshot& page) {
        m_checks.documentComplete(page);
        emit pageChecked();
    });
    setWebStatus(kFertig);
}

// Only a change passes, so repeated reports of one text start a single round of checks. The member
// is set first because both calls below read it.
void frmMain::setWebStatus(const QString& text)
{
    if (m_webStatus == text)
        return;
    m_webStatus = text;
    showWebStatus();
    statusChanged();
}

// Shortened in the middle, so that an address keeps its beginning and its end. m_webStatus holds
// the whole text, so the label can be filled again after its width changes.
void frmMain::showWebStatus()
{
    m_labWebStatus->setText(m_labWebStatus->fontMetrics().elidedText(
        m_webStatus, Qt::ElideMiddle, m_labWebStatus->contentsRect().width()));
}

void frmMain::statusChanged()
{
    const QString text = m_webStatus;
    if (m_checks.statusTextChanged(text)) {
        withSnapshot([this](const PageSnapshot& page) {
            m_checks.statusCheck(page);
            emit pageChecked();
        });
    }
    // Independent of the checks above: the paste button is judged even when they skip this text.
    if (m_bEinfuegemodus && text == kFertig) {
        m_web->page()->runJavaScript(kBodyScript, QWebEngineScript::ApplicationWorld,
                                     [this](const QVariant& body) {
                                         if (m_closing)
                                             return;
                                         // A null body becomes an empty string, which leaves the
                                         // button off. The search covers the markup, not just the
                                         // visible text.
                                         m_cmdpaste->setEnabled(body.toString().contains(
                                             QStringLiteral("Artikelbeschreibung")));
                                     });
    }
}

// Address and title are taken at the call, the body when the script answers, so the given function
// runs later and must not count on the caller's local variables.
void frmMain::withSnapshot(std::function<void(const PageSnapshot&)> then)
{
    QWebEnginePage* page = m_web->page();
    PageSnapshot snap{page->url().toString(), page->title(), QString()};
    page->runJavaScript(kBodyScript, QWebEngineScript::ApplicationWorld,
                        [this, snap, then = std::move(then)](const QVariant& body) mutable {
                            if (m_closing)
                                return;
                            // A missing body comes back as null and not as a string, so the page
                            // counts as not loaded; an empty body is an empty string and does
                            // count.
                            snap.loaded = !m_noPage && body.typeId() == QMetaType::QString;
                            snap.body = body.toString();
                            then(snap);
                        });
}

void frmMain::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            for (QWidget* b : {m_cmdZurueck, m_cmdVor, m_cmdAbbrechen, m_cmdAktualisieren,
                               m_cmdEbay, m_cmdsuchfenster, m_cmdsuchliste, m_cmdAuktion,
                               m_cmdDown, m_cmdpaste})
                b->update();
        } else {
            closeTargetList();
        }
    } else if (event->type() == QEvent::WindowStateChange && !isMinimized()) {
        runLayout();
    }
}

void frmMain::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    closeTargetList();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lstAuktion && event->type() == QEvent::FocusOut) {
        // A click on the drop-down button itself is left to that button.
        QWidget* now = QApplication::focusWidget();
        // Both tests are needed, since a button may be pressed without taking the focus. Closing
        // the list here as well would make the button's own click meet a list that is already
        // closed.
        if (!now || now->objectName() != m_cmdDown->objectName())
            if (!(QApplication::widgetAt(QCursor::pos()) == m_cmdDown))
                closeTargetList();
    } else if (watched != m_lstAuktion && event->type() == QEvent::MouseButtonPress) {
        closeTargetList();
    }
    // The filter only watches: the base returns false, so the event still reaches its widget.
    return QWidget::eventFilter(watched, event);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // The start turned off Qt's quit on the last closed window, so without this flag the event
    // loop would go on after the window is gone.
    if (m_quitOnClose)
        QCoreApplication::quit();
}

// Matches the object names given in buildControls, such as cmdZurück with its umlaut; an unknown
// name gives null, which the caller has to expect.
QWidget* frmMain::button(const QString& name) const
{
    for (QWidget* b : {m_cmdZurueck, m_cmdVor, m_cmdAbbrechen, m_cmdAktualisieren, m_cmdEbay,
                       m_cmdsuchfenster, m_cmdsuchliste, m_cmdAuktion, m_cmdDown, m_cmdpaste})
        if (b->objectName() == name)
            return b;
    return nullptr;
}

QWidget* frmMain::storedMark() const
{
    return m_picartikel;
}

QWidget* frmMain::divider() const
{
    return m_picDivider;
}

} // namespace velmora::browser::ui
