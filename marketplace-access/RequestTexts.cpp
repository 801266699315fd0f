/*
 * Builds complete HTTP GET requests as text and encodes them for sending. One header block is made
 * per call and shared by all six requests, which differ only in their path and query. Member name
 * and item number come from outside and pass through `escapeControls` before they enter a request
 * line. Encoding is a separate last step, so the texts stay ordinary strings until they are sent.
 */
#include "marketplace-access/RequestTexts.h"

#include "common/basic/Conversions.h"
#include "common/basic/Cp1252.h"

namespace velmora::quellin {

namespace {

const QLatin1String kEol("\r\n");

// Header names and values go out exactly so, blanks included.
QString headerBlock(const QString& hostLine)
{
    // The block ends with an empty line, which closes the request's headers, so nothing may be
    // appended after it. `hostLine` must come without a line end because one is added here.
    return QStringLiteral("Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
                          "application/vnd.ms-powerpoint, application/vnd.ms-excel, "
                          "application/msword, */*\r\n"
                          "Accept -Language: en -us\r\n"
                          "Accept -Encoding: gzip , deflate\r\n"
                          "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)\r\n") +
           hostLine + kEol + QStringLiteral("Connection: Keep -Alive\r\n\r\n");
}

QString requestText(const QString& prefix, const QString& path, const QString& headers)
{
    return QStringLiteral("GET ") + prefix + path + QStringLiteral(" HTTP/1.1") + kEol + headers;
}

} // namespace

QString escapeControls(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const ushort u = c.unicode();
        // Covers both control ranges and DEL. The padding keeps two digits for small codes: a tab
        // (9) becomes "%09", a line feed "%0A".
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u <= 0x9F))
            out += QLatin1Char('%') +
                   QString::number(u, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

RequestTexts buildRequestTexts(const RequestFields& f)
{
    const QString headers = headerBlock(f.hostLine);
    const QString member = escapeControls(f.member);
    const QString seite = QString::number(f.seite);
    // Widened before subtracting so that even the smallest int cannot overflow. Page 1 gives 0.
    const QString fromPage = QString::number(qint64(f.seite) - 1);
    const QString feedback = QStringLiteral("/ws/eBayISAPI.dll?ViewFeedback&userid=") + member;
    const QString tail = QStringLiteral("&item=-1&de=off");

    RequestTexts t;
    t.item = requestText(
        f.urlPrefix,
        QStringLiteral("/ws/eBayISAPI.dll?ViewItem&item=") + escapeControls(f.itemNumber), headers);
    t.ratings25 = requestText(f.urlPrefix,
                              feedback + QStringLiteral("&items=25&page=") + seite +
                                  QStringLiteral("&frompage=") + fromPage + tail,
                              headers);
    // With `anzahl` 50 and `seite` 3 the query ends in
    // "&items=50&page=3&frompage=2&item=-1&de=off".
    t.ratings = requestText(f.urlPrefix,
                            feedback + QStringLiteral("&items=") + QString::number(f.anzahl) +
                                QStringLiteral("&page=") + seite + QStringLiteral("&frompage=") +
                                fromPage + tail,
                            headers);
    t.count = requestText(f.urlPrefix,
                          feedback + QStringLiteral("&items=25&page=1&frompage=") + fromPage + tail,
                          headers);
    t.listing = requestText(f.urlPrefix,
                            QStringLiteral("/ws/eBayISAPI.dll?ViewListedItems&userid=") + member +
                                QStringLiteral("&sort=8&rows=0&since=-1&rdir=0"),
                            headers);
    t.time = requestText(f.urlPrefix, QStringLiteral("/aw-cgi/eBayISAPI.dll?TimeShow"), headers);
    return t;
}

QByteArray encodeRequest(const QString& text)
{
    // Uses the same code page table that `decodeReply` applies to replies, so both directions must
    // change together.
    return basic::cp1252::fromUnicode(text);
}

bool isNumeric(const QString& input)
{
    return basic::IsNumeric(input);
}

} // namespace velmora::quellin
