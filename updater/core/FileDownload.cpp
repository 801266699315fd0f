/*
 * Download() checks the address, opens a ".part" file and starts the request; onReadyRead() and
 * onFinished() then pass the data through take(), which checks the size before writing.
 * onFinished() makes the last checks and renames the file, or goes to fail(), which removes what
 * was written. A set m_reply marks a running transfer, and m_failure keeps the first reason given.
 */
#include "updater/core/FileDownload.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QUrl>

#include <cmath>

namespace velmora::updater {

bool sizeMatches(qint64 bytes, double expectedKb)
{
    // For an index size of 100 KB this accepts 101377 to 103423 bytes; a full 1024 bytes off
    // either way fails.
    return std::fabs(double(bytes) / 1024.0 - expectedKb) < 1.0;
}

bool sizeExceeds(qint64 bytes, double expectedKb)
{
    // Looks at the upper side only, as a running transfer is still short. For 100 KB it turns true
    // at 103424 bytes, the first size above those sizeMatches accepts.
    return double(bytes) / 1024.0 - expectedKb >= 1.0;
}

FileDownload::FileDownload(QObject* parent) : QObject(parent)
{
    m_manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

FileDownload::~FileDownload()
{
    if (m_reply) {
        // abort() emits finished at once, which would run onFinished() and its signals on an
        // object being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply;
    }
    if (m_part.isOpen()) {
        m_part.close();
        m_part.remove();
    }
}

bool FileDownload::Download(const QString& url, const QString& destination,
                            std::optional<double> expectedKb)
{
    if (m_reply)
        return false;
    m_failure.clear();
    const QUrl address(url);
    // QUrl also counts relative addresses as valid, hence the separate look at scheme and host.
    if (!address.isValid() || address.scheme().isEmpty() || address.host().isEmpty()) {
        m_failure = QStringLiteral("bad address");
        return false;
    }
    m_destination = destination;
    m_expectedKb = expectedKb;
    m_loaded = 0;
    m_announced = -1;
    m_started = false;
    // An older file of this name must not pass for this download.
    QFile::remove(destination);
    // If the folder cannot be made, opening the file below fails and reports it.
    QDir().mkpath(QFileInfo(destination).absolutePath());
    m_part.setFileName(destination + QStringLiteral(".part"));
    if (!m_part.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_failure = m_part.errorString();
        return false;
    }

    if (m_useProxy)
        m_manager.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, m_proxyServer,
                                         quint16(qBound(0, m_proxyPort, 65535))));
    else
        m_manager.setProxy(QNetworkProxy::NoProxy);

    QNetworkRequest request(address);
    request.setTransferTimeout(m_timeoutMs);
    m_reply = m_manager.get(request);
    // Unbounded, the reply would hold the whole file in memory until read.
    m_reply->setReadBufferSize(kReadBuffer);
    connect(m_reply, &QNetworkReply::readyRead, this, &FileDownload::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &FileDownload::onFinished);
    return true;
}

void FileDownload::Abort()
{
    if (m_reply)
        m_reply->abort();
}

void FileDownload::onReadyRead()
{
    if (!m_reply)
        return;
    if (!m_started) {
        m_started = true;
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        m_announced = length.isValid() ? length.toLongLong() : -1;
        if (m_expectedKb && m_announced >= 0 && sizeExceeds(m_announced, *m_expectedKb)) {
            // Set before abort(), because fail() keeps an earlier reason over the reply's own
            // "cancelled" error.
            m_failure = QStringLiteral("announced %1 bytes, the index gives %2 KB")
                            .arg(m_announced)
                            .arg(*m_expectedKb);
            // Runs onFinished() before it returns, so m_reply is already null afterwards.
            m_reply->abort();
            return;
        }
        m_total = qMax<qint64>(m_announced, 0);
        // Without a Content-Length the index size serves as the total, 100 KB giving 102400 bytes;
        // with neither, the total stays 0.
        if (m_total <= 0 && m_expectedKb)
            m_total = qint64(*m_expectedKb * 1024.0);
        emit Start();
        // A slot on Start may have called Abort(), which clears m_reply.
        if (!m_reply)
            return;
    }
    if (!take(m_reply))
        m_reply->abort();
}

bool FileDownload::take(QNetworkReply* reply)
{
    // All the reply holds, about its buffer at most; readAll copies it into one piece.
    const QByteArray piece = reply->readAll();
    // Nothing left to read is no failure; onFinished() calls this even when the buffer is already
    // empty.
    if (piece.isEmpty())
        return true;
    // Checked before writing, so m_loaded counts only bytes that were written.
    const qint64 loaded = m_loaded + piece.size();
    if ((m_expectedKb && sizeExceeds(loaded, *m_expectedKb)) || (m_announced >= 0 && loaded > m_announced)) {
        m_failure = m_expectedKb ? QStringLiteral("more than the %1 KB the index gives").arg(*m_expectedKb)
                                 : QStringLiteral("more than the %1 bytes announced").arg(m_announced);
        return false;
    }
    if (m_part.write(piece) != piece.size()) {
        m_failure = m_part.errorString();
        return false;
    }
    m_loaded = loaded;
    emit Progress(m_loaded, m_total, piece.size());
    return true;
}

void FileDownload::fail(const QString& reason)
{
    if (m_failure.isEmpty())
        m_failure = reason;
    m_part.close();
    m_part.remove();
    QFile::remove(m_destination);
    // Comes last, when the files are gone and m_reply is null, so a slot may start the next
    // download.
    emit Finished(false);
}

void FileDownload::onFinished()
{
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    // Deleted later because this runs inside the reply's own signal.
    reply->deleteLater();
    // Data may still sit in the buffer when the reply finishes; after an error it is dropped
    // anyway.
    if (reply->error() == QNetworkReply::NoError && !take(reply))
        return fail(m_failure);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError)
        return fail(reply->errorString());
    // Also catches replies Qt reports without an error, such as an unfollowed 3xx, and a missing
    // status, which reads as 0.
    if (status < 200 || status > 299)
        return fail(QStringLiteral("HTTP status %1").arg(status));
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() != m_loaded)
        return fail(QStringLiteral("short body: %1 of %2 bytes").arg(m_loaded).arg(length.toLongLong()));
    // A body that is too small for the index shows only here, since take() stops only those that
    // are too large.
    if (m_expectedKb && !sizeMatches(m_loaded, *m_expectedKb))
        return fail(QStringLiteral("size %1 bytes, the index gives %2 KB")
                        .arg(m_loaded)
                        .arg(*m_expectedKb));
    // Brings out write errors still hidden in the buffer before the file takes its final name.
    if (!m_part.flush())
        return fail(m_part.errorString());
    m_part.close();
    // QFile::rename does not overwrite, so it relies on Download() having removed the older file.
    if (!m_part.rename(m_destination))
        return fail(m_part.errorString());
    emit Finished(true);
}

} // namespace velmora::updater
