/*
 * Carries a seller check from comparison to acknowledgement. checkVerkaufCol sets the fetched list
 * against the stored one, parks it in m_collSeller when it holds new items and posts a notice, but
 * does not write those items to the database itself. A click on the notice reaches saveCollinData,
 * which makes the parked list the stored one and then forgets it.
 */
#include "common/data/SellerWatch.h"

#include "common/data/CenterMessages.h"
#include "common/data/Globals.h"
#include "common/data/SellerData.h"
#include "common/errors/ErrorReporter.h"

#include <QUrl>

namespace velmora::data {

namespace {

void post(const QString& text, long kind, const QString& text2)
{
    // Without a message centre the notice is dropped silently.
    if (CenterMessages* poster = centerMessages())
        poster->AddCenterMessage(text, kind, text2, QString());
}

} // namespace

SellerWatch::SellerWatch(db::Database& db) : m_db(db) {}

void SellerWatch::checkVerkaufCol(SellerItems colsellerresult, QStringList colungueltigresult,
                                  QString Seller)
{
    VELMORA_PROC("modGlobal", "Public Sub checkVerkaufCol(colsellerresult As Collection, "
                              "colungültigresult As Collection, Seller As String)");
    // Set before the failure test, so checkinhalt answers from this list even when the fetch broke
    // off.
    m_fetched = colsellerresult;

    // A listing that broke off part-way would report ended items and drop unseen ones.
    if (!colsellerresult.failed()) {
        const QStringList stored = read_AllArtikel_Seller(m_db, Seller);
        const SellerComparison cmp = compareSellerItems(colsellerresult, stored);
        // A count of 0 takes neither branch: nothing is posted, and a list kept from an earlier
        // check stays in place.
        if (cmp.n > 0) {
            SaveinCollSeller(colsellerresult, Seller);
            post(QStringLiteral(" ") + Seller + QStringLiteral(" hat ") + QString::number(cmp.n) +
                     QStringLiteral(" neue Auktion(en)"),
                 6, Seller);
        } else if (cmp.n < 0) {
            // The stored list repeats an item: start afresh, so the next comparison
            // counts every listed item as new. The single deletes of the vanished
            // items would find nothing left after this.
            deleteSellerArtikel(m_db, Seller);
        }
    }

    for (qsizetype i = 0; i < colungueltigresult.size(); ++i)
        post(QStringLiteral(" ") + Seller +
                 QStringLiteral(" ist kein registriertes Mitglied bei Ebay"),
             99, QString());
}

bool SellerWatch::checkinhalt(const QString& text) const
{
    return !m_fetched.contains(text);
}

bool SellerWatch::SaveinCollSeller(const SellerItems& tempcol, const QString& Seller)
{
    // The case-folded key makes "Anna" and "ANNA" one entry, so the newer list replaces the older
    // one.
    m_collSeller.insert(sellerKey(Seller), tempcol);
    return false;
}

void SellerWatch::showallartikel(const QString& Seller, LinkOpener& opener) const
{
    VELMORA_PROC("modGlobal", "Public Sub showallartikel(Seller As String)");
    opener.OpenLink(sellerItemsLink(globals().sLinkVerkaeufer, Seller), false, true);
}

void SellerWatch::saveCollinData(const QString& Seller)
{
    VELMORA_PROC("modGlobal", "Public Sub saveCollinData(Seller As String)");
    const auto kept = m_collSeller.constFind(sellerKey(Seller));
    if (kept == m_collSeller.constEnd())
        return;
    // Dropped only after a successful store, so a later click can try again with the same list.
    if (replaceSellerArtikel(m_db, Seller, kept->items()))
        m_collSeller.remove(sellerKey(Seller));
}

void SellerWatch::noticeClicked(const QString& Seller, long Button, LinkOpener& opener)
{
    constexpr long kRightButton = 2;
    // Only button 2 skips the page; the store below runs either way.
    if (Button != kRightButton)
        showallartikel(Seller, opener);
    saveCollinData(Seller);
}

std::optional<SellerItems> SellerWatch::keptList(const QString& Seller) const
{
    const auto kept = m_collSeller.constFind(sellerKey(Seller));
    if (kept == m_collSeller.constEnd())
        return std::nullopt;
    return *kept;
}

QString sellerItemsLink(const QString& linkTemplate, const QString& Seller)
{
    QString link = linkTemplate;
    // Edits the copy, since replace works in place. A name "a&b c" goes in as "a%26b%20c"; the
    // encoded form is pure ASCII, so fromLatin1 loses nothing.
    return link.replace(QStringLiteral("[#Verkaeufer#]"),
                        QString::fromLatin1(QUrl::toPercentEncoding(Seller, "'*!()")),
                        Qt::CaseSensitive);
}

} // namespace velmora::data
