/*
 * Reads and edits the rows of TabSeller, TabSellerArtikel and TabMorbeku for the list editors.
 * Both reads collect their rows through readColumn, and the writes are single statements with
 * bound values. No function opens a transaction or calls another write, so a caller that drops a
 * seller together with its items has to make both calls.
 */
#include "common/data/ListEditing.h"

#include "common/db/Database.h"

namespace velmora::data {

// Reads from the query's current position to its end, so parameters must be bound before the call.
// No rows give an empty list.
QStringList readColumn(db::Statement& query)
{
    QStringList values;
    while (query.step())
        values.append(query.text(0));
    return values;
}

QStringList readWatchedSellers(db::Database& db, const QString& user)
{
    auto query = db.prepare(QStringLiteral("SELECT Seller FROM TabSeller WHERE StandardUser = ?"));
    query.bind(1, user);
    return readColumn(query);
}

void insertWatchedSeller(db::Database& db, const QString& seller, const QString& user)
{
    db.prepare(QStringLiteral("INSERT INTO TabSeller (Seller, StandardUser) VALUES (?, ?)"))
        .bind(1, seller)
        .bind(2, user)
        .exec();
}

void deleteWatchedSeller(db::Database& db, const QString& seller, const QString& user)
{
    db.prepare(QStringLiteral("DELETE FROM TabSeller WHERE Seller = ? AND StandardUser = ?"))
        .bind(1, seller)
        .bind(2, user)
        .exec();
}

void deleteSellerItems(db::Database& db, const QString& seller, const QString& user)
{
    db.prepare(QStringLiteral("DELETE FROM TabSellerArtikel WHERE Seller = ? AND StandardUser = ?"))
        .bind(1, seller)
        .bind(2, user)
        .exec();
}

QStringList readUnwantedBidders(db::Database& db)
{
    auto query = db.prepare(QStringLiteral("SELECT Morbeku FROM TabMorbeku"));
    return readColumn(query);
}

// The member is stored with the name, though neither the read nor the delete here filters by it.
void insertUnwantedBidder(db::Database& db, const QString& name, const QString& user)
{
    db.prepare(QStringLiteral("INSERT INTO TabMorbeku (Morbeku, StandardUser) VALUES (?, ?)"))
        .bind(1, name)
        .bind(2, user)
        .exec();
}

void deleteUnwantedBidder(db::Database& db, const QString& name)
{
    db.prepare(QStringLiteral("DELETE FROM TabMorbeku WHERE Morbeku = ?")).bind(1, name).exec();
}

} // namespace velmora::data
