#pragma once

#include "updater/core/FileDownload.h"
#include "updater/core/IndexRequest.h"
#include "updater/core/Translator.h"
#include "updater/core/UpdateArgument.h"
#include "updater/core/UpdateIndex.h"
#include "updater/core/UpdaterSettings.h"

#include <QObject>
#include <QTimer>

#include <memory>

namespace velmora::updater {

class UpdaterPorts;

// What the main window shows; the run changes it and says so by viewChanged.
struct UpdaterView
{
    QString status, count, kb, speed, time;
    bool label2Visible = false;
    qint64 pbMaximum = 0, pbValue = 0;
    QList<VersionRow> rows{VersionRow{true, false, {}, {}, {}, {}}};
    QList<bool> rowBold{false}, rowRed{false};
    bool startEnabled = true;
};

// One run of the updater: the argument, the inventory and settings, the index
// request with its time-out, the offer, the downloads and the installation,
// and the restart of the calling program.
class UpdateRun : public QObject
{
    Q_OBJECT
public:
    UpdateRun(UpdaterPorts& ports, const QString& programDir, QObject* parent = nullptr);
    ~UpdateRun() override;

    // The window load; false when the program is to end (any message shown).
    // In silent mode the check starts at once.
    bool Form_Load(const QStringList& arguments);
    void cmdStart_Click();
    void cmdEnde_Click();
    // The window closes: the proxy fields are saved and the socket closed.
    void Form_Unload();
    // The skip button of the splash window.
    void cmdAbbrechen_Click() { m_abbrechen = true; }

    // The 500 ms and 1 s ticks; public so tests can drive them.
    void Timer1_Timer();
    void Timer2_Timer();

    // The answer of the index request, evaluated when the server has closed.
    void isUpdate(const QByteArray& answer);

    const UpdaterView& view() const { return m_view; }
    bool silent() const { return m_silent; }
    ProxyFields proxy() const { return m_proxy; }
    void setProxy(const ProxyFields& fields) { m_proxy = fields; }
    Translator& translator() { return m_translator; }
    const QStringList& versions() const { return m_versions; }
    const UpdateArgument& argument() const { return m_argument; }
    QStringList downloads() const { return m_downloads; }
    int timeOut() const { return m_timeOut; }
    QString templateFolderPath() const { return m_templateFolder; }

    // The index connection's time-out and the downloads' silence limit.
    void setTransferTimeout(int ms) { m_transferTimeoutMs = ms; }

    static QString timeoutText();

signals:
    void viewChanged();
    void proxyChanged();

private:
    QString tr(const QString& text) { return m_translator.fnGetLangString(text); }
    void changed() { emit viewChanged(); }
    bool saveProxy();
    void SucheDateien();
    // The check got no usable answer: retry directly or end the run.
    void askAfterNoAnswer();
    void endEvaluation();
    void startDownloads();
    void nextDownload();
    void onStart();
    void onProgress(qint64 loaded, qint64 total);
    void onFinished(bool ok);
    void downloadFailed();
    void lineDone();
    void afterDownloads();
    void install();
    void restartCaller();
    void endProgram();
    QString updateFile(const QString& url) const;

    UpdaterPorts& m_ports;
    QString m_programDir;
    Translator m_translator;
    UpdaterView m_view;
    ProxyFields m_proxy;

    bool m_silent = false;
    QString m_argumentText;
    UpdateArgument m_argument;
    QStringList m_versions;
    QString m_templateFolder;

    IndexRequest m_request;
    QTimer m_timer1;
    QTimer m_timer2;
    bool m_abbrechen = false;
    int m_timeOut = 0;
    bool m_timeOutQ = false;
    bool m_timeoutOpen = false;

    std::unique_ptr<FileDownload> m_download;
    int m_transferTimeoutMs = 30000;
    QStringList m_downloads;
    QList<double> m_sizes;
    int m_offered = 0;
    int m_line = -1;
    int m_counted = 0;
    qint64 m_seconds = 0;
    qint64 m_fileSize = 0;
    bool m_ending = false;
    bool m_stopping = false;
};

} // namespace velmora::updater
