#pragma once

#include "AuktionCore.h"

namespace velmora::records {

// An auction with its three reminders. Ended is computed from the end time,
// and the price reads as a formatted amount.
class ReminderCore : public AuktionCore
{
public:
    bool bMessage() const { return m_bMessage; }
    void setbMessage(bool v) { m_bMessage = v; }
    bool bpopup() const { return m_bpopup; }
    void setbpopup(bool v) { m_bpopup = v; }
    bool bFlagE2() const { return m_bFlagE2; }
    void setbFlagE2(bool v) { m_bFlagE2 = v; }
    bool bFlagE3() const { return m_bFlagE3; }
    void setbFlagE3(bool v) { m_bFlagE3 = v; }
    bool bFlagE1() const { return m_bFlagE1; }
    void setbFlagE1(bool v) { m_bFlagE1 = v; }
    QDateTime dErinnerung3() const { return m_dErinnerung3; }
    void setdErinnerung3(const QDateTime& v) { m_dErinnerung3 = v; }
    QDateTime dErinnerung2() const { return m_dErinnerung2; }
    void setdErinnerung2(const QDateTime& v) { m_dErinnerung2 = v; }
    QDateTime dErinnerung1() const { return m_dErinnerung1; }
    void setdErinnerung1(const QDateTime& v) { m_dErinnerung1 = v; }

    // True once the end lies strictly before now (to the second); what was
    // set is never returned.
    bool bBeendet() const;
    void setbBeendet(bool v) { m_bBeendet = v; }

    QString sSofortkaufen() { return dashesIfEmpty(m_sSofortkaufen); }

    // Empty is stored as "0"; the result is formatted ("0,00"), the stored text is not.
    QString sPreis();

protected:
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
    void setsSofortkaufen(const QString& v) { m_sSofortkaufen = v; }
    void setsPreis(const QString& v) { m_sPreis = v; }
};

// The countdown clock's record: the same layout, but price and buy-it-now
// texts lose their non-breaking spaces when set.
namespace countdown {
class cAuktion : public ReminderCore
{
public:
    void setsSofortkaufen(const QString& v) { m_sSofortkaufen = withoutNbsp(v); }
    void setsPreis(const QString& v) { m_sPreis = withoutNbsp(v); }
};
} // namespace countdown

} // namespace velmora::records
