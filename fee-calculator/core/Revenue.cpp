/*
 * Turns computed fees and sale data into the amounts and captions of the revenue statement.
 * subSetErloes works out sales, fees, postage and profit as plain doubles and formats them with
 * euro only when it fills the labels. statementCaption names the same rows, so both functions
 * depend on the StatementLabel values, which the print also uses as array indices.
 */
#include "fee-calculator/core/Revenue.h"

#include "fee-calculator/core/Numbers.h"

namespace velmora::presido {

Statement subSetErloes(const RevenueInputs& in)
{
    Statement s;
    const FeeResults& f = in.fees;
    // The postage of one article, whatever the sold count.
    s.labVersKaeufer = euro(in.dVersand);
    const double postageCosts = in.sold * in.dVersand;
    double postageRevenue = 0;
    // Only the value 1 counts as the buyer paying; otherwise revenue stays 0 and the postage is a
    // loss. With one sale, 0.55 postage and a flat 1.50, the gain is 0.95; without the flat rate
    // revenue equals cost and the gain is 0.
    if (in.buyerPaysValue == 1)
        postageRevenue = in.flatRate ? in.sold * in.flatAmount : postageCosts;
    const double postageGain = postageRevenue - postageCosts;

    double sales = f.dUmsatz;
    double insertion = f.dAngebotsgebuehr;
    double options = f.dZusatzoptionen;
    double finalValue = f.dProvision;
    double charges = f.dAuktionskosten;
    // The fee fields arrive gross, so net mode divides here; postage is left undivided in both
    // modes.
    if (in.net) {
        sales = f.dUmsatz / kVat;
        insertion = f.dAngebotsgebuehr / kVat;
        options = f.dZusatzoptionen / kVat;
        finalValue = f.dProvision / kVat;
        charges = insertion + options + finalValue;
    }
    const double totalRevenue =
        in.net ? f.dUmsatz / kVat + postageRevenue : postageRevenue + f.dUmsatz;
    const double totalCosts =
        in.net ? f.dAuktionskosten / kVat + postageCosts : postageCosts + f.dAuktionskosten;
    const double salesGain =
        in.net ? f.dUmsatz / kVat - f.dAuktionskosten / kVat : f.dUmsatz - f.dAuktionskosten;
    // Kept unrounded. The labels round separately, so shown rows can differ from their shown sum
    // by a cent.
    s.dErloes = totalRevenue - totalCosts;

    auto& l = s.labels;
    l[labUmsatz0] = euro(sales);
    l[labVersUmsatz0] = euro(postageRevenue);
    l[labGesUmsatz0] = euro(totalRevenue);
    l[labGebuehr] = euro(insertion);
    l[labZusatz] = euro(options);
    l[labProvision] = euro(finalValue);
    l[labAuktionskosten0] = euro(charges);
    l[labAuktionskosten1] = euro(charges);
    l[labVersand0] = euro(postageCosts);
    l[labGesKosten0] = euro(totalCosts);
    l[labUmsatz1] = euro(sales);
    l[labAuktionskosten2] = euro(charges);
    l[labVerkaufErloes] = euro(salesGain);
    l[labVersUmsatz1] = euro(postageRevenue);
    l[labVersand1] = euro(postageCosts);
    l[labVersErloes] = euro(postageGain);
    l[labGesUmsatz1] = euro(totalRevenue);
    l[labGesKosten1] = euro(totalCosts);
    l[labErloes] = euro(s.dErloes);
    return s;
}

QString statementCaption(StatementLabel label)
{
    switch (label) {
    case labUmsatz0:
    case labUmsatz1: return QStringLiteral("Verkaufsumsatz:");
    case labVersUmsatz0:
    case labVersUmsatz1: return QStringLiteral("Versandumsatz:");
    case labGesUmsatz0:
    case labGesUmsatz1: return QStringLiteral("Gesamtumsatz:");
    case labGebuehr: return QStringLiteral("Auktionsgebühren:");
    case labZusatz: return QStringLiteral("Zusatzoptionen:");
    case labProvision: return QStringLiteral("Verkaufsprovision:");
    case labAuktionskosten0:
    case labAuktionskosten1:
    case labAuktionskosten2: return QStringLiteral("Auktionskosten:");
    case labVersand0:
    case labVersand1: return QStringLiteral("Versandkosten:");
    case labGesKosten0:
    case labGesKosten1: return QStringLiteral("Gesamtkosten:");
    case labVerkaufErloes: return QStringLiteral("Verkaufserlös:");
    case labVersErloes: return QStringLiteral("Versanderlös:");
    case labErloes: return QStringLiteral("Gesamterlös:");
    // A label without a case gets an empty caption, and the default keeps compilers from warning
    // about it.
    default: return QString();
    }
}

} // namespace velmora::presido
