#include "watcher/core/cAuktion.h"

#include "watcher/core/WatcherSettings.h"

namespace velmora::watcher {

bool NameCollection::add(const QString& name)
{
    const QString k = key(name);
    if (m_index.contains(k))
        return false;
    m_index.insert(k, m_names.size());
    m_names.append(name);
    return true;
}

bool NameCollection::remove(const QString& name)
{
    const auto it = m_index.constFind(key(name));
    if (it == m_index.cend())
        return false;
    const qsizetype at = *it;
    m_names.removeAt(at);
    m_index.erase(it);
    for (auto& pos : m_index) {
        if (pos > at)
            --pos;
    }
    return true;
}

bool NameCollection::contains(const QString& name) const
{
    return m_index.contains(key(name));
}

void NameCollection::clear()
{
    m_names.clear();
    m_index.clear();
}

NameCollection& colMorbeku()
{
    static NameCollection names;
    return names;
}

bool checkQM(const QString& Bieter)
{
    VELMORA_PROC("cAuktion", "Public Function checkQM(Bieter As String) As Boolean");
    // A name whose key is already there is listed; the collection stays as it was.
    return colMorbeku().contains(Bieter);
}

QString cAuktion::sSofortkaufen()
{
    VELMORA_RECORD_PROC("Public Property Get sSofortkaufen() As String");
    return dashesIfEmpty(m_sSofortkaufen);
}

QString cAuktion::sPreis()
{
    VELMORA_RECORD_PROC("Public Property Get sPreis() As String");
    if (m_sPreis.isEmpty() || m_sPreis == QLatin1String("0"))
        m_sPreis = QStringLiteral("0,00");
    m_sPreis = records::withoutNbsp(m_sPreis);
    return m_sPreis;
}

long cAuktion::lIcon()
{
    VELMORA_RECORD_PROC("Public Property Get lIcon() As Long");
    seticon();
    return m_lIcon;
}

void cAuktion::seticon()
{
    VELMORA_RECORD_PROC("Private Sub seticon()");
    if (m_bEigene) {
        if (m_lGebote == -1)
            m_lIcon = 8;
        else if (m_lGebote != 0)
            m_lIcon = checkQM(m_sHöchstbieter) ? 3 : 1;
        else
            m_lIcon = 2;
        return;
    }
    // Without a configured name nobody is the user: an unread (empty) high
    // bidder must not count as the user's own bid.
    const QString& me = settings().sStandardUser;
    const bool userLeads = !me.isEmpty() && m_sHöchstbieter == me;
    if (userLeads)
        m_bGeboten = true;
    if (m_bGeboten)
        m_lIcon = userLeads ? 6 : 7;
    else
        // An empty text was never given a price; it reads "---" like one without.
        m_lIcon = !m_sSofortkaufen.isEmpty() && m_sSofortkaufen != QLatin1String("---") ? 9 : 4;
}

} // namespace velmora::watcher
