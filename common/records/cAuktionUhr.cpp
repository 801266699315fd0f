/*
 * Computes a reminder record's ended state and readable price at each read.
 */
#include "common/records/cAuktionUhr.h"

#include "platform/Clock.h"
#include "common/records/cAuktion.h"

namespace velmora::records {

bool ReminderCore::bBeendet() const
{
    VELMORA_RECORD_PROC("Public Property Get bBeendet() As Boolean");
    QDateTime now = Clock::instance().now();
    // Dropping the milliseconds keeps the last second running: an end of 20:15:37 is not before
    // 20:15:37.999 cut to 20:15:37.
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return m_dEndet < now;
}

QString ReminderCore::sPreis()
{
    VELMORA_RECORD_PROC("Public Property Get sPreis() As String");
    if (m_sPreis.isEmpty())
        m_sPreis = QStringLiteral("0");
    return formatPrice(m_sPreis);
}

} // namespace velmora::records
