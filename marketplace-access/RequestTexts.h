#pragma once

#include "marketplace-access/QuellinExport.h"

#include <QByteArray>
#include <QString>

namespace velmora::quellin {

// The six prepared request texts of one instance.
struct RequestTexts
{
    QString item;      // item page
    QString ratings25; // rating page with 25 rows
    QString ratings;   // rating page with a chosen row count
    QString count;     // first rating page, for the count
    QString listing;   // listed items of a member
    QString time;      // official time page
};

struct RequestFields
{
    QString urlPrefix; // "" direct, "http://host" through a proxy
    QString hostLine;  // complete "Host: ..." line without its line end
    QString itemNumber;
    QString member;
    int seite = 1;
    int anzahl = 25;
};

QUELLIN_EXPORT RequestTexts buildRequestTexts(const RequestFields& fields);

// Outside text for the request line: control characters (CR and LF among them)
// become %XX so they can never end the line or start a header; all else stays.
QUELLIN_EXPORT QString escapeControls(const QString& text);

// The bytes that go on the wire: the marketplace's single-byte code page.
QUELLIN_EXPORT QByteArray encodeRequest(const QString& text);

// True for text that reads as a number: blanks around, a sign, digits with a
// decimal point or comma, an exponent; or &H / &O notation.
QUELLIN_EXPORT bool isNumeric(const QString& text);

} // namespace velmora::quellin
