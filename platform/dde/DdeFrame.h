#pragma once

#include <QByteArray>
#include <QString>

namespace velmora::dde {

// One message on the wire: a 4-byte big-endian body length, then the body:
// kind (1 byte), flag (1 byte), number (4 bytes, big-endian) and two texts, each
// a 4-byte big-endian byte count followed by UTF-16, little-endian: the form
// the texts have in memory on both sides, so a long text is only copied.
enum class Kind : quint8 {
    Hello = 1,        // client: number = protocol version, first = topic
    HelloReply = 2,   // server: flag = accepted, first = reason when refused
    Advise = 3,       // client: number = request id, first = item
    AdviseReply = 4,  // server: number = request id, flag = linked, first = item, second = value
    Unadvise = 5,     // client: first = item
    Execute = 6,      // client: number = request id, first = command
    ExecuteReply = 7, // server: number = request id, flag = accepted
    Data = 8,         // server: first = item, second = value
};

constexpr quint32 kProtocolVersion = 2;
// Far above any item text; a larger length can only be garbage.
// How long either side waits for the other: an answer, or a new peer's greeting.
constexpr int kDefaultTimeoutMs = 10000;
constexpr quint32 kMaxBody = 16u * 1024 * 1024;

struct Message
{
    Kind kind = Kind::Hello;
    bool flag = false;
    quint32 number = 0;
    QString first;
    QString second;
};

QByteArray encode(const Message& message);
// Whether the message is small enough for a reader to take it; a larger one
// would cost the receiver its conversation.
bool fitsFrame(const Message& message);

// Collects bytes from a stream and cuts complete messages out of them.
class FrameReader
{
public:
    enum class Result { NeedMore, Message, Malformed };

    void append(const QByteArray& bytes);
    // Result::Malformed leaves the reader unusable: the stream cannot be trusted.
    Result next(Message& out, QString* why);
    void clear();

private:
    QByteArray m_buffer;
    qsizetype m_pos = 0;
};

} // namespace velmora::dde
