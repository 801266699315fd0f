#pragma once

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class QNetworkReply;

namespace velmora::updater {

// One file at a time from the update server to a destination path. The file
// is written beside the destination and takes its place only when the server
// answered 2xx, the body is complete and its size is the one the index gives;
// otherwise nothing stays behind. A body that grows past that size or its
// announced length is stopped at once, and the reply holds at most
// kReadBuffer bytes at a time.
class FileDownload : public QObject
{
    Q_OBJECT
public:
    explicit FileDownload(QObject* parent = nullptr);
    ~FileDownload() override;

    static constexpr qint64 kReadBuffer = 512 * 1024;

    void setUseProxy(bool use) { m_useProxy = use; }
    void setProxyPort(int port) { m_proxyPort = port; }
    void setProxyServer(const QString& server) { m_proxyServer = server; }
    // Time without any data after which a transfer counts as failed.
    void setTransferTimeout(int ms) { m_timeoutMs = ms; }

    // Starts the transfer; false when it cannot start (bad address, the
    // destination cannot be written). `expectedKb`: the size the index gives.
    bool Download(const QString& url, const QString& destination,
                  std::optional<double> expectedKb = std::nullopt);
    // Stops a running transfer; it then finishes as failed.
    void Abort();

    // Why the last transfer failed (empty after success).
    QString failure() const { return m_failure; }

signals:
    void Start();
    void Progress(qint64 loaded, qint64 total, qint64 piece);
    // `ok`: the file is in place at the destination.
    void Finished(bool ok);

private:
    void onReadyRead();
    // Moves what the reply holds to the file; false once the transfer is stopped.
    bool take(QNetworkReply* reply);
    void onFinished();
    void fail(const QString& reason);

    QNetworkAccessManager m_manager;
    QPointer<QNetworkReply> m_reply;
    QFile m_part;
    QString m_destination;
    std::optional<double> m_expectedKb;
    qint64 m_loaded = 0;
    qint64 m_total = 0;
    qint64 m_announced = -1; // the Content-Length, when the server gave one
    bool m_useProxy = false;
    int m_proxyPort = 0;
    QString m_proxyServer;
    int m_timeoutMs = 30000;
    bool m_started = false;
    QString m_failure;
};

// True when `bytes` is the size the index gives in KB (it rounds to whole KB).
bool sizeMatches(qint64 bytes, double expectedKb);
// True when `bytes` is already past every size that matches `expectedKb`.
bool sizeExceeds(qint64 bytes, double expectedKb);

} // namespace velmora::updater
