#pragma once

#include <QDateTime>
#include <QString>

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
// const: a read can change the record, and callers rely on that.
class AuktionCore
{
public:
    bool bEbaycancel() const { return m_bEbaycancel; }
    void setbEbaycancel(bool v) { m_bEbaycancel = v; }
    QDateTime dLetzteAktu() const { return m_dLetzteAktu; }
    void setdLetzteAktu(const QDateTime& v) { m_dLetzteAktu = v; }
    long lTabID() const { return m_lTabID; }
    void setlTabID(long v) { m_lTabID = v; }
    bool bNeu() const { return m_bNeu; }
    void setbNeu(bool v) { m_bNeu = v; }
    bool bchecked() const { return m_bchecked; }
    void setbchecked(bool v) { m_bchecked = v; }

    // Runs the icon rule first; a value set here is replaced at the next read.
    long lIcon();
    void setlIcon(long v) { m_lIcon = v; }

    long lBewertungK() const { return m_lBewertungK; }
    void setlBewertungK(long v) { m_lBewertungK = v; }
    long lBewertungV() const { return m_lBewertungV; }
    void setlBewertungV(long v) { m_lBewertungV = v; }
    long lCat4() const { return m_lCat4; }
    void setlCat4(long v) { m_lCat4 = v; }
    long lCat3() const { return m_lCat3; }
    void setlCat3(long v) { m_lCat3 = v; }
    long lCat2() const { return m_lCat2; }
    void setlCat2(long v) { m_lCat2 = v; }
    long lCat1() const { return m_lCat1; }
    void setlCat1(long v) { m_lCat1 = v; }
    long lCat0() const { return m_lCat0; }
    void setlCat0(long v) { m_lCat0 = v; }
    QString sverkauf() const { return m_sverkauf; }
    void setsverkauf(const QString& v) { m_sverkauf = v; }
    bool bGeboten() const { return m_bGeboten; }
    void setbGeboten(bool v) { m_bGeboten = v; }
    bool bEigene() const { return m_bEigene; }
    void setbEigene(bool v) { m_bEigene = v; }
    long lGebote() const { return m_lGebote; }
    void setlGebote(long v) { m_lGebote = v; }
    QString sBild() const { return m_sBild; }
    void setsBild(const QString& v) { m_sBild = v; }

    // Empty reads (and from then on holds) "---".
    QString sMenge();
    void setsMenge(const QString& v) { m_sMenge = v; }
    QString sHöchstbieter();
    void setsHöchstbieter(const QString& v) { m_sHöchstbieter = v; }

    QDateTime dEndet() const { return m_dEndet; }
    void setdEndet(const QDateTime& v) { m_dEndet = v; }
    QString sBezeichnung() const { return m_sBezeichnung; }
    void setsBezeichnung(const QString& v) { m_sBezeichnung = v; }
    QString sArtikelnummer() const { return m_sArtikelnummer; }
    void setsArtikelnummer(const QString& v) { m_sArtikelnummer = v; }
    long ID() const { return m_ID; }
    void setID(long v) { m_ID = v; }

protected:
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
};

} // namespace velmora::records
