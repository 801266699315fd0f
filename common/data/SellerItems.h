#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace velmora::data {

// One seller's fetched item numbers in the order the listing delivered them,
// each once. The check form fills it from the listing answers; a listing that
// broke off is marked failed and is never taken as the seller's list.
class SellerItems
{
public:
    SellerItems() = default;
    SellerItems(std::initializer_list<QString> items);

    // Adds `item` unless it is already there; true when it was added.
    bool add(const QString& item);
    bool contains(const QString& item) const { return m_keys.contains(item); }
    const QStringList& items() const { return m_items; }
    qsizetype count() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }

    void markFailed() { m_failed = true; }
    bool failed() const { return m_failed; }

    void clear();

private:
    QStringList m_items;
    QSet<QString> m_keys;
    bool m_failed = false;
};

// The check form's answers to the current seller request.
struct SellerAnswers
{
    QString seller;                 // the current seller
    SellerItems colsellerresult;    // the fetched item numbers
    QStringList colSellerUngueltig; // the seller's name once per "Ungültig"

    // The next seller: both lists emptied, `Seller` noted as the current seller.
    void start(const QString& Seller);
    // An item number goes into the fetched list once; "Ungültig" notes the
    // current seller as unknown to the marketplace.
    void SellerWant(const QString& Artikelnummer);
    // The listing's failure marker "Fehler: Seller" marks the fetched list as
    // broken off; other texts of the event mean nothing here.
    void BewertungenText(const QString& text);
};

// What a comparison of the fetched list with the stored list found.
struct SellerComparison
{
    // fetched count - (stored count - vanished count), signed 32 bit: the number
    // of fetched item numbers not yet stored when the stored list has no repeats.
    qint32 n = 0;
    // Stored item numbers (repeats kept) that the fetched list no longer holds,
    // in stored order.
    QStringList vanished;
};

SellerComparison compareSellerItems(const SellerItems& fetched, const QStringList& stored);

} // namespace velmora::data
