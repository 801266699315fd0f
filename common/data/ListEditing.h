#pragma once

#include <QString>
#include <QStringList>

namespace velmora::db {
class Database;
class Statement;
}

// The list editors' reads and writes of the watched sellers and the unwanted
// bidders, for an explicit member. Failures are thrown (db::Error); the
// callers decide what a failure means.
namespace velmora::data {

// The first column of every row of a query, in delivered order.
QStringList readColumn(db::Statement& query);

// The member's watched sellers (TabSeller) in delivered order.
QStringList readWatchedSellers(db::Database& db, const QString& user);
// The member's remembered items of one seller are dropped with the seller.
void insertWatchedSeller(db::Database& db, const QString& seller, const QString& user);
void deleteWatchedSeller(db::Database& db, const QString& seller, const QString& user);
void deleteSellerItems(db::Database& db, const QString& seller, const QString& user);

// Every unwanted bidder of every member (TabMorbeku), one entry per row.
QStringList readUnwantedBidders(db::Database& db);
void insertUnwantedBidder(db::Database& db, const QString& name, const QString& user);
// Removes the name for every member.
void deleteUnwantedBidder(db::Database& db, const QString& name);

} // namespace velmora::data
