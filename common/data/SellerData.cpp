/*
 * Keeps each seller's stored item numbers in TabSellerArtikel and reads the watched sellers,
 * binding the standard user as it is at the time of the call. Apart from the single insert, the
 * functions run inside reportedStep, so a failure reaches the reporter, a retry repeats the whole
 * step and otherwise the fallback comes back. An empty list from a read can thus mean no rows or a
 * failed read.
 */
#include "common/data/SellerData.h"

#include "common/db/Database.h"
#include "common/data/Globals.h"
#include "common/data/ListEditing.h"
#include "common/data/Reported.h"

namespace velmora::data {

QStringList read_AllSeller(db::Database& db)
{
    VELMORA_PROC("modData", "Public Function read_AllSeller() As Collection");
    return reportedStep("modData", "read_AllSeller", QStringList(), [&] {
        return data::readWatchedSellers(db, globals().sStandardUser);
    });
}

QStringList read_AllArtikel_Seller(db::Database& db, const QString& Seller)
{
    VELMORA_PROC("modData",
                 "Public Function read_AllArtikel_Seller(Seller As String) As Collection");
    return reportedStep("modData", "read_AllArtikel_Seller", QStringList(), [&] {
        auto query = db.prepare(QStringLiteral(
            "SELECT Artikelnummer FROM TabSellerArtikel WHERE StandardUser = ? AND Seller = ?"));
        query.bind(1, globals().sStandardUser).bind(2, Seller);
        return readColumn(query);
    });
}

bool save_SellerArtikel(db::Database& db, const QString& Artikelnummer, const QString& Seller)
{
    VELMORA_PROC(
        "modData",
        "Public Function save_SellerArtikel(Artikelnummer As String, Seller As String) As Boolean");
    // Covers prepare, bind and exec alike. The failure ends here without the reporter, so no retry
    // is offered and the returned false is the caller's only sign of it.
    try {
        auto insert = db.prepare(QStringLiteral(
            "INSERT INTO TabSellerArtikel (Artikelnummer, Seller, StandardUser) VALUES (?, ?, ?)"));
        insert.bind(1, Artikelnummer).bind(2, Seller).bind(3, globals().sStandardUser);
        insert.exec();
        return true;
    } catch (...) {
        return false;
    }
}

bool deleteSellerArtikel(db::Database& db, const QString& Seller)
{
    VELMORA_PROC("modData", "Public Function deleteSellerArtikel(Seller As String) As Boolean");
    // The step returns the same false as the fallback, so the result does not tell success from
    // failure.
    return reportedStep("modData", "deleteSellerArtikel", false, [&] {
        data::deleteSellerItems(db, Seller, globals().sStandardUser);
        return false;
    });
}

bool deleteSellerArtikeleinzeln(db::Database& db, const QString& Artikelnummer,
                                const QString& Seller)
{
    VELMORA_PROC("modData", "Public Function deleteSellerArtikeleinzeln(Artikelnummer As String, "
                            "Seller As String) As Boolean");
    return reportedStep("modData", "deleteSellerArtikeleinzeln", false, [&] {
        auto del = db.prepare(QStringLiteral("DELETE FROM TabSellerArtikel WHERE Seller = ? AND "
                                             "StandardUser = ? AND Artikelnummer = ?"));
        // The numbers follow the question marks in the statement, not the order of the function's
        // parameters: seller, user, then item.
        del.bind(1, Seller).bind(2, globals().sStandardUser).bind(3, Artikelnummer).exec();
        return false;
    });
}

bool replaceSellerArtikel(db::Database& db, const QString& Seller, const QStringList& items)
{
    VELMORA_PROC("modData", "Public Function replaceSellerArtikel(Seller As String, "
                            "Items As Collection) As Boolean");
    return reportedStep("modData", "replaceSellerArtikel", false, [&] {
        const QString& user = globals().sStandardUser;
        // Opened inside the step and before the delete, so that a retry starts with a new
        // transaction and deletes again before it inserts. An exception from an insert skips the
        // commit, and the old rows stay.
        db::Transaction tx(db);
        auto del = db.prepare(
            QStringLiteral("DELETE FROM TabSellerArtikel WHERE Seller = ? AND StandardUser = ?"));
        del.bind(1, Seller).bind(2, user).exec();
        auto insert = db.prepare(QStringLiteral(
            "INSERT INTO TabSellerArtikel (Artikelnummer, Seller, StandardUser) VALUES (?, ?, ?)"));
        // Seller and user are bound once and stay bound from row to row; only the item number
        // changes in the loop. With no items the loop does nothing, and the commit leaves the
        // seller with an empty list.
        insert.bind(2, Seller).bind(3, user);
        for (const QString& item : items) {
            insert.bind(1, item);
            insert.exec();
        }
        tx.commit();
        return true;
    });
}

} // namespace velmora::data
