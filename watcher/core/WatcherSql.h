#pragma once

#include "common/db/Database.h"

#include <QList>
#include <QString>

#include <map>
#include <QStringList>
#include <QVariant>

// The watcher's statements: fixed texts, every value bound. Identifiers come
// from the fixed lists here or, for the category name column, from the
// category table's own columns.
namespace velmora::watcher::sql {

// The open connections; errors::Error 91 when one is not open.
db::Database& connection();
db::Database& categories();

const QStringList& sortTexts();

// The condition and order of a view (flags 1 to 6) with its values.
struct View
{
    QString where;
    QList<QVariant> values;
    QString order;
    int sort = 0; // the order's place in sortTexts()
};
// errors::Error 5 for a flag outside 1 to 6 or a sort text not in the list.
View view(qint32 flag, const QString& seller, const QString& sortText);

// The columns of a page row, in this order.
enum PageColumn {
    cTabid,
    cArtikelnummer,
    cBezeichnung,
    cPreis,
    cEndet,
    cHoechstbieter,
    cSofortkaufen,
    cMenge,
    cBild,
    cFlagEigene,
    cFlagGeboten,
    cGebote,
    cVerkauf,
    cCat0,
    cCat1,
    cCat2,
    cCat3,
    cCat4,
    cBewertungV,
    cBewertungK,
    cNeu,
    cBeendet,
    cRedlist,
    cIcon,
    cChecked,
    cLetzteAktu,
    cEbaycancel,
    cKalender,
    cTikora
};
// Rows `offset + 1` on of the view, at most `limit` of them (-1: no limit).
db::Statement pageStatement(const View& v, long offset, long limit);

// The same rows, read on from the sort key of the nearest row before them
// that an earlier page of the same view ended with, while the database has
// not changed since; rows are skipped only from there (from the start where
// no such row is known). Deep pages so cost about what the first one does.
class PageReader
{
public:
    PageReader(const View& v, long offset, long limit);
    ~PageReader();
    PageReader(const PageReader&) = delete;
    PageReader& operator=(const PageReader&) = delete;

    bool step();
    const db::Statement& row() const { return m_statement; }
    // How the rows were found: from a known row's key, or by skipping from the start.
    bool fromKey() const { return m_fromKey; }

private:
    void remember();

    db::Statement m_statement;
    QString m_view;
    int m_sort = 0;
    long m_position; // rows of the view up to the last one read
    QList<QVariant> m_lastKey;
    bool m_fromKey = false;
};
qint64 count(const View& v);
// Seller, highest seller rating and number of rows, one row per seller.
db::Statement sellerStatement(const View& v);

// The category table's name column for the configured site, quoted; errors::Error
// when the table has no such column.
QString categoryNameColumn(db::Database& db);

} // namespace velmora::watcher::sql
