#include "common/version/FileVersion.h"

#include <QFile>

namespace velmora::version {

namespace {

// A stamp is the marker, four numbers of at most five digits and three points.
constexpr qsizetype kLongestStamp = 4 * 5 + 3;

// The stamp's text right after the marker at `pos`, if it is one.
QString stampAt(const QByteArray& data, qsizetype pos)
{
    QByteArray text;
    for (qsizetype i = pos; i < data.size() && i < pos + kLongestStamp + 1; ++i) {
        const char c = data[i];
        if (c == '\0') {
            const QList<QByteArray> parts = text.split('.');
            if (parts.size() != 4)
                return QString();
            for (const QByteArray& p : parts)
                if (p.isEmpty())
                    return QString();
            return QString::fromLatin1(text);
        }
        if (!(c == '.' || (c >= '0' && c <= '9')))
            return QString();
        text.append(c);
    }
    return QString();
}

} // namespace

QByteArray stampMarker()
{
    // Built at run time, so the reader's own code holds no stamp to be found.
    return QByteArray("VELMORA") + QByteArray("-FILEVERSION:");
}

std::optional<QString> fileVersion(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray marker = stampMarker();
    constexpr qint64 kChunk = 1 << 20;
    const qsizetype overlap = marker.size() + kLongestStamp + 1;
    QByteArray window;
    while (true) {
        const QByteArray chunk = file.read(kChunk);
        if (chunk.isEmpty())
            break;
        window.append(chunk);
        qsizetype from = 0;
        while (true) {
            const qsizetype at = window.indexOf(marker, from);
            if (at < 0)
                break;
            const qsizetype start = at + marker.size();
            if (window.size() - start <= kLongestStamp && !file.atEnd())
                break; // the rest of this stamp is in the next chunk
            const QString found = stampAt(window, start);
            if (!found.isEmpty())
                return found;
            from = at + 1;
        }
        if (window.size() > overlap)
            window.remove(0, window.size() - overlap);
    }
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return QString();
}

} // namespace velmora::version
