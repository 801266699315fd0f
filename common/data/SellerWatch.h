#pragma once

#include "common/data/SellerItems.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora::db {
class Database;
}

namespace velmora::data {

// How the launcher opens a web address (its browser or the default one).
class LinkOpener
{
public:
    virtual ~LinkOpener() = default;
    virtual void OpenLink(const QString& WebSiteStr, bool normalBrowse, bool OpenNew) = 0;
};

// The seller check's results: compares a seller's fetched items with the items
// already seen, tells the user how many are new, and keeps the fetched list until
// the user acknowledges the notice. Kept lists live as long as this object (the
// launcher's run).
class SellerWatch
{
public:
    explicit SellerWatch(db::Database& db);

    // Compares one seller's fetched list with its stored list, keeps the fetched
    // list when it holds new items and posts the notices. A fetched list that
    // broke off is neither compared nor kept. Takes copies: a failed read or
    // delete is reported, and while the report is open the next seller's request
    // and even its comparison may run.
    void checkVerkaufCol(SellerItems colsellerresult, QStringList colungueltigresult,
                         QString Seller);
    // The same with the check form's answers to its most recent seller request.
    void checkVerkaufCol(const SellerAnswers& answers)
    {
        checkVerkaufCol(answers.colsellerresult, answers.colSellerUngueltig, answers.seller);
    }
    // True when `text` is not among the running comparison's fetched items.
    bool checkinhalt(const QString& text) const;
    // Keeps `tempcol` as the list of `Seller`, replacing an earlier one. Always false,
    // as no caller reads it.
    bool SaveinCollSeller(const SellerItems& tempcol, const QString& Seller);
    // Opens the page of the items `Seller` currently lists.
    void showallartikel(const QString& Seller, LinkOpener& opener) const;
    // Makes the kept list of `Seller` its stored list and drops the kept list.
    // Without a kept list nothing changes; a failed store keeps both lists.
    void saveCollinData(const QString& Seller);

    // A click on the seller-watch notice of `Seller` (the key of its tag): a left
    // click opens the seller's item page first; any click stores the kept list.
    void noticeClicked(const QString& Seller, long Button, LinkOpener& opener);

    // The kept list of `Seller`, if any.
    std::optional<SellerItems> keptList(const QString& Seller) const;

private:
    static QString sellerKey(const QString& Seller) { return Seller.toCaseFolded(); }

    db::Database& m_db;
    QHash<QString, SellerItems> m_collSeller;
    // The latest comparison's fetched list, kept until the next one.
    SellerItems m_fetched;
};

// The seller-items page of `Seller`: the template with every "[#Verkaeufer#]"
// replaced by the name, percent-encoded where a character would change the
// address (member names' own letters, digits and marks stay as they are).
QString sellerItemsLink(const QString& linkTemplate, const QString& Seller);

} // namespace velmora::data
