/*
 * Supplies the German captions of the option boxes and the fixed note shown in place of a price
 * for the two-category option.
 */
#include "fee-calculator/core/FeeTables.h"

namespace velmora::presido {

QString optionCaption(int option)
{
    switch (option) {
    case 1: return QStringLiteral("Galerie");
    case 2: return QStringLiteral("XXL Foto");
    case 3: return QStringLiteral("Dia Show");
    case 4: return QStringLiteral("Bilderpaket (Galerie + Fotos + XXL Foto)");
    case 5: return QStringLiteral("Fettschrift");
    case 6: return QStringLiteral("Untertitel");
    case 7: return QStringLiteral("Highlight");
    case 8: return QStringLiteral("Top-Angebot in Kategorie und Suche");
    case 9: return QStringLiteral("Top-Angebot in Galerie");
    case 10: return QStringLiteral("Top-Angebot auf der Startseite");
    case 11: return QStringLiteral("Startzeitplanung");
    case 12: return QStringLiteral("Angebotsvorlagen");
    case 13: return QStringLiteral("Einstellen in zwei Kategorien");
    case 14: return QStringLiteral("Sofort-Kaufen-Option");
    // Index 0, the photo fee, also ends here and gets an empty caption.
    default: return QString();
    }
}

QString twoCategoriesNote()
{
    // The two exceptions named here must match those that optionFees and optionPriceTexts leave
    // undoubled.
    return QStringLiteral("Verdopplung, außer Startseite und Startzeitplanung");
}

} // namespace velmora::presido
