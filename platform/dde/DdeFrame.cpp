#include "platform/dde/DdeFrame.h"

#include <QStringDecoder>
#include <QtEndian>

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

void putText(QByteArray& out, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    putU32(out, quint32(utf8.size()));
    out.append(utf8);
}

bool takeText(const char*& p, const char* end, QString& out)
{
    if (end - p < 4)
        return false;
    const quint32 n = getU32(p);
    p += 4;
    if (quint64(end - p) < n)
        return false;
    // Keep a leading byte-order mark: it is part of the text.
    QStringDecoder dec(QStringDecoder::Utf8, QStringConverter::Flag::Stateless |
                                                 QStringConverter::Flag::ConvertInitialBom);
    out = dec(QByteArrayView(p, qsizetype(n)));
    p += n;
    return !dec.hasError();
}

bool knownKind(quint8 k)
{
    return k >= quint8(Kind::Hello) && k <= quint8(Kind::Data);
}

} // namespace

QByteArray encode(const Message& m)
{
    QByteArray body;
    body.reserve(kHeader + 8 + m.first.size() + m.second.size());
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
    // UTF-8 takes at most three bytes per UTF-16 unit: most texts need no count.
    const qint64 bound = kHeader + 8 + 3 * (qint64(m.first.size()) + m.second.size());
    if (bound <= qint64(kMaxBody))
        return true;
    const qint64 exact = kHeader + 8 + m.first.toUtf8().size() + m.second.toUtf8().size();
    return exact <= qint64(kMaxBody);
}

void FrameReader::append(const QByteArray& bytes)
{
    // Drop what was consumed before it piles up.
    if (m_pos > 0 && m_pos >= m_buffer.size() / 2) {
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
    if (!takeText(p, end, out.first) || !takeText(p, end, out.second) || p != end) {
        *why = QStringLiteral("bad text fields");
        return Result::Malformed;
    }
    m_pos += 4 + qsizetype(len);
    return Result::Message;
}

void FrameReader::clear()
{
    m_buffer.clear();
    m_pos = 0;
}

} // namespace velmora::dde
