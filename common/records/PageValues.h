#pragma once

#include <QDateTime>
#include <QString>

namespace velmora::records {

// Writes what an auction's page says into its record, for every program's
// auction record: an ended auction's end moves back to `now`, an end already
// passed marks it ended. True when price, bids, high bidder or quantity
// changed, both sides read through the record's own rules.
template <class Record>
bool applyPageValues(Record& a, const QString& Preis, qint32 Gebote, const QString& Hoechstbieter,
                     qint32 lBewertungKaeu, const QString& sofortkaufen,
                     const QString& verfuegbar, bool beendet, const QDateTime& now)
{
    const QString oldPreis = a.sPreis();
    const long oldGebote = a.lGebote();
    const QString oldBieter = a.sHöchstbieter();
    const QString oldMenge = a.sMenge();

    a.setsPreis(Preis);
    a.setlGebote(Gebote);
    a.setsHöchstbieter(Hoechstbieter);
    a.setlBewertungK(lBewertungKaeu);
    a.setsSofortkaufen(sofortkaufen);
    a.setsMenge(verfuegbar);
    a.setbBeendet(beendet);
    if (beendet && a.dEndet() > now)
        a.setdEndet(now);
    if (a.dEndet() < now)
        a.setbBeendet(true);
    return a.sPreis() != oldPreis || a.lGebote() != oldGebote ||
           a.sHöchstbieter() != oldBieter || a.sMenge() != oldMenge;
}

} // namespace velmora::records
