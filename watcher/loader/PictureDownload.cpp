#include "watcher/loader/PictureDownload.h"

#include "marketplace-access/QuellinSettings.h"
#include "marketplace-access/clsEbay.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

namespace velmora::watcher {

namespace {

int g_timeoutMs = 60000;

// A picture longer than this is no picture the list shows.
constexpr qint64 kMaxPictureBytes = 20 * 1024 * 1024;

QNetworkProxy suiteProxy()
{
    try {
        const quellin::ProxySettings p = quellin::readProxySettings();
        bool ok = false;
        const quint16 port = p.port.toUShort(&ok);
        if (p.proxy == 1 && !p.server.isEmpty() && ok)
            return QNetworkProxy(QNetworkProxy::HttpProxy, p.server, port);
    } catch (const std::exception&) {
        // A proxy setting that is no number means none, as for the page requests.
    }
    return QNetworkProxy(QNetworkProxy::NoProxy);
}

} // namespace

void setPictureTimeoutMs(int ms)
{
    g_timeoutMs = ms;
}

QString pictureFileName(const QString& strURL, const QString& Artikelnummer)
{
    // The last path part of the address, query and fragment left out.
    QString path = QUrl(strURL).path();
    if (path.isEmpty())
        path = strURL;
    const QString last = path.section(QLatin1Char('/'), -1);
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    const QString ext = dot >= 0 ? last.mid(dot + 1) : QString();
    const QString name = Artikelnummer + QLatin1Char('.') + ext;
    // A plain name inside the folder only: no separators, no parent folder,
    // nothing a file system cannot hold.
    if (Artikelnummer.trimmed().isEmpty() || name.contains(QLatin1Char('/')) ||
        name.contains(QLatin1Char('\\')) || name.contains(QChar(0)) || name == QLatin1String(".") ||
        name == QLatin1String("..") || name.startsWith(QLatin1String("..")) || name.size() > 255)
        return QString();
    return name;
}

std::optional<QByteArray> fetchPicture(const QString& strURL)
{
    const QUrl url(strURL, QUrl::TolerantMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return std::nullopt;
    QNetworkAccessManager nam;
    nam.setProxy(suiteProxy());
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(g_timeoutMs);
    QNetworkReply* reply = nam.get(request);
    // The body is taken as it comes, so an oversized one is dropped before it
    // is held whole; a server that trickles is cut off by the overall limit.
    QByteArray data;
    bool tooLarge = false;
    const auto take = [&] {
        data += reply->readAll();
        if (data.size() > kMaxPictureBytes) {
            tooLarge = true;
            data = QByteArray();
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > kMaxPictureBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, reply, &QNetworkReply::abort);
    limit.start(quellin::clsEbay::requestLimitMs());
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    std::optional<QByteArray> body;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!tooLarge && reply->error() == QNetworkReply::NoError &&
        (status == 0 || (status >= 200 && status < 300))) {
        take();
        if (!tooLarge)
            body = std::move(data);
    }
    delete reply;
    return body;
}

QString downloadPicture(const QString& strURL, const QString& Artikelnummer, const QString& folder)
{
    const QString name = pictureFileName(strURL, Artikelnummer);
    if (name.isEmpty())
        return strURL;
    const std::optional<QByteArray> data = fetchPicture(strURL);
    if (!data || data->size() < 2)
        return strURL;
    QDir dir(folder);
    if (!dir.exists() && !dir.mkpath(QStringLiteral(".")))
        return strURL;
    const QString path = dir.filePath(name);
    // Written whole: an older, longer file of the same name leaves nothing behind.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*data) != data->size() || !file.commit())
        return strURL;
    return path;
}

} // namespace velmora::watcher
