#pragma once

#include <QString>
#include <QStringList>

namespace velmora::db {
class Database;
}

// The launcher's reads and writes of TabSeller and TabSellerArtikel, always for
// the standard user.
namespace velmora::data {

// The standard user's watched sellers in delivered order; empty when there are
// none or the read failed (reported).
QStringList read_AllSeller(db::Database& db);

// The stored item numbers of `Seller` in delivered order; empty when there are
// none or the read failed (reported).
QStringList read_AllArtikel_Seller(db::Database& db, const QString& Seller);

// Adds one stored item number; false on any error, which is not reported.
bool save_SellerArtikel(db::Database& db, const QString& Artikelnummer, const QString& Seller);

// Removes every stored item number of `Seller`; errors are reported. Always
// false: no caller reads it.
bool deleteSellerArtikel(db::Database& db, const QString& Seller);

// Removes one stored item number of `Seller`; errors are reported. Always
// false: no caller reads it.
bool deleteSellerArtikeleinzeln(db::Database& db, const QString& Artikelnummer,
                                const QString& Seller);

// Makes `items` the stored list of `Seller` in one transaction: the old list
// stays unless every new row was written. Errors are reported.
bool replaceSellerArtikel(db::Database& db, const QString& Seller, const QStringList& items);

} // namespace velmora::data
