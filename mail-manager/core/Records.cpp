/*
 * Keeps the fixed table of workflow states and the small value rules the records share. The zero
 * date stands for a state that has not been reached, and long texts are cut to a common length.
 */
#include "mail-manager/core/Records.h"

namespace velmora::postelo {

namespace {

const StateInfo kStates[kStateCount] = {
    {"Antwort", "AntwortDatum", "Geantwortet", "Geantwortet:"},
    {"Bestätigung", "BestätigungDatum", "Bestätigt", "Bestätigt:"},
    {"Bezahlt", "BezahltDatum", "Bezahlt", "Bezahlt:"},
    {"Versendet", "VersendetDatum", "Versendet", "Versendet:"},
    {"Bewertet", "BewertetDatum", "Bewertet", "Bewertet:"},
    {"Bewerungabgegeben", "BewerungabgegebenDatum", "Bewertung erhalten", "Bew. erhalten:"},
    {"Abgeschlossen", "AbgeschlossenDatum", "Abgeschlossen", "Abgeschlossen:"},
};

} // namespace

QDateTime zeroDate()
{
    // Made once: a local date asks the time-zone data each time it is built.
    static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    return zero;
}

// An invalid date counts as zero too, so a date that was never set reads as "not occurred".
bool isZeroDate(const QDateTime& d)
{
    return !d.isValid() || (d.date() == QDate(1899, 12, 30) && d.time() == QTime(0, 0));
}

// The index is not checked, so callers must stay within 0 to 6.
const StateInfo& stateInfo(int index)
{
    return kStates[index];
}

QStringList statusTexts()
{
    QStringList out;
    for (const StateInfo& s : kStates)
        out << QString::fromUtf8(s.statusText);
    return out;
}

QString checklaenge(const QString& text)
{
    // 254 characters pass unchanged, while 255 become 254.
    return text.size() >= 255 ? text.left(254) : text;
}

} // namespace velmora::postelo
