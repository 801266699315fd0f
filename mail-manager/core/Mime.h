#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The message text of a sent mail: header words and body in quoted-printable
// with a character set that matches their bytes, Base64, the date line, and
// the "mailto:" address for the desktop's mail program.
namespace velmora::postelo {

// "ISO-8859-1" when every character fits it, else "ISO-8859-15" when every
// character fits that (the euro sign), else "UTF-8".
QString charsetFor(const QString& text);
// The text's bytes in that character set.
QByteArray bytesIn(const QString& text, const QString& charset);

// The header form: the text unchanged when it is printable ASCII without "=?",
// else encoded words of at most 75 characters ("=?cs?Q?...?=", "_" for a blank,
// "_", "=", "?" and every non-ASCII byte escaped) joined by CR LF and a blank,
// so that no line passes 76 characters; `lead` is the number of characters in
// front of the first word on its line (the field name).
QString EncodeHeader_qp(const QString& text, int lead = 0);
// Quoted-printable body: hard line breaks as CR LF, encoded lines of at most
// 76 characters with soft breaks, no line ending in a blank or tab; the
// character set goes into `charset`.
QString EncodeBody_qp(const QString& text, QString& charset);
// name "<" address ">" with the name as a header word (quoted when plain).
QString EncodeAddress_qp(const QString& text);
// Decodes the quoted-printable part behind a "Content-Transfer-Encoding:
// quoted-printable" line (in the charset the text declares, Windows-1252
// otherwise); a text without that line comes back unchanged.
QString Decode_qp(const QString& text);

// Base64 of the characters' Windows-1252 codes; lineLength > 0 breaks the
// result with CR LF after every lineLength characters.
QString Base64Encode(const QString& text, int lineLength = 0);
// "" for a text that is no Base64 (after blanks and line breaks are removed).
QString Base64Decode(const QString& text);
QString Base10ToBinary(qint64 value);
qint64 BinaryToBase10(const QString& digits);
void Bin3x8To4x6(const QString& a, const QString& b, const QString& c, QString& o1, QString& o2,
                 QString& o3, QString& o4);
void Bin4x6To3x8(const QString& a, const QString& b, const QString& c, const QString& d, QString& o1,
                 QString& o2, QString& o3);
// The text without every occurrence of part; an empty part changes nothing.
QString RemoveFromString(const QString& text, const QString& part);

// "Wed, 02 Dec 2026" of the date's day.
QString FormatMailDate(const QDateTime& now);
// "+0530", "-0330": the true offset of that local time from UTC.
QString utcOffsetText(const QDateTime& now);
// Whole hours from UTC to local time.
int GetUTCOffset(const QDateTime& now);
// "DATE: Wed, 02 Dec 2026 17:45:03 +0100"
QString dateLine(const QDateTime& now);

// The parts of "Name <address>" (quotes and apostrophes around the name
// dropped); without "<" the whole text is the address. False when "<" has no
// ">" behind it.
bool splitAddress(const QString& text, QString& name, QString& address);

// The header block and encoded body that replace the caller's text, which
// carries its subject in a first "subject:" line; a text without it stays as
// it is.
QString BuildMessage(const QString& body);
// The fields that carry the names, in front of them on their lines.
inline constexpr QLatin1String kFromField("FROM: ");
inline constexpr QLatin1String kToField("TO: ");
// The name as it stands in FROM: and TO: (encoded, quoted when plain); `lead`
// as for EncodeHeader_qp.
QString headerName(const QString& name, bool dropApostrophes, int lead = 0);

// The whole DATA text: date, FROM, TO, the message, every line starting with
// "." doubled, and the end marker, each line ending in CR LF. An address that
// would push the last line of an encoded name past 76 characters goes onto a
// folded line of its own.
QByteArray dataText(const QDateTime& now, const QString& fromName, const QString& fromAddress,
                    const QString& toName, const QString& toAddress, const QString& message);

// A "mailto:" address (RFC 6068): recipient, subject, copies and body (omitted
// when null), every reserved character escaped as UTF-8. The subject is
// trimmed unless subjectBlanksKept: then its blanks at either end go along as
// "%20" too, for mail programs that want every blank written so.
QString mailtoAddress(const QString& to, const QString& subject, const QString& cc,
                      const QString& bcc, const QString& body, bool subjectBlanksKept = false);

} // namespace velmora::postelo
