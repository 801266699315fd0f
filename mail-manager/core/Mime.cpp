#include "mail-manager/core/Mime.h"

#include "common/errors/ErrorReporter.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTimeZone>
#include <QUrl>

namespace velmora::postelo {

namespace {

const char* const kHex = "0123456789ABCDEF";

void escapeByte(QByteArray& out, uchar b)
{
    out += '=';
    out += kHex[b >> 4];
    out += kHex[b & 15];
}

bool needsWord(const QString& text)
{
    if (text.contains(QLatin1String("=?")))
        return true;
    for (const QChar c : text)
        if (c.unicode() > 126 || (c.unicode() < 32 && c != QLatin1Char('\t')))
            return true;
    return false;
}

QByteArray cp1252(const QString& text)
{
    QStringEncoder enc("windows-1252");
    return enc(text);
}

QString fromCp1252(const QByteArray& bytes)
{
    QStringDecoder dec("windows-1252");
    return dec(bytes);
}

} // namespace

namespace {

// ISO-8859-15 differs from Latin-1 in eight places.
constexpr char16_t kLatin9Diff[8][2] = {{0x20AC, 0xA4}, {0x0160, 0xA6}, {0x0161, 0xA8}, {0x017D, 0xB4},
                                        {0x017E, 0xB8}, {0x0152, 0xBC}, {0x0153, 0xBD}, {0x0178, 0xBE}};

// The byte of a character in ISO-8859-15, or -1.
int latin9(char16_t c)
{
    for (const auto& d : kLatin9Diff) {
        if (c == d[0])
            return d[1];
        if (c == d[1])
            return -1; // the Latin-1 character that the euro set replaced
    }
    return c <= 0xFF ? int(c) : -1;
}

} // namespace

QString charsetFor(const QString& text)
{
    bool latin1 = true;
    bool latin9ok = true;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < 0xA0)
            continue;
        if (c > 0xFF)
            latin1 = false;
        if (latin9(c) < 0)
            latin9ok = false;
        if (!latin1 && !latin9ok)
            break;
    }
    if (latin1)
        return QStringLiteral("ISO-8859-1");
    if (latin9ok)
        return QStringLiteral("ISO-8859-15");
    return QStringLiteral("UTF-8");
}

QByteArray bytesIn(const QString& text, const QString& charset)
{
    if (charset == QLatin1String("UTF-8"))
        return text.toUtf8();
    if (charset == QLatin1String("ISO-8859-1"))
        return text.toLatin1();
    if (charset == QLatin1String("ISO-8859-15")) {
        QByteArray out(text.size(), Qt::Uninitialized);
        char* o = out.data();
        for (const QChar ch : text) {
            const int b = latin9(ch.unicode());
            *o++ = char(b < 0 ? '?' : b);
        }
        return out;
    }
    QStringEncoder enc(charset.toLatin1().constData());
    return enc(text);
}

QString EncodeHeader_qp(const QString& text)
{
    if (!needsWord(text))
        return text;
    const QString charset = charsetFor(text);
    const QByteArray open = "=?" + charset.toLatin1() + "?Q?";
    constexpr int kMaxWord = 75;
    QStringList words;
    QByteArray word;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Whole characters only: a surrogate pair stays together.
        qsizetype len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = bytesIn(text.mid(i, len), charset);
        i += len - 1;
        QByteArray token;
        for (const char ch : bytes) {
            const uchar b = uchar(ch);
            if (b == ' ')
                token += '_';
            else if (b > 32 && b < 127 && b != '=' && b != '?' && b != '_')
                token += char(b);
            else
                escapeByte(token, b);
        }
        if (!word.isEmpty() && open.size() + word.size() + token.size() + 2 > kMaxWord) {
            words << QString::fromLatin1(open + word + "?=");
            word.clear();
        }
        word += token;
    }
    words << QString::fromLatin1(open + word + "?=");
    return words.join(QStringLiteral("\r\n "));
}

QString EncodeBody_qp(const QString& text, QString& charset)
{
    charset = charsetFor(text);
    const QByteArray bytes = bytesIn(text, charset);
    const qsizetype n = bytes.size();
    const char* in = bytes.constData();
    // At most three characters per byte plus a soft break per 73 of them.
    QByteArray out(n * 3 + n / 24 + 16, Qt::Uninitialized);
    char* o = out.data();
    int column = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const uchar b = uchar(in[i]);
        if (b == '\r' || b == '\n') {
            // Any line break is a hard CR LF.
            if (b == '\r' && i + 1 < n && in[i + 1] == '\n')
                ++i;
            *o++ = '\r';
            *o++ = '\n';
            column = 0;
            continue;
        }
        const bool lineEnd = i + 1 == n || in[i + 1] == '\r' || in[i + 1] == '\n';
        const bool literal = (b >= 33 && b <= 126 && b != '=') || ((b == ' ' || b == '\t') && !lineEnd);
        const int width = literal ? 1 : 3;
        // Room for the soft break's "=" within 76 characters.
        if (column + width > (lineEnd ? 76 : 75)) {
            *o++ = '=';
            *o++ = '\r';
            *o++ = '\n';
            column = 0;
        }
        if (literal) {
            *o++ = char(b);
        } else {
            *o++ = '=';
            *o++ = kHex[b >> 4];
            *o++ = kHex[b & 15];
        }
        column += width;
    }
    out.truncate(o - out.constData());
    return QString::fromLatin1(out);
}

QString headerName(const QString& name, bool dropApostrophes)
{
    QString n = name;
    if (n.size() >= 2 && n.startsWith(QLatin1Char('"')) && n.endsWith(QLatin1Char('"')))
        n = n.mid(1, n.size() - 2);
    if (dropApostrophes && n.size() >= 2 && n.startsWith(QLatin1Char('\'')) && n.endsWith(QLatin1Char('\'')))
        n = n.mid(1, n.size() - 2);
    n = EncodeHeader_qp(n);
    if (!n.isEmpty() && !n.startsWith(QLatin1String("=?"))) {
        // Quotes and backslashes inside a quoted name are escaped.
        n.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        n.replace(QLatin1Char('"'), QLatin1String("\\\""));
        n = QLatin1Char('"') + n + QLatin1Char('"');
    }
    return n;
}

QString EncodeAddress_qp(const QString& text)
{
    const qsizetype lt = text.indexOf(QLatin1Char('<'));
    if (lt < 0 || text.indexOf(QLatin1Char('>'), lt) < 0)
        return text;
    return headerName(text.left(lt), false) + text.mid(lt);
}

QString Decode_qp(const QString& text)
{
    static const QString header = QStringLiteral("Content-Transfer-Encoding: quoted-printable");
    const qsizetype at = text.indexOf(header, 0, Qt::CaseInsensitive);
    if (at < 0)
        return text;
    QByteArray charset = "windows-1252";
    static const QRegularExpression cs(QStringLiteral("charset=\"?([A-Za-z0-9_:.-]+)\"?"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = cs.match(text);
    if (m.hasMatch())
        charset = m.captured(1).toLatin1();
    const QString head = text.left(at + 1);
    const QString rest = text.mid(at + 1);
    QByteArray bytes;
    bytes.reserve(rest.size());
    auto hexValue = [](QChar c) -> int {
        const ushort u = c.unicode();
        if (u >= '0' && u <= '9') return u - '0';
        if (u >= 'A' && u <= 'F') return u - 'A' + 10;
        if (u >= 'a' && u <= 'f') return u - 'a' + 10;
        return -1;
    };
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QChar c = rest.at(i);
        if (c != QLatin1Char('=')) {
            bytes += c.unicode() < 128 ? QByteArray(1, char(c.unicode())) : bytesIn(QString(c), QString::fromLatin1(charset));
            continue;
        }
        const int hi = i + 1 < rest.size() ? hexValue(rest.at(i + 1)) : -1;
        const int lo = i + 2 < rest.size() ? hexValue(rest.at(i + 2)) : -1;
        if (hi >= 0 && lo >= 0) {
            bytes += char(hi * 16 + lo);
            i += 2;
        } else if (rest.mid(i + 1, 2) == QLatin1String("\r\n")) {
            i += 2; // soft line break
        } else if (i + 1 < rest.size() && rest.at(i + 1) == QLatin1Char('\n')) {
            i += 1;
        } else {
            i += 2; // "=" with two characters that are no number: all three go
        }
    }
    QStringDecoder dec(charset.constData());
    if (!dec.isValid())
        return head + fromCp1252(bytes);
    const QString decoded = dec(bytes);
    return head + decoded;
}

QString Base64Encode(const QString& text, int lineLength)
{
    const QString plain = QString::fromLatin1(cp1252(text).toBase64());
    if (lineLength <= 0 || plain.size() <= lineLength + 1)
        return plain;
    QString out;
    for (qsizetype i = 0; i < plain.size(); i += lineLength) {
        if (i > 0)
            out += QStringLiteral("\r\n");
        // A result one character longer than a line keeps it on the line.
        if (plain.size() - i == lineLength + 1) {
            out += plain.mid(i);
            break;
        }
        out += plain.mid(i, lineLength);
    }
    return out;
}

QString Base64Decode(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(' '));
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    if (t.isEmpty() || t.size() % 4 != 0)
        return QString();
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9+/]*={0,2}$"));
    if (!valid.match(t).hasMatch())
        return QString();
    return fromCp1252(QByteArray::fromBase64(t.toLatin1()));
}

QString Base10ToBinary(qint64 value)
{
    return QString::number(value, 2);
}

qint64 BinaryToBase10(const QString& digits)
{
    bool ok = false;
    const qint64 v = digits.toLongLong(&ok, 2);
    return ok ? v : 0;
}

void Bin3x8To4x6(const QString& a, const QString& b, const QString& c, QString& o1, QString& o2,
                 QString& o3, QString& o4)
{
    const QString all = a.rightJustified(8, QLatin1Char('0')) + b.rightJustified(8, QLatin1Char('0')) +
                        c.rightJustified(8, QLatin1Char('0'));
    o1 = all.mid(0, 6);
    o2 = all.mid(6, 6);
    o3 = all.mid(12, 6);
    o4 = all.mid(18, 6);
}

void Bin4x6To3x8(const QString& a, const QString& b, const QString& c, const QString& d, QString& o1,
                 QString& o2, QString& o3)
{
    const QString all = a.rightJustified(6, QLatin1Char('0')) + b.rightJustified(6, QLatin1Char('0')) +
                        c.rightJustified(6, QLatin1Char('0')) + d.rightJustified(6, QLatin1Char('0'));
    o1 = all.mid(0, 8);
    o2 = all.mid(8, 8);
    o3 = all.mid(16, 8);
}

QString RemoveFromString(const QString& text, const QString& part)
{
    if (part.isEmpty())
        return text;
    QString out = text;
    out.remove(part);
    return out;
}

QString FormatMailDate(const QDateTime& now)
{
    static const char* days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = now.date();
    return QString::fromLatin1(days[d.dayOfWeek() - 1]) + QStringLiteral(", ") +
           QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0')) + QLatin1Char(' ') +
           QString::fromLatin1(months[d.month() - 1]) + QLatin1Char(' ') + QString::number(d.year());
}

QString utcOffsetText(const QDateTime& now)
{
    const int secs = now.offsetFromUtc();
    const int minutes = std::abs(secs) / 60;
    return QString(secs < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

int GetUTCOffset(const QDateTime& now)
{
    VELMORA_PROC("modMail", "Public Function GetUTCOffset() As Integer");
    return now.offsetFromUtc() / 3600;
}

QString dateLine(const QDateTime& now)
{
    return QStringLiteral("DATE: ") + FormatMailDate(now) + QLatin1Char(' ') +
           now.time().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') + utcOffsetText(now);
}

bool splitAddress(const QString& text, QString& name, QString& address)
{
    const qsizetype lt = text.indexOf(QLatin1Char('<'));
    if (lt < 0) {
        name.clear();
        address = text;
        return true;
    }
    const qsizetype gt = text.indexOf(QLatin1Char('>'), lt);
    if (gt < 0)
        return false;
    name = text.left(lt).trimmed();
    address = text.mid(lt + 1, gt - lt - 1);
    for (QChar q : {QLatin1Char('"'), QLatin1Char('\'')})
        if (name.size() >= 2 && name.startsWith(q) && name.endsWith(q))
            name = name.mid(1, name.size() - 2).trimmed();
    return true;
}

QString BuildMessage(const QString& body)
{
    const qsizetype at = body.indexOf(QLatin1String("subject:"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return body;
    const qsizetype from = at + 8;
    const qsizetype eol = body.indexOf(QStringLiteral("\r\n"), from);
    const QString subject = eol < 0 ? body.mid(from) : body.mid(from, eol - from);
    const QString text = eol < 0 ? QString() : body.mid(eol + 2);
    QString charset;
    const QString encoded = EncodeBody_qp(text, charset);
    return QStringLiteral("X-Mailer: Quor Velmora 2005\r\nSubject: ") + EncodeHeader_qp(subject) +
           QStringLiteral("\r\nMime-Version: 1.0\r\nContent-Type: text/plain; charset=\"") + charset +
           QStringLiteral("\"\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n") + encoded;
}

QByteArray dataText(const QDateTime& now, const QString& fromName, const QString& fromAddress,
                    const QString& toName, const QString& toAddress, const QString& message)
{
    QString text = dateLine(now) + QStringLiteral("\r\nFROM: ") + fromName + QLatin1Char('<') + fromAddress +
                   QStringLiteral(">\r\nTO: ") + toName + QLatin1Char('<') + toAddress +
                   QStringLiteral(">\r\n") + message;
    QByteArray bytes = cp1252(text);
    // A line that begins with "." gets a second one, so no line ends the data early.
    QByteArray out;
    out.reserve(bytes.size() + 16);
    qsizetype start = 0;
    while (start <= bytes.size()) {
        qsizetype eol = bytes.indexOf("\r\n", start);
        const qsizetype end = eol < 0 ? bytes.size() : eol;
        if (end > start && bytes.at(start) == '.')
            out += '.';
        out += bytes.mid(start, end - start);
        if (eol < 0)
            break;
        out += "\r\n";
        start = eol + 2;
    }
    if (!out.endsWith("\r\n"))
        out += "\r\n";
    out += ".\r\n";
    return out;
}

QString mailtoAddress(const QString& to, const QString& subject, const QString& cc, const QString& bcc,
                      const QString& body)
{
    auto enc = [](const QString& s, const QByteArray& keep = {}) {
        return QString::fromLatin1(QUrl::toPercentEncoding(s, keep));
    };
    QString out = QStringLiteral("mailto:") + enc(to.trimmed(), "@") + QStringLiteral("?subject=") +
                  enc(subject.trimmed());
    if (!cc.trimmed().isEmpty())
        out += QStringLiteral("&cc=") + enc(cc.trimmed(), "@");
    if (!bcc.trimmed().isEmpty())
        out += QStringLiteral("&bcc=") + enc(bcc.trimmed(), "@");
    if (!body.isNull()) {
        QString b = body;
        b.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        b.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        b.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        out += QStringLiteral("&body=") + enc(b);
    }
    return out;
}

} // namespace velmora::postelo
