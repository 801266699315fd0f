/*
 * Turns the auction inputs into gross fees: one for listing, one for photos and ticked options,
 * one on the articles sold. computeFees runs the three calculations on a single FeeInputs, adds
 * them up and writes the captions, while optionPriceTexts builds the price labels from the same
 * price table. No state is kept between calls. The numeric results stay gross; the net setting
 * divides by kVat only inside the texts.
 */
#include "fee-calculator/core/FeeComputation.h"

#include "fee-calculator/core/Numbers.h"

namespace velmora::presido {

bool optionTicked(const std::array<int, kOptionCount>& options, int option)
{
    // Index 0 holds the photo fee, which has no box, so it never counts as ticked.
    if (option < 1 || option >= kOptionCount)
        return false;
    return option == kPicturePackage ? options[option] != 0 : options[option] == 1;
}

double insertionFee(const FeeInputs& in)
{
    if (in.kind != NormalArticle)
        return kVehicleInsertionFee;
    // The band is chosen by the total over the articles: 3 articles at 5.00 give 15.00, hence
    // 0.80, or 1.60 in two categories.
    double startValue = in.startPrice * in.articles;
    if (startValue == 0)
        startValue = in.buyItNowPrice * in.articles;
    if (startValue < 1.00)
        return 0;
    double fee = 0;
    // Relies on the bands being sorted upwards, because the last one reached wins.
    for (const InsertionBand& band : kInsertionBands)
        if (band.from <= startValue)
            fee = band.fee;
    if (optionTicked(in.options, kTwoCategories))
        fee *= 2;
    return fee;
}

double optionFees(const FeeInputs& in)
{
    const int column = in.articles > 1 ? 1 : 0;
    const bool package = optionTicked(in.options, kPicturePackage);
    const bool twice = optionTicked(in.options, kTwoCategories);
    double sum = 0;
    // The first photo is free, so 4 photos cost 3 * 0.15 = 0.45. With the package, photos cost
    // nothing singly.
    if (!package) {
        if (in.photos > 0)
            sum = (in.photos - 1) * kOptionPrices[kPhotoFee][column];
    } else if (in.photos > 6) {
        sum = 0.60;
    }
    // Must come before the option loop: here the sum holds only the photo part, and the loop
    // doubles each option itself.
    if (twice)
        sum *= 2;
    for (int option = 1; option < kOptionCount; ++option) {
        if (!optionTicked(in.options, option))
            continue;
        // The package already covers these two, so their ticks add nothing beside it.
        if (package && (option == kGallery || option == kXxlPhoto))
            continue;
        const double price = kOptionPrices[option][column];
        sum += twice && option != kFrontPage && option != kScheduledStart ? 2 * price : price;
    }
    return sum;
}

double finalValueFee(int kind, double price, qint32 sold)
{
    switch (kind) {
    case Vehicle:
        if (price < 1.00)
            return 0;
        if (price < 10000.00)
            return price * 0.005 * sold + 50.00;
        return 100.00 * sold;
    case Motorcycle:
        return price < 1.00 ? 0 : 15.00 * sold;
    default: {
        double fee = 0;
        // The highest band below the price sets the fee for one article: 100.00 gives (100.00 -
        // 50.01) * 4 % + 2.50, about 4.50. A price of 0 matches no band and costs nothing.
        for (const FinalValueBand& band : kFinalValueBands)
            if (band.above < price)
                fee = (price - band.above) * band.percent / 100 + band.base;
        return fee * sold;
    }
    }
}

FeeResults computeFees(const FeeInputs& in)
{
    FeeResults r;
    r.dAngebotsgebuehr = insertionFee(in);
    r.dZusatzoptionen = optionFees(in);
    const double shown = in.net ? kVat : 1.0;
    r.feeFrameCaption = QStringLiteral("Angebotsgebühr:  ") + formatAmount(r.dAngebotsgebuehr / shown) +
                        QStringLiteral(" €     Gesamtgebühr:  ") +
                        formatAmount((r.dZusatzoptionen + r.dAngebotsgebuehr) / shown) +
                        QStringLiteral(" €");
    r.optionsCaption = QStringLiteral("Zusatzoptionen:  ") + euro(r.dZusatzoptionen / shown);
    r.dVerkaufspreis = in.sellingPrice;
    r.dProvision = finalValueFee(in.kind, in.sellingPrice, in.sold);
    r.finalValueCaption = QStringLiteral("Verkaufsprovision:  ") + euro(r.dProvision / shown);
    r.dUmsatz = in.sold * r.dVerkaufspreis;
    r.dAuktionskosten = r.dAngebotsgebuehr + r.dZusatzoptionen + r.dProvision;
    return r;
}

std::array<QString, kOptionCount> optionPriceTexts(bool net, bool twoCategories)
{
    std::array<QString, kOptionCount> texts;
    for (int option = 0; option < kOptionCount; ++option) {
        if (option == kTwoCategories) {
            texts[option] = twoCategoriesNote();
            continue;
        }
        QString prefix;
        QString middle;
        if (option == kPhotoFee) {
            prefix = QStringLiteral("erstes Foto frei, jedes weitere Foto ");
        } else if (option == 8 || option == kFrontPage) {
            prefix = QStringLiteral("ein Artikel: ");
            middle = QStringLiteral(" / mehr Artikel: ");
        } else if (option == kPicturePackage) {
            prefix = QStringLiteral("bis 6 Fotos: ");
            middle = QStringLiteral(" / bis 12 Fotos: ");
        }
        const double factor =
            twoCategories && option != kFrontPage && option != kScheduledStart ? 2 : 1;
        // Rounding happens once, in euro(), after net division and doubling: 0.75 net in two
        // categories shows 1,29, not twice 0,65.
        auto price = [&](int column) {
            double p = kOptionPrices[option][column];
            if (net)
                p /= kVat;
            return euro(p * factor);
        };
        texts[option] = prefix + price(0);
        if (!middle.isEmpty())
            texts[option] += middle + price(1);
    }
    return texts;
}

} // namespace velmora::presido
