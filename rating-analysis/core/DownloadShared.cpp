/*
 * Holds what the rating downloads have in common: one program-wide buffer for received lines with
 * the last reported count, the German message and status texts, the splitting of a received line
 * and the making of the access object. The buffer is a single object handed out by reference, so a
 * download sees and changes what another one left in it.
 */
#include "rating-analysis/core/DownloadShared.h"

#include "common/errors/ErrorReporter.h"
#include "marketplace-access/clsEbay.h"

namespace velmora::rating {

DownloadShared& downloads()
{
    static DownloadShared d;
    return d;
}

QString connectionFailureText(int number, const QString& description)
{
    return QStringLiteral("Fehler bei der Verbindungsaufnahme: ") + QString::number(number) +
           QLatin1Char('\r') + QStringLiteral(" Beschreibung: ") + description +
           QLatin1Char('\r') + QStringLiteral("Bitte prüfen Sie ob eine Internetverbindung besteht.");
}

QString countMissingText()
{
    // The access library's number and text for a page it could not check.
    return connectionFailureText(200, QStringLiteral("Fehler bei der Überprüfung"));
}

QString memberNotFoundText()
{
    return QStringLiteral("Der eingegebene Mitgliedsname wurde nicht gefunden. Bitte überprüfen "
                          "Sie den Mitgliedsnamen, und versuchen Sie es erneut!");
}

QString pageStatusText(long page, long pages)
{
    return QStringLiteral("Lade Daten aus dem Internet (") + QString::number(page) +
           QStringLiteral(" von ") + QString::number(pages) + QLatin1Char(')');
}

QStringList splitLine(const QString& line)
{
    // A line that ends with the separator splits into seven parts; mid() keeps the first six.
    QStringList parts = line.split(QStringLiteral("#//#"));
    if (parts.size() < 6)
        throw errors::Error(9, QStringLiteral("Index außerhalb des gültigen Bereichs"));
    return parts.mid(0, 6);
}

quellin::clsEbay* newAccessObject()
{
    // Made with plain new, so the caller must see to its release.
    return new quellin::clsEbay;
}

} // namespace velmora::rating
