/*
 * Implements the getters of an auction record that do more than return a field: texts that turn
 * into "---" when read empty, and an icon worked out afresh at each read from ownership, bids and
 * the user's name.
 */
#include "common/records/AuktionCore.h"

namespace velmora::records {

namespace {
const QString* g_standardUser = nullptr;
const QString g_noName;
} // namespace

const QString& standardUser()
{
    return g_standardUser ? *g_standardUser : g_noName;
}

void setStandardUserSource(const QString* source)
{
    // Keeps the pointer, not the text, so the source must outlive its use here or be reset with
    // nullptr.
    g_standardUser = source;
}

QDateTime zeroDate()
{
    static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    return zero;
}

QString withoutNbsp(const QString& text)
{
    if (!text.contains(QChar(0xA0)))
        return text;
    QString out = text;
    out.remove(QChar(0xA0));
    return out;
}

long AuktionCore::lIcon()
{
    VELMORA_RECORD_PROC("Public Property Get lIcon() As Long");
    seticon();
    return m_lIcon;
}

QString AuktionCore::sMenge()
{
    VELMORA_RECORD_PROC("Public Property Get sMenge() As String");
    return dashesIfEmpty(m_sMenge);
}

QString AuktionCore::sHöchstbieter()
{
    VELMORA_RECORD_PROC("Public Property Get sHöchstbieter() As String");
    return dashesIfEmpty(m_sHöchstbieter);
}

const QString& AuktionCore::dashesIfEmpty(QString& field)
{
    if (field.isEmpty())
        field = QStringLiteral("---");
    return field;
}

void AuktionCore::seticon()
{
    VELMORA_RECORD_PROC("Private Sub seticon()");
    if (m_bEigene) {
        // Any count but 0 gives 1, so a missing count of -1 does as well.
        m_lIcon = m_lGebote != 0 ? 1 : 2;
        return;
    }
    // Without a configured name nobody is "the user": an unread (empty) high
    // bidder must not count as the user's own bid.
    const QString& me = standardUser();
    const bool userLeads = !me.isEmpty() && m_sHöchstbieter == me;
    // This sticks: once the user has led (6), a later read with another high bidder gives 7, not
    // 4.
    if (userLeads)
        m_bGeboten = true;
    if (m_bGeboten)
        m_lIcon = userLeads ? 6 : 7;
    else
        m_lIcon = 4;
}

} // namespace velmora::records
