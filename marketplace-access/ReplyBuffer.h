#pragma once

#include "marketplace-access/QuellinExport.h"

#include <QByteArray>
#include <QString>

class QIODevice;

namespace velmora::quellin {

// The bytes of one reply as they arrive, held once and grown in place; turned
// into text only when the server has closed the connection.
class QUELLIN_EXPORT ReplyBuffer
{
public:
    void clear();
    // Appends whatever the device has ready; returns the number of bytes taken.
    qint64 readFrom(QIODevice& device);
    void append(const char* data, qsizetype size);
    // Number of characters received so far (one per byte).
    qsizetype size() const { return m_bytes.size(); }
    // The whole reply as text: chunked transfer coding joined, then decoded from
    // the marketplace's code page. Releases the bytes.
    QString takeText();

private:
    QByteArray m_bytes;
};

// Status line and headers unchanged; a body in chunked transfer coding joined
// into one piece. Anything else comes back as it was.
QUELLIN_EXPORT QByteArray joinChunks(QByteArray reply);

// Windows-1252 to text.
QUELLIN_EXPORT QString decodeReply(const QByteArray& bytes);

} // namespace velmora::quellin
