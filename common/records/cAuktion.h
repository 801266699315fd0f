#pragma once

#include "common/records/AuktionCore.h"

namespace velmora::records {

// German money text with two decimals ("12,50", "0,00"); a text that is no
// number comes back unchanged.
QString formatPrice(const QString& stored);

// The launcher's auction record: one row of the watcher table.
class cAuktion : public AuktionCore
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

    // Non-breaking spaces go on the way in and out; empty reads "---".
    QString sSofortkaufen();
    void setsSofortkaufen(const QString& v)
    {
        VELMORA_RECORD_PROC("Public Property Let sSofortkaufen(ByVal vData As String)");
        m_sSofortkaufen = withoutNbsp(v);
    }

    // Non-breaking spaces go on the way in and out; empty reads "0".
    QString sPreis();
    void setsPreis(const QString& v)
    {
        VELMORA_RECORD_PROC("Public Property Let sPreis(ByVal vData As String)");
        m_sPreis = withoutNbsp(v);
    }
};

// The calendar's record: its buy-it-now text keeps every character, and its
// price reads as a formatted amount.
namespace calendar {
class cAuktion : public AuktionCore
{
public:
    // Every member of the calendar's class registers twice.
    cAuktion() : AuktionCore(Module::cAuktion, true) {}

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

    QString sSofortkaufen()
    {
        VELMORA_RECORD_PROC("Public Property Get sSofortkaufen() As String");
        return dashesIfEmpty(m_sSofortkaufen);
    }
    void setsSofortkaufen(const QString& v)
    {
        VELMORA_RECORD_PROC("Public Property Let sSofortkaufen(ByVal vData As String)");
        m_sSofortkaufen = v;
    }

    // Empty is stored as "0"; the result is formatted, the stored text is not.
    QString sPreis();
    void setsPreis(const QString& v)
    {
        VELMORA_RECORD_PROC("Public Property Let sPreis(ByVal vData As String)");
        m_sPreis = withoutNbsp(v);
    }
};
} // namespace calendar

// The browser's record: a missing price reads "0,00".
namespace browser {
class cAuktion : public AuktionCore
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

    QString sSofortkaufen()
    {
        VELMORA_RECORD_PROC("Public Property Get sSofortkaufen() As String");
        return dashesIfEmpty(m_sSofortkaufen);
    }
    void setsSofortkaufen(const QString& v)
    {
        VELMORA_RECORD_PROC("Public Property Let sSofortkaufen(ByVal vData As String)");
        m_sSofortkaufen = withoutNbsp(v);
    }

    // Empty or "0" is stored as "0,00".
    QString sPreis();
    void setsPreis(const QString& v)
    {
        VELMORA_RECORD_PROC("Public Property Let sPreis(ByVal vData As String)");
        m_sPreis = withoutNbsp(v);
    }
};
} // namespace browser

} // namespace velmora::records
