/*
 * Shows the launcher's item as a local page. A value from the launcher link goes to the import,
 * which calls back through the window's Ports: a page without a view loads the item,
 * onLoaderChanged hands its body and title to the import, and the viewer loads the file it is
 * given. The close event says goodbye to the launcher and tells the import to finish. Menu
 * commands run from a short timer, outside the menu's own event.
 */
#include "description-import/ui/frmBrowser.h"

#include "description-import/ui/frmartikelinput.h"

#include "common/errors/ErrorReporter.h"
#include "common/launcherlink/LauncherLink.h"
#include "common/support/modIConnect.h"
#include "common/web/LoadEnd.h"
#include "common/web/PageLoads.h"
#include "common/widgets/FormLook.h"
#include "common/widgets/MenuAdapter.h"
#include "common/widgets/StyledButtonSeam.h"
#include "common/widgets/frmAbout.h"
#include "platform/appdir/AppDir.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QStyle>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace velmora::holvento::ui {

namespace {

using widgets::px;

// The viewer shows the start page and the current item's page, nothing else.
class GuardedPage : public QWebEnginePage
{
public:
    GuardedPage(const DescriptionImport& import, QObject* parent)
        : QWebEnginePage(parent), m_import(import)
    {
    }

protected:
    // Refusing drops the navigation and leaves the current page in place. Loads started by the
    // window itself pass here too, so viewerMayOpen has to accept the start page and the item's
    // page.
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        return m_import.viewerMayOpen(url);
    }
    // With no page to open in, links and scripts that ask for a new window get none.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    const DescriptionImport& m_import;
};

// A document without a body gives an empty string instead of a script error.
const char* const kBody = "document.body ? document.body.innerHTML : ''";

} // namespace

// m_import is built first and gets the window as its Ports while the widget pointers are still
// unset, so its constructor must not call a port: setStatus, for one, would use m_strip.
frmBrowser::frmBrowser(QWidget* parent)
    : QMainWindow(parent), m_import(*this, appdir::programDir())
{
    VELMORA_PROC("frmBrowser", "Private Sub Form_Load()");
    setWindowTitle(QStringLiteral("Holvento"));
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(pal);
    setAutoFillBackground(true);

    auto* central = new QWidget(this);
    setCentralWidget(central);
    m_viewer = new QWebEngineView(central);
    m_viewer->setPage(new GuardedPage(m_import, m_viewer));
    m_viewer->move(px(60), px(480));
    m_viewerLoads = web::PageLoads::of(m_viewer->page());
    m_loader = new QWebEnginePage(this);
    // The body read is what the server sent: for an empty error reply the
    // engine would otherwise put its own error page there to be cut.
    m_loader->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    m_loaderLoads = web::PageLoads::of(m_loader);
    // Not the page's own reports: the end of an item's load that the next item
    // replaced is no document of the next.
    connect(m_loaderLoads, &web::PageLoads::loadingChanged, this, &frmBrowser::onLoaderChanged);

    m_strip = new QWidget(central);
    // The same height as stripHeight in resizeEvent; the two have to change together.
    m_strip->setFixedHeight(px(255));
    m_status = new QLabel(m_strip);
    m_status->setFont(widgets::arial(9));
    m_status->move(px(60), 0);
    m_cmdClose = widgets::makeStyledButton(QStringLiteral("Schließen"), {}, central);
    m_cmdClose->resize(px(1215), px(375));
    // The styled buttons' design font, not the desktop's: the caption fits.
    m_cmdClose->setFont(widgets::arial(8.25));
    widgets::onStyledButtonClick(m_cmdClose, this, [this] { close(); });

    m_menu = new widgets::MenuAdapter(this);
    m_tmrMenue = new QTimer(this);
    m_tmrMenue->setSingleShot(true);
    m_tmrMenue->setInterval(10);
    // The command gets a copy of the key, because runMenuCommand takes a reference and onMenuClick
    // writes the member. After keyExit the clear is still valid: the window is deleted later, from
    // the event loop.
    connect(m_tmrMenue, &QTimer::timeout, this, errors::guarded([this] {
                const QString key = m_sMenuKey;
                runMenuCommand(key);
                m_sMenuKey.clear();
            }));
    connect(m_menu, &widgets::MenuAdapter::Click, this, &frmBrowser::onMenuClick);

    m_link = new link::LauncherLink(QStringLiteral("txtQH"), this);
    connect(m_link, &link::LauncherLink::linkedChanged, this, [this](bool linked) {
        if (linked)
            m_link->execute(QStringLiteral("QH"));
    });
    // The signal's second argument is dropped: a value found at the link and one written later go
    // to the import alike.
    connect(m_link, &link::LauncherLink::itemChanged, this,
            errors::guarded([this](const QString& value) { m_import.itemValue(value); }));

    // Start-up: every step's failure is ignored.
    m_viewerLoads->load(QUrl::fromLocalFile(m_import.startPage()));
    pBuildMenus();
    support::setCheckInet(fnGetPfadeFaktorFromINI());
}

frmBrowser::~frmBrowser() = default;

void frmBrowser::makeconnection(int timeoutMs)
{
    m_link->connectToLauncher(timeoutMs);
}

// The keys tie the entries to runMenuCommand: a key without a branch there does nothing when
// clicked. keyDatei and keyInfo are only titles; keyInfo1 is the entry that opens the about box.
void frmBrowser::pBuildMenus()
{
    using widgets::MenuAdapter;
    const QIcon newPic = style()->standardIcon(QStyle::SP_FileIcon);
    const QIcon openPic = style()->standardIcon(QStyle::SP_DialogOpenButton);
    const int ctrl = MenuAdapter::CtrlMask;
    m_menu->add(QString(), QStringLiteral("keyDatei"), MenuAdapter::KindTitle, QStringLiteral("Aktion"));
    m_menu->add(QStringLiteral("keyDatei"), QStringLiteral("keyAuktionsnummer"), MenuAdapter::KindItem,
                QStringLiteral("Auktionsnummer eingeben"), newPic, ctrl, 'A');
    m_menu->add(QStringLiteral("keyDatei"), QStringLiteral("keySpeichern"), MenuAdapter::KindItem,
                QStringLiteral("Speichern unter"), openPic, ctrl, 'S');
    m_menu->add(QStringLiteral("keyDatei"), QString(), MenuAdapter::KindSeparator, QString());
    m_menu->add(QStringLiteral("keyDatei"), QStringLiteral("keyExit"), MenuAdapter::KindItem,
                QStringLiteral("Beenden"), QIcon(), ctrl, 'B');
    m_menu->add(QString(), QStringLiteral("keyInfo"), MenuAdapter::KindTitle, QStringLiteral("Info"));
    m_menu->add(QStringLiteral("keyInfo"), QStringLiteral("keyInfo1"), MenuAdapter::KindItem,
                QStringLiteral("Info"), openPic, ctrl, 'I');
    m_menu->add(QStringLiteral("keyInfo"), QStringLiteral("keyHelp"), MenuAdapter::KindItem,
                QStringLiteral("&Hilfe"), openPic, ctrl, 'H');
    m_menu->attachTo(this);
}

// Only the key is stored here; the timer runs the command 10 ms later. A second click at 6 ms is
// dropped, and the first one's command still runs at 10.
void frmBrowser::onMenuClick(int id)
{
    // One command at a time, never inside the menu's own event.
    if (m_tmrMenue->isActive())
        return;
    m_sMenuKey = m_menu->keyOf(id);
    m_tmrMenue->start();
}

void frmBrowser::runMenuCommand(const QString& key)
{
    VELMORA_PROC("frmBrowser", "Private Sub tmrMenue_Timer()");
    if (key.compare(QStringLiteral("keyAuktionsnummer"), Qt::CaseInsensitive) == 0) {
        showEntryDialog();
    } else if (key.compare(QStringLiteral("keySpeichern"), Qt::CaseInsensitive) == 0) {
        const QString path = QFileDialog::getSaveFileName(
            this, QStringLiteral("Speichern unter"), m_import.localPage(),
            QStringLiteral("HTML-Seiten (*.html *.htm)"));
        // The path is empty when the dialog was cancelled. The format saves the HTML alone,
        // without its images.
        if (!path.isEmpty())
            m_viewer->page()->save(path, QWebEngineDownloadRequest::SingleHtmlSaveFormat);
    } else if (key.compare(QStringLiteral("keyExit"), Qt::CaseInsensitive) == 0) {
        close();
    } else if (key.compare(QStringLiteral("keyInfo1"), Qt::CaseInsensitive) == 0) {
        widgets::frmAbout about(this, windowIcon());
        about.exec();
    } else if (key.compare(QStringLiteral("keyHelp"), Qt::CaseInsensitive) == 0) {
        QDesktopServices::openUrl(
            QUrl::fromLocalFile(appdir::programDir() + QStringLiteral("/Help/hilfe.htm")));
    }
}

void frmBrowser::showEntryDialog()
{
    frmartikelinput dialog(m_import, this);
    dialog.exec();
}

void frmBrowser::onLoaderChanged(const QWebEngineLoadingInfo& info)
{
    // A page served with an error status is cut like any page. Only a load that
    // brought no page ends with the message; a stopped one (replaced by the
    // next, or given up at the deadline) says nothing.
    const web::LoadEnd end = web::loadEnd(info);
    if (end == web::LoadEnd::NoPage) {
        errors::guard([&] { m_import.loadFailed(); });
        return;
    }
    // documentArrived is asked only for a real page and may turn it down; then the body is not
    // read.
    if (end != web::LoadEnd::Page || !m_import.documentArrived())
        return;
    m_loader->runJavaScript(QString::fromLatin1(kBody), [this](const QVariant& body) {
        // The script's result comes back later, possibly after the close event. A body handed over
        // then would reach the import after closing().
        if (m_closed)
            return;
        errors::guard([&] { m_import.documentCompleted(body.toString(), m_loader->title()); });
    });
}

void frmBrowser::closeEvent(QCloseEvent* event)
{
    // Every step's failure is ignored.
    if (!m_closed) {
        // Set before the steps, so a further close event, even one arriving during the wait, does
        // not say goodbye twice. The goodbye needs the standing link and therefore comes before
        // the disconnect.
        m_closed = true;
        if (m_link->isLinked())
            m_link->executeAndWait(QStringLiteral("QH-Close"));
        m_link->disconnectFromLauncher();
        m_import.closing();
    }
    event->accept();
}

void frmBrowser::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (isMinimized() || !centralWidget())
        return;
    const QSize inner = centralWidget()->size();
    const int left = px(60);
    const int stripHeight = px(255);
    // The px(700) leaves room around the button. The viewer starts at px(480) and the button lies
    // px(625) below the viewer's height, so px(145) separate the two and px(75) remain between
    // button and strip. In a window too low for all this the viewer's height is 0, not negative.
    const int viewerHeight = std::max(0, inner.height() - (m_cmdClose->height() + stripHeight + px(700)));
    m_viewer->setGeometry(left, px(480), std::max(0, inner.width() - 2 * left), viewerHeight);
    m_cmdClose->move(inner.width() - (m_cmdClose->width() + px(100)), viewerHeight + px(625));
    m_strip->setGeometry(0, inner.height() - stripHeight, inner.width(), stripHeight);
    showStatus();
}

void frmBrowser::setStatus(const QString& text)
{
    m_statusText = text;
    showStatus();
}

// The label's x is kept free on both sides: in a strip 600 wide with the label at 4, room is 592.
// A resize changes the room, so resizeEvent calls this again.
void frmBrowser::showStatus()
{
    // The text sizes itself up to the strip's end; a longer page title is
    // shortened there and shows whole as the tooltip.
    const int room = std::max(0, m_strip->width() - 2 * m_status->x());
    const QString shown = QFontMetrics(m_status->font()).elidedText(m_statusText, Qt::ElideRight, room);
    m_status->setText(shown);
    // An empty tooltip clears the one left by an earlier, longer text.
    m_status->setToolTip(shown == m_statusText ? QString() : m_statusText);
    m_status->adjustSize();
}

void frmBrowser::loadInLoader(const QString& address)
{
    m_loaderLoads->load(QUrl(address, QUrl::TolerantMode));
}

void frmBrowser::stopLoader()
{
    m_loaderLoads->stop();
}

// The path still passes GuardedPage, so viewerMayOpen must already accept it when the import calls
// this.
void frmBrowser::showInViewer(const QString& path)
{
    m_viewerLoads->load(QUrl::fromLocalFile(path));
}

void frmBrowser::bringToFront()
{
    // Raising alone does not restore a minimised window; it comes back maximised, whatever size it
    // had before.
    if (isMinimized())
        showMaximized();
    raise();
    activateWindow();
}

// The entry dialog is modal while the import checks its number, so a message raised then belongs
// to that dialog; with no modal dialog open the window is the parent.
void frmBrowser::critical(const QString& text)
{
    QMessageBox::critical(QApplication::activeModalWidget() ? QApplication::activeModalWidget() : this,
                          QStringLiteral("Holvento"), text);
}

bool frmBrowser::online()
{
    return support::Ping();
}

} // namespace velmora::holvento::ui
