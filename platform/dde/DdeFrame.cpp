/*
 * Turns a Message into a length-prefixed frame and cuts such frames back out of a byte stream.
 * encode() builds the body first because its size goes in front; FrameReader gathers chunks of any
 * size and hands out one message per next() call, so callers repeat it until NeedMore. The writing
 * and taking helpers must mirror each other field by field.
 */
#include "platform/dde/DdeFrame.h"

#include <QtEndian>

#include <cstring>

namespace velmora::dde {

namespace {

constexpr qsizetype kHeader = 6; // kind, flag, number

void putU32(QByteArray& out, quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}

quint32 getU32(const char* p)
{
    return qFromBigEndian<quint32>(p);
}

// "AB" becomes the count 00 00 00 04 and then 41 00 42 00.
void putText(QByteArray& out, const QString& text)
{
    const qsizetype bytes = text.size() * 2;
    putU32(out, quint32(bytes));
    const qsizetype at = out.size();
    out.resize(at + bytes);
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        std::memcpy(out.data() + at, text.constData(), size_t(bytes));
    else
        qToLittleEndian<char16_t>(text.utf16(), text.size(), out.data() + at);
}

bool takeText(const char*& p, const char* end, QString& out)
{
    if (end - p < 4)
        return false;
    const quint32 n = getU32(p);
    p += 4;
    // Compared as quint64, so a huge count cannot wrap round; an odd count would split a UTF-16
    // unit.
    if (quint64(end - p) < n || n % 2 != 0)
        return false;
    out = QString(qsizetype(n / 2), Qt::Uninitialized);
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        std::memcpy(out.data(), p, n);
    else
        qFromLittleEndian<char16_t>(p, out.size(), out.data());
    p += n;
    return true;
}

bool knownKind(quint8 k)
{
    return k >= quint8(Kind::Hello) && k <= quint8(Kind::Data);
}

} // namespace

QByteArray encode(const Message& m)
{
    QByteArray body;
    body.reserve(kHeader + 8 + 2 * (m.first.size() + m.second.size()));
    body.append(char(m.kind));
    body.append(char(m.flag ? 1 : 0));
    putU32(body, m.number);
    putText(body, m.first);
    putText(body, m.second);
    QByteArray frame;
    frame.reserve(body.size() + 4);
    putU32(frame, quint32(body.size()));
    frame.append(body);
    return frame;
}

bool fitsFrame(const Message& m)
{
    // Counted in 64 bits. The 14 fixed bytes leave room for 8388601 UTF-16 units in both texts
    // together.
    return kHeader + 8 + 2 * (qint64(m.first.size()) + m.second.size()) <= qint64(kMaxBody);
}

void FrameReader::append(const QByteArray& bytes)
{
    // Drop what was consumed before it piles up.
    if (m_pos > 0 && m_pos >= m_buffer.size() / 2) {
        // Waiting for half the buffer keeps the moving cheap: with 60 of 100 bytes consumed, only
        // 40 are moved.
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    m_buffer.append(bytes);
}

FrameReader::Result FrameReader::next(Message& out, QString* why)
{
    const qsizetype avail = m_buffer.size() - m_pos;
    if (avail < 4)
        return Result::NeedMore;
    const char* start = m_buffer.constData() + m_pos;
    const quint32 len = getU32(start);
    // Checked before the body arrives, so a senseless length fails after four bytes instead of
    // gathering data.
    if (len < kHeader + 8 || len > kMaxBody) {
        *why = QStringLiteral("bad frame length %1").arg(len);
        return Result::Malformed;
    }
    if (avail - 4 < qsizetype(len))
        return Result::NeedMore;
    const char* p = start + 4;
    const char* end = p + len;
    const quint8 kind = quint8(p[0]);
    const quint8 flag = quint8(p[1]);
    if (!knownKind(kind) || flag > 1) {
        *why = QStringLiteral("unknown message kind %1 or flag %2").arg(kind).arg(flag);
        return Result::Malformed;
    }
    out.kind = Kind(kind);
    out.flag = flag == 1;
    out.number = getU32(p + 2);
    p += kHeader;
    // Both texts must fill the body exactly; leftover bytes are malformed too.
    if (!takeText(p, end, out.first) || !takeText(p, end, out.second) || p != end) {
        *why = QStringLiteral("bad text fields");
        return Result::Malformed;
    }
    // Moved only for a complete message, so after NeedMore the same frame is read again from its
    // start.
    m_pos += 4 + qsizetype(len);
    return Result::Message;
}

void FrameReader::clear()
{
    m_buffer.clear();
    m_pos = 0;
}

} // namespace velmora::dde
