/*
 * Drives the updater from start to exit: Form_Load reads the argument, cmdStart_Click requests the
 * index, isUpdate evaluates the answer, nextDownload fetches file after file, and install starts
 * or unpacks them. Control moves by signals and timers, and events may arrive while a question is
 * open, so the flags m_ending, m_stopping and m_timeoutOpen keep late ones from acting again.
 * Timer1 limits the wait for the index, Timer2 measures the running download. m_view holds what is
 * to be shown, and changed() follows its updates.
 */
#include "updater/core/UpdateRun.h"

#include "updater/core/Inventory.h"
#include "updater/core/TransferTexts.h"
#include "updater/core/UpdaterError.h"
#include "updater/core/UpdaterPorts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmora::updater {

namespace {

// The report of a failure that ends the program unhandled.
QString plainReport(const UpdaterError& e)
{
    return QStringLiteral("Laufzeitfehler '%1':\n\n").arg(e.number) + e.description;
}

// A report naming the window, as the window's own handlers give it.
QString windowReport(const UpdaterError& e)
{
    return QStringLiteral("Fehler:") + QString::number(e.number) + QStringLiteral("\nfrmmain\n\n") +
           e.source + QLatin1Char('\n') + e.description;
}

// The file name of an address: what follows its last "/" or "\".
QString fileNameOf(const QString& url)
{
    const qsizetype slash = qMax(url.lastIndexOf(QLatin1Char('/')), url.lastIndexOf(QLatin1Char('\\')));
    return url.mid(slash + 1);
}

} // namespace

UpdateRun::UpdateRun(UpdaterPorts& ports, const QString& programDir, QObject* parent)
    : QObject(parent), m_ports(ports), m_programDir(programDir),
      m_translator(Translator::defaultLogFile())
{
    m_timer1.setInterval(500);
    m_timer2.setInterval(1000);
    connect(&m_timer1, &QTimer::timeout, this, &UpdateRun::Timer1_Timer);
    connect(&m_timer2, &QTimer::timeout, this, &UpdateRun::Timer2_Timer);
    // The request is closed before the evaluation, which may open dialogs and start downloads. An
    // answer that comes after the wait was given up is dropped by the check of m_timeOutQ.
    connect(&m_request, &IndexRequest::closed, this, [this](const QByteArray& answer) {
        m_request.close();
        if (!m_timeOutQ)
            isUpdate(answer);
    });
    // An answer far beyond any index ends the check as a missing answer does;
    // queued, so the question is not asked inside the socket's own signal.
    connect(&m_request, &IndexRequest::tooLarge, this, &UpdateRun::askAfterNoAnswer,
            Qt::QueuedConnection);
}

UpdateRun::~UpdateRun() = default;

QString UpdateRun::timeoutText()
{
    return QStringLiteral(
        "Es konnte keine Internetverbindung zum Update-Server aufgebaut werden!\n\n"
        "Bitte stellen Sie eine Internetverbindung her und klicken Sie auf 'OK',\n"
        "oder klicken Sie auf 'Abbrechen' zum Überspringen der Updateüberprüfung.");
}

bool UpdateRun::Form_Load(const QStringList& arguments)
{
    m_abbrechen = false;
    const CommandLine line = splitCommandLine(arguments);
    m_silent = line.silent;
    m_argumentText = line.argument;
    if (!isUsableArgument(m_argumentText))
        return false;
    try {
        m_argument = parseArgument(m_argumentText);
        m_templateFolder = templateFolder();
        // A version given by the caller stands alone as row 0; only 0.0.0 triggers the full
        // inventory, which gives the main program and the tools a row each.
        if (m_argument.version != QLatin1String("0.0.0")) {
            m_versions = QStringList{m_argument.version};
        } else {
            try {
                m_versions = subGetVersionen(m_programDir);
            } catch (const InventoryFailure&) {
                m_ports.message(UpdaterPorts::Icon::Warning, QString(), inventoryFailureText());
                return false;
            }
        }
        m_view.rows[0].installed = m_versions.value(0);
        // Created only here, after the argument was accepted, so the exit paths test m_download
        // for null before they abort it.
        m_download = std::make_unique<FileDownload>();
        m_download->setTransferTimeout(m_transferTimeoutMs);
        connect(m_download.get(), &FileDownload::Start, this, &UpdateRun::onStart);
        connect(m_download.get(), &FileDownload::Progress, this,
                [this](qint64 loaded, qint64 total, qint64) { onProgress(loaded, total); });
        connect(m_download.get(), &FileDownload::Finished, this, &UpdateRun::onFinished);

        const LoadedSettings settings = fnGetPfadeFaktorFromINI();
        m_translator.subLoadLanguage(settings.languageIndex, Translator::languageFile());
        m_proxy = settings.proxy;
        emit proxyChanged();
    } catch (const UpdaterError& e) {
        if (e.source.contains(QLatin1String("::")))
            m_ports.message(UpdaterPorts::Icon::Critical, QString(), plainReport(e));
        else
            m_ports.message(UpdaterPorts::Icon::Critical, QStringLiteral("Fehlermeldung"),
                            windowReport(e));
        return false;
    }
    m_ports.translateWindow(m_translator);
    changed();
    // A silent run has no one to press start, so it begins by itself. That call can already end
    // the run, hence the return value.
    if (m_silent)
        cmdStart_Click();
    return !m_ending;
}

bool UpdateRun::saveProxy()
{
    try {
        Save_proxy(m_proxy);
        return true;
    } catch (const UpdaterError& e) {
        m_ports.message(UpdaterPorts::Icon::Critical,
                        QStringLiteral("Speichern der Proxy-Einstellungen fehlgeschlagen"),
                        windowReport(e));
        // A failed save ends the program: m_ending is set and quit is called here, so callers just
        // return on false. The check avoids a second quit if the run is already ending.
        if (!m_ending) {
            m_ending = true;
            m_ports.quit();
        }
        return false;
    }
}

void UpdateRun::cmdStart_Click()
{
    if (!m_view.startEnabled || m_ending)
        return;
    if (!saveProxy())
        return;
    // With a window the user can correct the proxy entry and press start again; a silent run has
    // no such way and ends.
    if (m_proxy.indexUsesProxy() && !proxyEntriesValid(m_proxy)) {
        m_ports.message(UpdaterPorts::Icon::Critical, tr(QStringLiteral("kein gültiger Proxy angegeben")),
                        tr(QStringLiteral("Bitte einen Proxy mit Port angeben oder das Feld Proxy abhaken!")));
        if (m_silent) {
            m_ending = true;
            m_ports.quit();
        }
        return;
    }
    // Both routes send the same request with the full address in it, which is the form an HTTP
    // proxy needs to find the real host.
    if (m_proxy.indexUsesProxy())
        m_request.connectTo(m_argument.indexUrl(), m_proxy.server, quint16(m_proxy.portNumber()));
    else
        m_request.connectTo(m_argument.indexUrl(), m_argument.hostName(), m_argument.hostPort());
    m_view.status = tr(QStringLiteral("Überprüfe auf Updates"));
    m_view.startEnabled = false;
    m_timeOut = 0;
    m_timer1.start();
    changed();
}

void UpdateRun::SucheDateien()
{
    m_request.connectTo(m_argument.indexUrl(), m_argument.hostName(), m_argument.hostPort());
    m_view.status = tr(QStringLiteral("Überprüfe auf Updates"));
    changed();
}

void UpdateRun::Timer1_Timer()
{
    if (m_ending)
        return;
    if (m_abbrechen) {
        cmdEnde_Click();
        return;
    }
    // A tick is 500 ms: the skip button appears at 11 ticks, 5.5 seconds, and the question comes
    // at 60 ticks, 30 seconds. The timer is not stopped for the question; m_timeoutOpen keeps
    // later ticks from asking again.
    ++m_timeOut;
    if (m_silent && m_timeOut >= 11)
        m_ports.showSkipButton();
    if (m_timeOut >= 60)
        askAfterNoAnswer();
}

void UpdateRun::askAfterNoAnswer()
{
    if (m_timeoutOpen || m_ending)
        return;
    // Set before the request is closed, so that no answer is evaluated while the question is open;
    // cleared only after a retry has begun.
    m_timeOutQ = true;
    m_request.close();
    m_timeoutOpen = true;
    const bool retry = m_ports.okCancel(timeoutText());
    m_timeoutOpen = false;
    if (m_ending)
        return;
    if (retry) {
        SucheDateien();
        m_timeOut = 0;
        m_timeOutQ = false;
    } else {
        cmdEnde_Click();
    }
}

void UpdateRun::isUpdate(const QByteArray& answer)
{
    m_timer1.stop();
    QString text = decodeText(answer);
    const Evaluation e = evaluateIndex(funHttpBody(text), m_versions);

    // rowBold and rowRed are sized with rows, and each line with a download has a row, so
    // nextDownload may index them by its line number.
    m_view.rows = e.rows;
    m_view.rowBold = QList<bool>(e.rows.size(), false);
    m_view.rowRed = QList<bool>(e.rows.size(), false);
    m_downloads = e.downloads;
    m_sizes = e.sizesKb;
    m_offered = e.offered;
    if (e.offered > 0) {
        m_view.status = tr(QStringLiteral("Neues Update verfügbar"));
        m_view.kb = kbText(e.totalKb);
        m_view.pbMaximum = qint64(e.totalKb);
        m_view.count = countText(e.offered);
    }
    changed();
    // A bad line cancels the downloads as a whole, even if earlier lines offered files; the rows
    // read so far stay in the view.
    if (e.failed) {
        qWarning("the update index could not be read: %s", qUtf8Printable(e.failure));
        // A silent run must not stay behind an open splash window for ever.
        if (m_silent)
            endEvaluation();
        return;
    }
    if (e.offered == 0) {
        m_view.kb.clear();
        m_view.count.clear();
        m_view.rows[0].sign = QStringLiteral("=");
        m_view.status = tr(QStringLiteral("Kein Update verfügbar"));
        changed();
        endEvaluation();
        return;
    }
    const QString text2 = tr(QStringLiteral("Eine neue Version ist verfügbar")) + QStringLiteral(" (") +
                          countText(e.offered) + QStringLiteral(" Datei/en, ") + kbText(e.totalKb) +
                          QStringLiteral("), ") + tr(QStringLiteral("möchten Sie das Update downloaden?"));
    if (!m_ports.question(tr(QStringLiteral("Update verfügbar")), text2)) {
        endEvaluation();
        return;
    }
    // Accepting turns a silent run into a visible one: the main window takes over from the splash,
    // and m_silent no longer ends the run early.
    if (m_silent) {
        m_silent = false;
        m_ports.closeSplash();
        m_ports.showMainWindow();
    }
    startDownloads();
}

void UpdateRun::endEvaluation()
{
    if (m_silent) {
        m_ports.closeSplash();
        cmdEnde_Click();
    }
}

// Used for both the download and the installation, so the two agree on the path: an address ending
// in /abc.zip becomes update/abc.zip in the program folder.
QString UpdateRun::updateFile(const QString& url) const
{
    return QDir(m_programDir).filePath(QStringLiteral("update/") + fileNameOf(url));
}

void UpdateRun::startDownloads()
{
    m_line = -1;
    m_counted = 0;
    nextDownload();
}

void UpdateRun::nextDownload()
{
    if (m_ending)
        return;
    ++m_line;
    // Lines without an offer have an empty address and are passed over. m_line keeps the index
    // line number while m_counted counts real files, for a text such as 2 von 3.
    while (m_line < m_downloads.size() && m_downloads[m_line].isEmpty())
        ++m_line;
    if (m_line >= m_downloads.size()) {
        afterDownloads();
        return;
    }
    ++m_counted;
    m_view.count = countText(m_counted) + QStringLiteral(" von ") + countText(m_offered);
    m_view.rowBold[m_line] = true;
    m_view.rowRed[m_line] = true;
    const QString url = m_downloads[m_line];
    const QString file = updateFile(url);
    m_view.status = QStringLiteral("Download: ") + QFileInfo(file).fileName();
    m_timer2.start();
    m_view.label2Visible = true;
    m_download->setUseProxy(m_proxy.downloadsUseProxy());
    m_download->setProxyPort(m_proxy.portNumber());
    m_download->setProxyServer(m_proxy.server);
    m_view.pbValue = 0;
    m_seconds = 0;
    changed();
    const QString name = fileNameOf(url);
    // A name that is no file of the update folder is never written.
    const bool usable = !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..");
    // A download that cannot start is reported and finished like a failed one, and the run goes on
    // with the next line. The zero timer returns to the event loop first, so a row of such
    // failures does not nest calls.
    if (!usable || !m_download->Download(url, file, m_sizes.value(m_line))) {
        downloadFailed();
        lineDone();
        QTimer::singleShot(0, this, &UpdateRun::nextDownload);
    }
}

void UpdateRun::onStart()
{
    m_view.status = tr(QStringLiteral("gestartet"));
    changed();
}

void UpdateRun::onProgress(qint64 loaded, qint64 total)
{
    m_view.status = progressText(loaded, total);
    // From here the bar counts bytes, not the KB set by isUpdate; Timer2_Timer relies on that for
    // its speed.
    m_fileSize = total;
    m_view.pbMaximum = total;
    m_view.pbValue = loaded;
    changed();
}

void UpdateRun::onFinished(bool ok)
{
    m_timer2.stop();
    // A transfer stopped because the run ends is no failure to report.
    if (m_stopping)
        return;
    if (!ok) {
        qWarning("download of %s failed: %s", qUtf8Printable(m_downloads.value(m_line)),
                 qUtf8Printable(m_download->failure()));
        downloadFailed();
    }
    lineDone();
    // The next file starts once this transfer has fully unwound.
    QTimer::singleShot(0, this, &UpdateRun::nextDownload);
}

void UpdateRun::downloadFailed()
{
    m_timer2.stop();
    m_ports.message(UpdaterPorts::Icon::Critical, QString(),
                    tr(QStringLiteral("Fehler beim Download, Bitte versuchen Sie es später noch einmal.")));
    m_view.status = QStringLiteral("Fehler beim Download");
    m_view.label2Visible = false;
    m_view.pbValue = 0;
    m_seconds = 0;
    m_timer1.stop();
    changed();
}

void UpdateRun::lineDone()
{
    if (m_line >= 0 && m_line < m_view.rowRed.size())
        m_view.rowRed[m_line] = false;
    changed();
}

void UpdateRun::Timer2_Timer()
{
    // The speed is the average since the start of this file: 512000 of 1024000 bytes after 5
    // seconds give 100,00 KB/s and 00:00:05 left. With nothing loaded the speed is 0 and the time
    // shown before stays.
    ++m_seconds;
    if (const auto speed = speedKbPerSecond(m_view.pbValue, m_seconds)) {
        m_view.speed = speedText(*speed);
        if (const auto rest = remainingSeconds(m_view.pbValue, m_fileSize, *speed))
            m_view.time = funFormatZeit(*rest);
    }
    changed();
}

void UpdateRun::afterDownloads()
{
    m_view.status = tr(QStringLiteral("Download beendet."));
    m_view.label2Visible = false;
    m_view.pbValue = 0;
    changed();
    // Asked even if downloads have failed; install then reports each file it does not find and
    // goes on with the others.
    const bool install = m_ports.question(
        tr(QStringLiteral("Update Installieren")),
        tr(QStringLiteral("Soll das Update jetzt installiert werden?\n"
                          "Die Updatedatei befindet sich im Anwendungspfad im Unterverzeichnis Update.")));
    if (!install) {
        restartCaller();
        endProgram();
        return;
    }
    this->install();
}

void UpdateRun::install()
{
    m_ports.setBusy(true);
    m_view.status = tr(QStringLiteral("entpacke Dateien..."));
    changed();
    bool restart = true;
    for (qsizetype n = m_downloads.size() - 1; n >= 0; --n) {
        if (m_downloads[n].isEmpty())
            continue;
        const QString file = updateFile(m_downloads[n]);
        if (!QFileInfo(file).isFile()) {
            m_ports.message(UpdaterPorts::Icon::None, QString(),
                            tr(QStringLiteral("Die Datei ") + file +
                               QStringLiteral(" wurde auf Ihrem System nicht gefunden!")));
        } else if (file.endsWith(QLatin1String(".exe"))) {
            // One started .exe is enough to keep the caller from being started again below.
            restart = false;
            // A freshly downloaded file has no execute right on Unix systems, and without it the
            // start would fail.
            QFile::setPermissions(file, QFile::permissions(file) | QFile::ExeOwner | QFile::ExeUser);
            m_ports.startProgram(file, {});
        } else if (file.endsWith(QLatin1String(".zip"))) {
            m_ports.unpack(file);
        } else {
            m_ports.message(UpdaterPorts::Icon::None, QString(),
                            tr(QStringLiteral("Unbekannter Dateityp:")) + QStringLiteral(" \n") + file);
        }
    }
    m_ports.setBusy(false);
    if (restart)
        restartCaller();
    endProgram();
}

void UpdateRun::restartCaller()
{
    const QString program = restartProgramFile(m_argument.restartProgram, m_programDir);
    if (!program.isEmpty())
        m_ports.startProgram(program, {QStringLiteral("-update")});
}

void UpdateRun::cmdEnde_Click()
{
    if (m_ending)
        return;
    m_timer1.stop();
    m_timer2.stop();
    // Set before Abort, so that a Finished signal it causes is not reported as a failed download.
    m_stopping = true;
    if (m_download)
        m_download->Abort();
    if (!saveProxy())
        return;
    restartCaller();
    endProgram();
}

void UpdateRun::Form_Unload()
{
    m_request.close();
    // Every path that sets m_ending has been through saveProxy, so the settings are not written
    // once more at unload.
    if (!m_ending)
        saveProxy();
}

void UpdateRun::endProgram()
{
    if (m_ending)
        return;
    m_timer1.stop();
    m_timer2.stop();
    m_request.close();
    m_stopping = true;
    if (m_download)
        m_download->Abort();
    // Runs while m_ending is still false, because a failed save quits only in that state; setting
    // the flag first would leave the program running after such a failure.
    if (!saveProxy())
        return;
    m_ending = true;
    m_ports.quit();
}

} // namespace velmora::updater
