#pragma once

#include <QList>
#include <QString>

#include <optional>

// What the browser reads from the pages it shows: the item number of an item
// page, and the articles of a search-result page, which lists each of them as
// a call "dSI(" ... ");" of a page script with comma-separated arguments.
namespace velmora::browser {

// The item number in `address` after "item=" (any case) up to "&" or "#",
// blanks trimmed; empty without "item=", empty whenever `body` says
// "Ungültiger Artikel", and empty without a body (no document loaded).
QString checkitem(const QString& address, const std::optional<QString>& body);

// Commas inside the first two double-quoted texts of `Text`.
qint32 zaehlekomma(const QString& Text);
// The text after the last ">" without its last character, followed by each
// currency word (" EUR", " CHF", " US$", " GBP") that occurs in `Text`.
QString make_Preis(const QString& Text);

struct ResultRow
{
    QString nr;    // "Artikel"
    QString title; // "Bezeichnung"
    QString price; // "Preis"
    QString bids;  // "Gebote"
    QString time;  // "Zeit"
};

struct ResultPage
{
    QString header; // the second column's header: "Bezeichnung   (" + page text + ")"
    QList<ResultRow> rows; // in the order of the page
};

// The articles of a result page's body markup. Fields an entry lacks read as
// empty; an entry is never dropped.
ResultPage Read_Artikel(const QString& HTMLtext);

// The result marker: the body holds a list of articles.
bool isResultPage(const QString& body);

} // namespace velmora::browser
