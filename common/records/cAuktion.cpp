/*
 * Price getters for the launcher, calendar and browser records, plus the launcher's buy-it-now
 * getter. Each writes its default for an empty text back into the record, so a read can change
 * what is stored; of the price getters only the calendar's goes on through formatPrice.
 */
#include "common/records/cAuktion.h"

#include <QLocale>

namespace velmora::records {

QString formatPrice(const QString& stored)
{
    static const QLocale german = [] {
        QLocale l(QLocale::German, QLocale::Germany);
        // Without this option "1234,5" would come back as "1.234,50" instead of "1234,50".
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l;
    }();
    bool ok = false;
    const double value = german.toDouble(stored.trimmed(), &ok);
    if (!ok)
        return stored;
    return german.toString(value, 'f', 2);
}

QString cAuktion::sSofortkaufen()
{
    VELMORA_RECORD_PROC("Public Property Get sSofortkaufen() As String");
    dashesIfEmpty(m_sSofortkaufen);
    m_sSofortkaufen = withoutNbsp(m_sSofortkaufen);
    return m_sSofortkaufen;
}

QString cAuktion::sPreis()
{
    VELMORA_RECORD_PROC("Public Property Get sPreis() As String");
    if (m_sPreis.isEmpty())
        m_sPreis = QStringLiteral("0");
    m_sPreis = withoutNbsp(m_sPreis);
    return m_sPreis;
}

QString calendar::cAuktion::sPreis()
{
    VELMORA_RECORD_PROC("Public Property Get sPreis() As String");
    if (m_sPreis.isEmpty())
        m_sPreis = QStringLiteral("0");
    return formatPrice(m_sPreis);
}

QString browser::cAuktion::sPreis()
{
    VELMORA_RECORD_PROC("Public Property Get sPreis() As String");
    // A stored "0" is replaced as well, but "12,5" stays "12,5": nothing is formatted here.
    if (m_sPreis.isEmpty() || m_sPreis == QLatin1String("0"))
        m_sPreis = QStringLiteral("0,00");
    m_sPreis = withoutNbsp(m_sPreis);
    return m_sPreis;
}

} // namespace velmora::records
