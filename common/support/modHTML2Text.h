#pragma once

#include <QString>

// Marketplace text (titles, member names) with percent codes, numeric
// references and the three markup entities, turned into the text the suite
// stores and shows. Markup between "<" and ">" passes unchanged.
namespace velmora::support {

enum class HtmlDecodeVariant {
    Standard,
    Browser, // also "&quot;" to a grave accent and "<wbr>" removed
};

// The result never holds an apostrophe (it becomes a grave accent).
QString HTMLDecode(const QString& Text, HtmlDecodeVariant variant = HtmlDecodeVariant::Standard);

// Line breaks to blanks, runs of blanks folded outside tags, and numeric
// references of one to three characters turned into their character.
QString funDecode(const QString& sText);

// NumIn, written in base BaseIn, written in base BaseOut; "Error" for a
// character that is no digit of BaseIn.
QString BaseConvert(const QString& NumIn, quint8 BaseIn, quint8 BaseOut);

// Text as a whole number, rounded; 0 when it is none or out of range.
qint32 funCLng(const QString& Text);

// The character of a single-byte code (Windows-1252 above 127).
QChar ansiChar(int code);
// A character's single-byte code in Windows-1252; 63 ("?") where it has none.
int ansiCode(QChar c);
// The text as Windows-1252 bytes, "?" for what the code page cannot hold.
QByteArray toAnsi(QStringView text);
// A file's text: UTF-8 when its bytes are, else Windows-1252; `wasUtf8` says which.
QString fromUtf8OrAnsi(const QByteArray& bytes, bool* wasUtf8 = nullptr);

} // namespace velmora::support
