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
    // Whether what came stops short of the end its headers announce: fewer body
    // bytes than the Content-Length, or a chunked body without its last chunk.
    // A reply that announces neither ends where the connection ends.
    bool cutOff() const;
    // The whole reply as text: chunked transfer coding joined, then decoded from
    // the marketplace's code page. Releases the bytes.
    QString takeText();

private:
    enum class Framing : quint8 {
        Pending, // the header block is not complete yet
        Close,   // the end of the connection ends the reply
        Length,
        Chunked,
    };

    // Reads the framing once the header block is complete; `from` is where the
    // bytes not looked at yet begin.
    void lookForHeaders(qsizetype from);

    QByteArray m_bytes;
    Framing m_framing = Framing::Pending;
    qsizetype m_bodyStart = 0;
    qint64 m_announced = 0; // the Content-Length
};

// Status line and headers unchanged; a body in chunked transfer coding joined
// into one piece. Anything else comes back as it was.
QUELLIN_EXPORT QByteArray joinChunks(QByteArray reply);

// Windows-1252 to text.
QUELLIN_EXPORT QString decodeReply(const QByteArray& bytes);

} // namespace velmora::quellin
