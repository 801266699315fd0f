#include "marketplace-access/ReplyBuffer.h"

#include "common/basic/Cp1252.h"

#include <QIODevice>
#include <QList>

#include <cstring>

namespace velmora::quellin {

namespace {

// Does the header block declare chunked as the final transfer coding?
bool declaresChunked(QByteArrayView headers)
{
    qsizetype pos = headers.indexOf('\n'); // behind the status line
    while (pos >= 0 && pos < headers.size()) {
        const qsizetype start = pos + 1;
        qsizetype end = headers.indexOf('\n', start);
        if (end < 0)
            end = headers.size();
        const QByteArrayView line = headers.sliced(start, end - start).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 &&
            line.first(colon).trimmed().compare("transfer-encoding", Qt::CaseInsensitive) == 0) {
            QByteArrayView value = line.sliced(colon + 1);
            const qsizetype comma = value.lastIndexOf(',');
            if (comma >= 0)
                value = value.sliced(comma + 1);
            if (value.trimmed().compare("chunked", Qt::CaseInsensitive) == 0)
                return true;
        }
        pos = end;
    }
    return false;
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
    return qMax<qint64>(got, 0);
}

void ReplyBuffer::append(const char* data, qsizetype size)
{
    m_bytes.append(data, size);
}

QString ReplyBuffer::takeText()
{
    QByteArray bytes = joinChunks(std::move(m_bytes));
    m_bytes = QByteArray();
    return decodeReply(bytes);
}

} // namespace velmora::quellin
