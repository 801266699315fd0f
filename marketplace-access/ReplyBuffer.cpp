#include "marketplace-access/ReplyBuffer.h"

#include "common/basic/Cp1252.h"

#include <QIODevice>
#include <QList>

#include <cstring>

namespace velmora::quellin {

namespace {

// Calls f(name, value) for each header line behind the status line, both trimmed.
template <class F> void forEachHeader(QByteArrayView headers, F f)
{
    qsizetype pos = headers.indexOf('\n'); // behind the status line
    while (pos >= 0 && pos < headers.size()) {
        const qsizetype start = pos + 1;
        qsizetype end = headers.indexOf('\n', start);
        if (end < 0)
            end = headers.size();
        const QByteArrayView line = headers.sliced(start, end - start).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            f(line.first(colon).trimmed(), line.sliced(colon + 1).trimmed());
        pos = end;
    }
}

// Is chunked the final transfer coding of this Transfer-Encoding value?
bool endsChunked(QByteArrayView value)
{
    const qsizetype comma = value.lastIndexOf(',');
    if (comma >= 0)
        value = value.sliced(comma + 1);
    return value.trimmed().compare("chunked", Qt::CaseInsensitive) == 0;
}

// Does the header block declare chunked as the final transfer coding?
bool declaresChunked(QByteArrayView headers)
{
    bool chunked = false;
    forEachHeader(headers, [&](QByteArrayView name, QByteArrayView value) {
        if (name.compare("transfer-encoding", Qt::CaseInsensitive) == 0 && endsChunked(value))
            chunked = true;
    });
    return chunked;
}

// A Content-Length value as a length; -1 when it reads as none.
qint64 lengthOf(QByteArrayView value)
{
    if (value.isEmpty() || value.size() > 18)
        return -1;
    qint64 n = 0;
    for (char c : value) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Chunk size from a size line ("1a3f", "1a3f;ext=1"); -1 when it is none.
qint64 chunkSize(QByteArrayView line)
{
    const qsizetype semicolon = line.indexOf(';');
    if (semicolon >= 0)
        line = line.first(semicolon);
    line = line.trimmed();
    if (line.isEmpty() || line.size() > 15)
        return -1;
    qint64 size = 0;
    for (char c : line) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return -1;
        size = size * 16 + digit;
    }
    return size;
}

// Has a chunked body come up to its last (zero) chunk? A size line that is no
// size ends the chunking; the rest is then kept as it came, as joinChunks does.
bool lastChunkCame(QByteArrayView body)
{
    qsizetype pos = 0;
    for (;;) {
        const qsizetype eol = body.indexOf('\n', pos);
        if (eol < 0) {
            // Cut after a chunk or inside a size line, unless the line is none.
            const QByteArrayView rest = body.sliced(pos).trimmed();
            return !rest.isEmpty() && chunkSize(rest) < 0;
        }
        const qint64 size = chunkSize(body.sliced(pos, eol - pos));
        if (size <= 0)
            return true;
        const qsizetype from = eol + 1;
        if (size > body.size() - from)
            return false;
        pos = from + qsizetype(size);
        if (pos + 1 < body.size() && body[pos] == '\r' && body[pos + 1] == '\n')
            pos += 2;
        else if (pos < body.size() && body[pos] == '\n')
            pos += 1;
    }
}

} // namespace

QByteArray joinChunks(QByteArray reply)
{
    const qsizetype headerEnd = reply.indexOf("\r\n\r\n");
    if (headerEnd < 0 || !declaresChunked(QByteArrayView(reply).first(headerEnd)))
        return reply;

    const qsizetype bodyStart = headerEnd + 4;
    // Joining in place: the write position never passes the read position.
    char* data = reply.data();
    qsizetype write = bodyStart;
    qsizetype read = bodyStart;
    const qsizetype total = reply.size();
    while (read < total) {
        const qsizetype eol = reply.indexOf('\n', read);
        if (eol < 0)
            break;
        const qint64 size = chunkSize(QByteArrayView(data + read, eol - read));
        if (size < 0)
            break;
        if (size == 0) {
            read = total; // trailers are not part of the page
            break;
        }
        const qsizetype from = eol + 1;
        const qsizetype take = qsizetype(qMin<qint64>(size, total - from));
        memmove(data + write, data + from, size_t(take));
        write += take;
        read = from + take;
        if (read + 1 < total && data[read] == '\r' && data[read + 1] == '\n')
            read += 2;
        else if (read < total && data[read] == '\n')
            read += 1;
    }
    // A body that stops being chunked is kept as it came rather than dropped.
    if (read < total && write != read) {
        memmove(data + write, data + read, size_t(total - read));
        write += total - read;
    } else if (read < total) {
        write = total;
    }
    reply.truncate(write);
    return reply;
}

QString decodeReply(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    // Pages are mostly ASCII: blocks without a high byte are widened as they
    // are, which the compiler turns into vector code.
    constexpr quint64 kHighBits = 0x8080808080808080ULL;
    for (; i + 16 <= n; i += 16) {
        quint64 a;
        quint64 b;
        memcpy(&a, in + i, 8);
        memcpy(&b, in + i + 8, 8);
        if (((a | b) & kHighBits) == 0) {
            for (int j = 0; j < 16; ++j)
                out[i + j] = in[i + j];
        } else {
            for (int j = 0; j < 16; ++j)
                out[i + j] = basic::cp1252::toUnicode(in[i + j]);
        }
    }
    for (; i < n; ++i)
        out[i] = basic::cp1252::toUnicode(in[i]);
    return text;
}

void ReplyBuffer::clear()
{
    m_bytes.clear();
    m_framing = Framing::Pending;
}

void ReplyBuffer::lookForHeaders(qsizetype from)
{
    // Only an HTTP reply has headers; anything else ends with the connection.
    constexpr QByteArrayView kStatus("HTTP/");
    const qsizetype n = qMin(m_bytes.size(), kStatus.size());
    if (QByteArrayView(m_bytes).first(n) != kStatus.first(n)) {
        m_framing = Framing::Close;
        return;
    }
    // The blank line may straddle two pieces.
    const qsizetype end = m_bytes.indexOf("\r\n\r\n", qMax<qsizetype>(0, from - 3));
    if (end < 0)
        return;
    m_bodyStart = end + 4;
    bool chunked = false;
    qint64 length = -1;
    const QByteArrayView headers = QByteArrayView(m_bytes).first(end);
    forEachHeader(headers, [&](QByteArrayView name, QByteArrayView value) {
        if (name.compare("transfer-encoding", Qt::CaseInsensitive) == 0)
            chunked = chunked || endsChunked(value);
        else if (length < 0 && name.compare("content-length", Qt::CaseInsensitive) == 0)
            length = lengthOf(value);
    });
    // A chunked body says its own end, whatever length the headers give.
    m_announced = length;
    m_framing = chunked ? Framing::Chunked : length >= 0 ? Framing::Length : Framing::Close;
}

bool ReplyBuffer::cutOff() const
{
    switch (m_framing) {
    case Framing::Length:
        return m_bytes.size() - m_bodyStart < m_announced;
    case Framing::Chunked:
        return !lastChunkCame(QByteArrayView(m_bytes).sliced(m_bodyStart));
    case Framing::Pending:
    case Framing::Close:
        break;
    }
    return false;
}

qint64 ReplyBuffer::readFrom(QIODevice& device)
{
    const qint64 available = device.bytesAvailable();
    if (available <= 0)
        return 0;
    const qsizetype before = m_bytes.size();
    const qsizetype needed = before + qsizetype(available);
    // Grow by doubling so that a long reply is copied a bounded number of times.
    if (needed > m_bytes.capacity())
        m_bytes.reserve(qMax(needed, 2 * m_bytes.capacity()));
    m_bytes.resize(needed);
    const qint64 got = device.read(m_bytes.data() + before, available);
    m_bytes.resize(before + qsizetype(qMax<qint64>(got, 0)));
    if (m_framing == Framing::Pending && got > 0)
        lookForHeaders(before);
    return qMax<qint64>(got, 0);
}

void ReplyBuffer::append(const char* data, qsizetype size)
{
    const qsizetype before = m_bytes.size();
    m_bytes.append(data, size);
    if (m_framing == Framing::Pending && size > 0)
        lookForHeaders(before);
}

QString ReplyBuffer::takeText()
{
    QByteArray bytes = joinChunks(std::move(m_bytes));
    m_bytes = QByteArray();
    m_framing = Framing::Pending;
    return decodeReply(bytes);
}

} // namespace velmora::quellin
