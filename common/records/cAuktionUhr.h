#pragma once

#include "common/records/AuktionCore.h"

namespace velmora::records {

// An auction with its three reminders. Ended is computed from the end time,
// and the price reads as a formatted amount.
class ReminderCore : public AuktionCore
{
public:
    VELMORA_RECORD_SCALAR(bool, "Boolean", bMessage)
    VELMORA_RECORD_SCALAR(bool, "Boolean", bpopup)
    VELMORA_RECORD_SCALAR(bool, "Boolean", bFlagE2)
    VELMORA_RECORD_SCALAR(bool, "Boolean", bFlagE3)
    VELMORA_RECORD_SCALAR(bool, "Boolean", bFlagE1)
    VELMORA_RECORD_MEMBER(QDateTime, "Date", dErinnerung3)
    VELMORA_RECORD_MEMBER(QDateTime, "Date", dErinnerung2)
    VELMORA_RECORD_MEMBER(QDateTime, "Date", dErinnerung1)

    // True once the end lies strictly before now (to the second); what was
    // set is never returned.
    bool bBeendet() const;
    void setbBeendet(bool v)
    {
        VELMORA_RECORD_PROC("Public Property Let bBeendet(ByVal vData As Boolean)");
        m_bBeendet = v;
    }

    QString sSofortkaufen()
    {
        VELMORA_RECORD_PROC("Public Property Get sSofortkaufen() As String");
        return dashesIfEmpty(m_sSofortkaufen);
    }

    // Empty is stored as "0"; the result is formatted ("0,00"), the stored text is not.
    QString sPreis();

protected:
    using AuktionCore::AuktionCore;

    bool m_bMessage = false;
    bool m_bpopup = false;
    bool m_bFlagE2 = false;
    bool m_bFlagE3 = false;
    bool m_bFlagE1 = false;
    QDateTime m_dErinnerung3 = zeroDate();
    QDateTime m_dErinnerung2 = zeroDate();
    QDateTime m_dErinnerung1 = zeroDate();
};

// The launcher's reminder record: texts are stored as given.
class cAuktionUhr : public ReminderCore
{
public:
    cAuktionUhr() : ReminderCore(Module::cAuktionUhr, false) {}
    void setsSofortkaufen(const QString& v)
    {
        VELMORA_RECORD_PROC("Public Property Let sSofortkaufen(ByVal vData As String)");
        m_sSofortkaufen = v;
    }
    void setsPreis(const QString& v)
    {
        VELMORA_RECORD_PROC("Public Property Let sPreis(ByVal vData As String)");
        m_sPreis = v;
    }
};

// The countdown clock's record: the same layout, but price and buy-it-now
// texts lose their non-breaking spaces when set.
namespace countdown {
class cAuktion : public ReminderCore
{
public:
    void setsSofortkaufen(const QString& v)
    {
        VELMORA_RECORD_PROC("Public Property Let sSofortkaufen(ByVal vData As String)");
        m_sSofortkaufen = withoutNbsp(v);
    }
    void setsPreis(const QString& v)
    {
        VELMORA_RECORD_PROC("Public Property Let sPreis(ByVal vData As String)");
        m_sPreis = withoutNbsp(v);
    }
};
} // namespace countdown

} // namespace velmora::records
