#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The rules the rating list applies to a row as it is added.
namespace velmora::rating {

// The date of a text: the whole text, else its first eight characters, else
// the zero date (30.12.1899 00:00). Never fails.
QDateTime funCDate(const QString& Text);

// A row links to its item page when its date lies at most 90 calendar days
// before `today` (or after it); a date text of exactly "Datum" never links.
bool linksToItem(const QString& dateText, const QDate& today);

// The item page of a row: every "[#Artikel#]" of the template replaced by the
// item number without its surrounding blanks.
QString itemAddress(const QString& artikelTemplate, const QString& item);

} // namespace velmora::rating
