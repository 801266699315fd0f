#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>

// Postelo's two records: the other party of a deal and the sale itself.
namespace velmora::postelo {

// Date serial 0: marks a workflow state that has not occurred.
QDateTime zeroDate();
bool isZeroDate(const QDateTime& d);

struct tKunde
{
    QString KundenNr;
    QString Name;
    QString Strasse;
    QString Ort;
    QString Land;
    QString Email;
    QString ebayName;
    bool Kunde = false;
    bool Lieferant = false;
};

constexpr int kStateCount = 7;

struct tAuktion
{
    QString KundenNr;
    QString AuktionsNr;
    QString Titel;
    QString EndeDatum;
    QString Status;
    QString GruppenID;
    QString Preis;
    QString Menge;
    QString Betrag;
    QString Versandkosten;
    QString Versandversicherung;
    QString Hinweise;
    QString Versandinfos;
    QString Zahlungshinweise;
    QString Bemerkungen;
    QString Mitteilungen;
    QString Bezahlung;
    QString EmailText;
    QString ebayName;
    std::array<QDateTime, kStateCount> StatusDatum = {zeroDate(), zeroDate(), zeroDate(),
                                                      zeroDate(), zeroDate(), zeroDate(),
                                                      zeroDate()};
    QString AuktionsID;
};

// The seven workflow states, index 0 to 6.
struct StateInfo
{
    const char* flagColumn; // UTF-8
    const char* dateColumn;
    const char* statusText;
    const char* caption;
};
const StateInfo& stateInfo(int index); // index 0..6
QStringList statusTexts();

// A text of 255 characters or more cut to its first 254.
QString checklaenge(const QString& text);

} // namespace velmora::postelo
