#pragma once

#include "common/records/AuktionCore.h"

#include <QHash>
#include <QStringList>

namespace velmora::watcher {

// An ordered list of names whose keys ignore letter case, as the member's
// unwanted bidders are kept.
class NameCollection
{
public:
    // False when a name of that key (in any letter case) is already there.
    bool add(const QString& name);
    bool remove(const QString& name);
    bool contains(const QString& name) const;
    const QStringList& names() const { return m_names; }
    qsizetype size() const { return m_names.size(); }
    void clear();

private:
    static QString key(const QString& name) { return name.toCaseFolded(); }
    QStringList m_names;
    QHash<QString, qsizetype> m_index;
};

// The member's unwanted bidders; empty until the list window assigns them.
NameCollection& colMorbeku();

// True when `Bieter` is on the member's list of unwanted bidders, letter case
// ignored; the list is left as it was.
bool checkQM(const QString& Bieter);

// The watcher's auction record: the buy-it-now text keeps its non-breaking
// spaces, an empty or zero price reads "0,00", and the icon rule knows the
// unwanted bidders, power auctions and buy-it-now offers.
class cAuktion : public records::AuktionCore
{
public:
    bool bBeendet() const
    {
        VELMORA_RECORD_PROC("Public Property Get bBeendet() As Boolean");
        return m_bBeendet;
    }
    void setbBeendet(bool v)
    {
        VELMORA_RECORD_PROC("Public Property Let bBeendet(ByVal vData As Boolean)");
        m_bBeendet = v;
    }

    // Empty reads (and from then on holds) "---".
    QString sSofortkaufen();
    void setsSofortkaufen(const QString& v)
    {
        VELMORA_RECORD_PROC("Public Property Let sSofortkaufen(ByVal vData As String)");
        m_sSofortkaufen = v;
    }

    // Empty or "0" reads (and holds) "0,00"; non-breaking spaces go both ways.
    QString sPreis();
    void setsPreis(const QString& v)
    {
        VELMORA_RECORD_PROC("Public Property Let sPreis(ByVal vData As String)");
        m_sPreis = records::withoutNbsp(v);
    }

    // Runs the icon rule first; a value set here is replaced at the next read.
    long lIcon();

    // The held texts as written, without the read rules (for the grid's
    // unformatted needs and for tests).
    const QString& heldSofortkaufen() const { return m_sSofortkaufen; }
    const QString& heldPreis() const { return m_sPreis; }

private:
    // Own: 8 power auction, 3 unwanted high bidder, 1 with bids, 2 without.
    // Watched: 6 user leads, 7 user outbid, 9 buy-it-now, 4 otherwise.
    void seticon();
};

} // namespace velmora::watcher
