/*
 * Connects the update run to the screen and the system: windows, message boxes, process starts and
 * the wait cursor. Main builds one UpdaterUi, which owns the run, the main window and, for a
 * silent start, a splash. start() shows one of the two windows and then hands the arguments to the
 * run. From there the run works through the overrides here, until quit() ends the event loop that
 * Main entered.
 */
#include "updater/ui/UpdaterUi.h"

#include "platform/appdir/AppDir.h"
#include "updater/core/UpdateRun.h"
#include "updater/ui/frmSplash.h"
#include "updater/ui/frmStatus.h"
#include "updater/ui/frmmain.h"
#include "common/widgets/KeyboardReturn.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>

namespace velmora::updater {

namespace {

const QString kTitle = QStringLiteral("Quor Internet Update");

} // namespace

// The window keeps a reference to the run, so m_run must stay declared before m_main: it is then
// built first and destroyed last.
UpdaterUi::UpdaterUi()
    : m_run(std::make_unique<UpdateRun>(*this, appdir::programDir())),
      m_main(std::make_unique<frmmain>(*m_run))
{
}

UpdaterUi::~UpdaterUi()
{
    if (m_busy)
        QApplication::restoreOverrideCursor();
}

bool UpdaterUi::start(const QStringList& arguments)
{
    // Only the beginning of the joined command line counts: "-silent x" gives the splash, "x
    // -silent" the main window.
    if (arguments.join(QLatin1Char(' ')).startsWith(QLatin1String("-silent"))) {
        m_splash = std::make_unique<frmSplash>([this] { m_run->cmdAbbrechen_Click(); });
        m_splash->show();
    } else {
        m_main->show();
    }
    // Main has not entered the event loop yet, so the new window gets its first chance to paint
    // here, before Form_Load takes over.
    QCoreApplication::processEvents();
    return m_run->Form_Load(arguments);
}

void UpdaterUi::message(Icon icon, const QString& title, const QString& text)
{
    const QMessageBox::Icon i = icon == Icon::Critical  ? QMessageBox::Critical
                                : icon == Icon::Warning ? QMessageBox::Warning
                                                        : QMessageBox::NoIcon;
    // An empty title falls back to the program's own.
    QMessageBox box(i, title.isEmpty() ? kTitle : title, text, QMessageBox::Ok);
    box.exec();
}

bool UpdaterUi::question(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

bool UpdaterUi::okCancel(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, kTitle, text, QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

bool UpdaterUi::startProgram(const QString& program, const QStringList& arguments)
{
    // Failures to start are not reported.
    return QProcess::startDetached(program, arguments);
}

void UpdaterUi::unpack(const QString& zipFile)
{
    // exec() returns only once the dialog has closed itself, so the caller goes on after the
    // unpacking.
    frmStatus status(zipFile, appdir::programDir(), m_run->templateFolderPath(), m_main.get());
    status.exec();
    QCoreApplication::processEvents();
}

void UpdaterUi::translateWindow(Translator& translator)
{
    m_main->subTranslateForm(translator);
}

void UpdaterUi::showMainWindow()
{
    m_main->show();
}

void UpdaterUi::closeSplash()
{
    // The splash is hidden, not deleted, so the pointer given out by splash() stays valid.
    if (m_splash)
        m_splash->hide();
}

void UpdaterUi::showSkipButton()
{
    if (m_splash)
        m_splash->cmdAbbrechen()->setVisible(true);
}

void UpdaterUi::setBusy(bool busy)
{
    // Qt stacks override cursors. Ignoring a repeated state keeps one set to one restore; the
    // destructor undoes a set that is still open.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void UpdaterUi::quit()
{
    QCoreApplication::exit(0);
}

int Main(const QStringList& arguments)
{
    // The run ends the program through its own end; closing the window ends it too.
    QApplication::setQuitOnLastWindowClosed(false);
    UpdaterUi ui;
    // A quit() before exec() has no loop to end, so the result of start() decides whether the loop
    // is entered at all.
    if (!ui.start(arguments))
        return 0;
    widgets::startUpIsOver();
    return QApplication::exec();
}

} // namespace velmora::updater
