#pragma once

#include "common/errors/ErrorReporter.h"

#include <QDateTime>
#include <QString>

// Registers a member of a record class with the error reporter, under the
// record's module name ("cAuktion" or "cAuktionUhr").
#define VELMORA_RECORD_PROC(declaration)                                                           \
    static constexpr ::velmora::errors::Procedure velmoraRecordProcs_[2] = {                       \
        {"cAuktion", declaration}, {"cAuktionUhr", declaration}};                                  \
    ::velmora::errors::ProcedureScope velmoraProc_(procedureOf(velmoraRecordProcs_), __LINE__);    \
    registerAgainIfTwice(velmoraProc_)

// A member that stores and returns its value unchanged; the setter takes
// `Param` (the value for scalars, a reference for texts and dates).
#define VELMORA_RECORD_MEMBER(Type, vbType, name)                                                  \
    VELMORA_RECORD_MEMBER_P(Type, const Type&, vbType, name)
#define VELMORA_RECORD_SCALAR(Type, vbType, name) VELMORA_RECORD_MEMBER_P(Type, Type, vbType, name)
#define VELMORA_RECORD_MEMBER_P(Type, Param, vbType, name)                                         \
    Type name() const                                                                              \
    {                                                                                              \
        VELMORA_RECORD_PROC("Public Property Get " #name "() As " vbType);                         \
        return m_##name;                                                                           \
    }                                                                                              \
    void set##name(Param v)                                                                        \
    {                                                                                              \
        VELMORA_RECORD_PROC("Public Property Let " #name "(ByVal vData As " vbType ")");           \
        m_##name = v;                                                                              \
    }

namespace velmora::records {

// The program's own member name, which the icon rule compares with. A program
// points this at its setting once, so the rule sees the value of the moment.
const QString& standardUser();
void setStandardUserSource(const QString* source); // nullptr: an empty name

// Zero date of a new record: day 0 of the date arithmetic the stored dates use.
QDateTime zeroDate();

// Removes every non-breaking space (U+00A0) and nothing else.
QString withoutNbsp(const QString& text);

// The 27 members every auction record carries, with the getters that are the
// same in every variant. Getters that may replace an empty stored text are not
// const: a read can change the record, and callers rely on that. Every member
// registers with the error reporter under its class's module name.
class AuktionCore
{
public:
    VELMORA_RECORD_SCALAR(bool, "Boolean", bEbaycancel)
    VELMORA_RECORD_MEMBER(QDateTime, "Date", dLetzteAktu)
    VELMORA_RECORD_SCALAR(long, "Long", lTabID)
    VELMORA_RECORD_SCALAR(bool, "Boolean", bNeu)
    VELMORA_RECORD_SCALAR(bool, "Boolean", bchecked)

    // Runs the icon rule first; a value set here is replaced at the next read.
    long lIcon();
    void setlIcon(long v)
    {
        VELMORA_RECORD_PROC("Public Property Let lIcon(ByVal vData As Long)");
        m_lIcon = v;
    }

    VELMORA_RECORD_SCALAR(long, "Long", lBewertungK)
    VELMORA_RECORD_SCALAR(long, "Long", lBewertungV)
    VELMORA_RECORD_SCALAR(long, "Long", lCat4)
    VELMORA_RECORD_SCALAR(long, "Long", lCat3)
    VELMORA_RECORD_SCALAR(long, "Long", lCat2)
    VELMORA_RECORD_SCALAR(long, "Long", lCat1)
    VELMORA_RECORD_SCALAR(long, "Long", lCat0)
    VELMORA_RECORD_MEMBER(QString, "String", sverkauf)
    VELMORA_RECORD_SCALAR(bool, "Boolean", bGeboten)
    VELMORA_RECORD_SCALAR(bool, "Boolean", bEigene)
    VELMORA_RECORD_SCALAR(long, "Long", lGebote)
    VELMORA_RECORD_MEMBER(QString, "String", sBild)

    // Empty reads (and from then on holds) "---".
    QString sMenge();
    void setsMenge(const QString& v)
    {
        VELMORA_RECORD_PROC("Public Property Let sMenge(ByVal vData As String)");
        m_sMenge = v;
    }
    QString sHöchstbieter();
    void setsHöchstbieter(const QString& v)
    {
        VELMORA_RECORD_PROC("Public Property Let sHöchstbieter(ByVal vData As String)");
        m_sHöchstbieter = v;
    }

    VELMORA_RECORD_MEMBER(QDateTime, "Date", dEndet)
    VELMORA_RECORD_MEMBER(QString, "String", sBezeichnung)
    VELMORA_RECORD_MEMBER(QString, "String", sArtikelnummer)
    VELMORA_RECORD_SCALAR(long, "Long", ID)

protected:
    // Which module the members register under, and whether each registers twice.
    enum class Module : unsigned char { cAuktion = 0, cAuktionUhr = 1 };
    AuktionCore() = default;
    AuktionCore(Module module, bool registerTwice)
        : m_module(module), m_registerTwice(registerTwice)
    {
    }
    const errors::Procedure& procedureOf(const errors::Procedure (&both)[2]) const
    {
        return both[static_cast<int>(m_module)];
    }
    void registerAgainIfTwice(errors::ProcedureScope& scope) const
    {
        if (m_registerTwice)
            scope.registerAgain();
    }

    // Own auction: 1 with bids (a missing count, -1, counts as bids), 2 without.
    // Else 6 while the user is the high bidder, 7 once outbid, 4 never bid.
    void seticon();
    // Stores "---" in place of an empty text and returns the stored text.
    static const QString& dashesIfEmpty(QString& field);

    bool m_bEbaycancel = false;
    QDateTime m_dLetzteAktu = zeroDate();
    long m_lTabID = 0;
    bool m_bNeu = false;
    bool m_bchecked = false;
    bool m_bBeendet = false;
    long m_lIcon = 0;
    long m_lBewertungK = 0;
    long m_lBewertungV = 0;
    long m_lCat4 = 0, m_lCat3 = 0, m_lCat2 = 0, m_lCat1 = 0, m_lCat0 = 0;
    QString m_sverkauf;
    bool m_bGeboten = false;
    bool m_bEigene = false;
    long m_lGebote = 0;
    QString m_sBild;
    QString m_sMenge;
    QString m_sSofortkaufen;
    QString m_sHöchstbieter;
    QDateTime m_dEndet = zeroDate();
    QString m_sPreis;
    QString m_sBezeichnung;
    QString m_sArtikelnummer;
    long m_ID = 0;

private:
    Module m_module = Module::cAuktion;
    bool m_registerTwice = false;
};

} // namespace velmora::records
