/*
 * Collects the item numbers delivered for one seller and compares them with the stored ones. A
 * list keeps the delivered order while a set beside it answers whether a number is known, so both
 * must change together.
 */
#include "common/data/SellerItems.h"

namespace velmora::data {

SellerItems::SellerItems(std::initializer_list<QString> items)
{
    for (const QString& item : items)
        add(item);
}

bool SellerItems::add(const QString& item)
{
    const qsizetype before = m_keys.size();
    m_keys.insert(item);
    if (m_keys.size() == before)
        return false;
    m_items.append(item);
    return true;
}

void SellerItems::clear()
{
    m_items.clear();
    m_keys.clear();
    m_failed = false;
}

void SellerAnswers::start(const QString& Seller)
{
    // Takes the failed mark away too, so a broken listing does not count against the next seller.
    colsellerresult.clear();
    colSellerUngueltig.clear();
    seller = Seller;
}

void SellerAnswers::SellerWant(const QString& Artikelnummer)
{
    if (Artikelnummer == QStringLiteral("Ungültig"))
        colSellerUngueltig.append(seller);
    else
        colsellerresult.add(Artikelnummer);
}

void SellerAnswers::BewertungenText(const QString& text)
{
    if (text == QStringLiteral("Fehler: Seller"))
        colsellerresult.markFailed();
}

SellerComparison compareSellerItems(const SellerItems& fetched, const QStringList& stored)
{
    SellerComparison result;
    for (const QString& item : stored) {
        if (!fetched.contains(item))
            result.vanished.append(item);
    }
    const qint64 stillListed = stored.size() - result.vanished.size();
    // Stored A, B, C and fetched B, C, D, E: A vanished, 2 are still listed, n = 4 - 2 = 2.
    // Repeats in the stored list can push n below zero: A, A against A gives -1.
    result.n = static_cast<qint32>(fetched.count() - stillListed);
    return result;
}

} // namespace velmora::data
