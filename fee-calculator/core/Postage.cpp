/*
 * Keeps the chosen shipping product and its extras consistent and works out the postage for it.
 * Each click handler stores its choice and then calls subVersand, which corrects invalid
 * selections, refreshes the three product groups through the private setters and adds the base
 * price to the ticked extras. Prices are held as label texts and parsed back for the sum, so what
 * is shown is also what is charged. productCheck goes through the same click handlers, so a
 * product it finds takes effect just like a user's choice.
 */
#include "fee-calculator/core/Postage.h"

#include "fee-calculator/core/Numbers.h"

#include <utility>

namespace velmora::presido {

// Row positions carry meaning: rows 0 to 3 equal the letter options, and rows 5 to 7 minus 5 give
// the parcel options. Within each group the weight limit rises, so the first fitting row is the
// one with the lowest weight limit.
const std::array<ProductLimits, kProductRows> kProducts{{
    {"Standardbrief", 140, 235, 90, 125, 0, 5, 20},
    {"Kompaktrief", 100, 235, 70, 125, 0, 10, 50},
    {"Großbrief", 100, 353, 70, 250, 0, 20, 500},
    {"Maxibrief", 100, 353, 70, 250, 0, 50, 1000},
    {"Päckchen", 150, 600, 110, 300, 10, 150, 2000},
    {"Paket bis 5kg", 150, 1200, 110, 600, 10, 600, 5000},
    {"Paket bis 10kg", 150, 1200, 110, 600, 10, 600, 10000},
    {"Paket bis 20kg", 150, 1200, 110, 600, 10, 600, 20000},
}};

namespace {

const QChar kCr(13);

// Positions in the extras array, used by the exclusion rules in clickExtra.
constexpr int kCashOnDelivery = 5;
constexpr int kOwnHands = 6;
constexpr int kReturnReceipt = 7;
constexpr int kRegistered = 4;
constexpr int kRegisteredDrop = 3;

// [letter option][kind 0..2]
const char* const kLetterPrices[4][3] = {
    {"0,55 €", "0,41 €", "0,41 €"},
    {"1,00 €", "0,56 €", "0,66 €"},
    {"1,44 €", "0,77 €", ""},
    {"2,20 €", "1,28 €", "1,53 €"},
};

QString lines(std::initializer_list<const char*> parts)
{
    QString out;
    for (const char* p : parts) {
        if (!out.isEmpty())
            out += kCr;
        out += QString::fromUtf8(p);
    }
    return out;
}

const char* const kWideMax = "max.: 60 x 30 x 15 cm oder L+B+H max. 90cm, jede Seite max. 60cm";

QString letterSize(int option, int kind)
{
    // The smallest format has the same limits for each of the three letter kinds.
    if (option == 0)
        return lines({"min.: 140 x 90 mm", "max.: 235 x 125 x 5 mm", "Gewicht bis 20 g"});
    if (kind == Letter) {
        switch (option) {
        case 1: return lines({"min.: 100 x 70 mm", "max.: 235 x 125 x 10 mm", "Gewicht bis 50 g"});
        case 2: return lines({"min.: 100 x 70 mm", "max.: 353 x 250 x 20 mm", "Gewicht bis 500 g"});
        default:
            return lines({"min.: 100 x 70 mm", "max.: 353 x 250 x 50 mm", "Gewicht bis 1.000 g"});
        }
    }
    const char* weight = "Gewicht bis 50 g";
    // Goods mail reaches 500 g with option 3, because setBrief turns its option 2 into 3. Book
    // mail goes up to 1.000 g there.
    if (option == 2 || (option == 3 && kind == GoodsMail))
        weight = "Gewicht bis 500 g";
    else if (option == 3)
        weight = "Gewicht bis 1.000 g";
    return lines({"min.: 10 x 7 cm", kWideMax, weight});
}

QString paeckchenSize(int option)
{
    if (option == 0)
        return lines({"min.: 15 x 11 x 1 cm", kWideMax, "Gewicht bis 2.000 g"});
    return lines({"Packset S: 25 x 17,5 x 10 cm", "Packset M: 35 x 25 x 12 cm",
                  "Packset L: 40 x 25 x 15 cm", "Gewicht bis 20 kg"});
}

QString paketSize(int option)
{
    if (option == 0)
        return lines({"min.: 15 x 11 x 1 cm",
                      "max.: 120 x 60 x 60 cm oder Rolle Lang 15-120cm, Durchm. 5-15cm",
                      "Gewicht bis 5 kg"});
    return lines({"min.: 15 x 11 x 1 cm", "max.: 120 x 60 x 60 cm",
                  option == 1 ? "Gewicht bis 10 kg" : "Gewicht bis 20 kg"});
}

} // namespace

Postage::Postage()
{
    for (int i = 0; i < 4; ++i)
        briefPrices[i] = QString::fromUtf8(kLetterPrices[i][0]);
    const char* const always[3] = {"10,00 €", "3,50 €", "15,00 €"};
    // Price and enabled state of extras 0 to 2 are set only here; the setters below change at most
    // their ticks.
    for (int i = 0; i < 3; ++i) {
        extras[i].enabled = true;
        extras[i].price = QString::fromUtf8(always[i]);
    }
    extra5Caption = extraCaption(kCashOnDelivery);
    frameCaption = QStringLiteral("Versandkosten:  0,00 €");
}

QString Postage::extraCaption(int index)
{
    switch (index) {
    case 0: return QStringLiteral("ePaket");
    case 1: return QStringLiteral("Wert 2.500,-");
    case 2: return QStringLiteral("Wert 25.000,-");
    case 3: return QStringLiteral("Einschreiben Einwurf");
    case 4: return QStringLiteral("Einschreiben");
    case 5: return QStringLiteral("Nachnahme (+ 2,00 €)");
    case 6: return QStringLiteral("Eigenhändig");
    case 7: return QStringLiteral("Rückschein");
    case 8: return QStringLiteral("Sperrgut");
    default: return QString();
    }
}

QString Postage::extraToolTip(int index)
{
    switch (index) {
    case 0: return QStringLiteral("Bestellung über das Internet, inkl. Abholung des Paketes");
    case 1: return QStringLiteral("Versichert bis zu 2.500,- Euro");
    case 2: return QStringLiteral("Versichert bis zu 25.000,- Euro");
    case 5: return QStringLiteral("Nachname (+ 2,00 € für Geldübermittlung)");
    default: return QString();
    }
}

QString Postage::paeckchenPrice(int option)
{
    return option == 0 ? QStringLiteral("4,10 €") : QStringLiteral("5,80 €");
}

QString Postage::paketPrice(int option)
{
    switch (option) {
    case 0: return QStringLiteral("6,70 €");
    case 1: return QStringLiteral("9,70 €");
    default: return QStringLiteral("13,00 €");
    }
}

void Postage::setKind(int kind)
{
    loptVersandart = kind;
    kindShown = kind >= 0 ? kind : -1;
}

void Postage::setBrief(int& option)
{
    // The parameter is a reference because subVersand passes loptBriefOption itself and reads the
    // price through it afterwards. Callers that want no letter option pass a local -1.
    loptBriefOption = option;
    // With -1 only the selection is cleared. Extras and size text stay as they are, so that
    // clearing this group does not disturb the one that is active.
    if (option < 0) {
        briefShown = -1;
        return;
    }
    // Goods mail has no option 2, so it moves up to 3 in both the argument and the field, and the
    // price becomes 1,53 €.
    if (loptVersandart == GoodsMail && option == 2) {
        option = 3;
        loptBriefOption = 3;
    }
    briefShown = option;
    if (loptVersandart >= Letter && loptVersandart <= GoodsMail) {
        for (int i = 0; i < 4; ++i)
            briefPrices[i] = QString::fromUtf8(kLetterPrices[i][loptVersandart]);
        briefLargeEnabled = loptVersandart != GoodsMail;
    }
    // Extras 0 to 2 belong to parcels and must not add to a letter's postage.
    for (int i = 0; i < 3; ++i)
        extras[i].ticked = false;
    const char* const letterExtras[5] = {"1,60 €", "2,05 €", "2,00 €", "1,80 €", "1,80 €"};
    // Only price and enabled state are renewed. The ticks stay, otherwise each recomputation would
    // lose the user's extras.
    for (int i = 3; i <= 7; ++i) {
        extras[i].enabled = true;
        extras[i].price = QString::fromUtf8(letterExtras[i - 3]);
    }
    // A fresh Extra is unticked, disabled and without a price, so it drops out of the sum.
    extras[8] = Extra{};
    extra5Caption = extraCaption(kCashOnDelivery);
    extra6AtParcelPlace = false;
    sizeText = letterSize(option, loptVersandart);
}

void Postage::setPaeckchen(int option)
{
    loptPaeckchenOption = option;
    if (option < 0) {
        paeckchenShown = -1;
        return;
    }
    paeckchenShown = option;
    // Together with the reset below this removes each tick, so a small parcel costs just its base
    // price.
    for (int i = 0; i < 3; ++i)
        extras[i].ticked = false;
    for (int i = 3; i < kExtraCount; ++i)
        extras[i] = Extra{};
    sizeText = paeckchenSize(option);
}

void Postage::setPaket(int option)
{
    loptPaketOption = option;
    if (option < 0) {
        paketShown = -1;
        return;
    }
    paketShown = option;
    // The two registered-mail extras do not exist for parcels. Ticks on extras 0 to 2 and 5 to 8
    // survive, as those can be combined with one.
    extras[3] = Extra{};
    extras[4] = Extra{};
    const char* const parcelExtras[4] = {"4,00 €", "12,00 €", "1,80 €", "20,00 €"};
    for (int i = 5; i <= 8; ++i) {
        extras[i].enabled = true;
        extras[i].price = QString::fromUtf8(parcelExtras[i - 5]);
    }
    extra5Caption = extraCaption(kCashOnDelivery);
    extra6AtParcelPlace = true;
    sizeText = paketSize(option);
}

// Order matters: the setters come first because they drop ticks and replace prices that the sum
// then reads. Parcel option 1 with extra 1 ticked gives 9.70 + 3.50 = 13.20.
void Postage::subVersand(bool manual)
{
    // A kind outside the five (only from an edited file) counts as none.
    if (loptVersandart < NoKind || loptVersandart > Parcel)
        loptVersandart = NoKind;
    setKind(loptVersandart);
    dVersand = 0;
    if (loptVersandart < 0) {
        int none = -1;
        setBrief(none);
        setPaeckchen(-1);
        setPaket(-1);
    } else if (loptVersandart <= GoodsMail) {
        // Also catches the normal case of coming from another kind: leaving the letters stored -1,
        // so the choice starts again at option 0.
        if (loptBriefOption < 0 || loptBriefOption > 3)
            loptBriefOption = 0;
        setBrief(loptBriefOption);
        setPaeckchen(-1);
        setPaket(-1);
        // as_const picks the funCDbl overload that works on a copy; the other one would strip the
        // euro sign from the label.
        dVersand = funCDbl(std::as_const(briefPrices[loptBriefOption]));
    } else if (loptVersandart == SmallParcel) {
        int none = -1;
        setBrief(none);
        if (loptPaeckchenOption < 0 || loptPaeckchenOption > 1)
            loptPaeckchenOption = 0;
        setPaeckchen(loptPaeckchenOption);
        setPaket(-1);
        dVersand = funCDbl(paeckchenPrice(loptPaeckchenOption));
    } else {
        int none = -1;
        setBrief(none);
        setPaeckchen(-1);
        if (loptPaketOption < 0 || loptPaketOption > 2)
            loptPaketOption = 0;
        setPaket(loptPaketOption);
        dVersand = funCDbl(paketPrice(loptPaketOption));
    }
    for (const Extra& e : extras)
        if (e.ticked)
            dVersand += funCDbl(e.price);
    // The typed amount replaces the whole sum, extras included. Any other recomputation unticks
    // the manual box but leaves its text in place.
    if (manual)
        dVersand = funCDbl(std::as_const(txtManuell));
    else
        chkManuell = 0;
    frameCaption = QStringLiteral("Versandkosten:  ") + euro(dVersand);
}

void Postage::clickKind(int kind)
{
    // The option is left alone, so switching between letter, book and goods mail keeps it where
    // the new kind offers it.
    loptVersandart = kind;
    subVersand(false);
}

void Postage::clickBriefOption(int option)
{
    // The letter options serve three kinds, so book or goods mail is kept and only another kind
    // falls back to Letter.
    if (loptVersandart < Letter || loptVersandart > GoodsMail)
        loptVersandart = Letter;
    loptBriefOption = option;
    subVersand(false);
}

void Postage::clickPaeckchenOption(int option)
{
    loptVersandart = SmallParcel;
    loptPaeckchenOption = option;
    subVersand(false);
}

void Postage::clickPaketOption(int option)
{
    loptVersandart = Parcel;
    loptPaketOption = option;
    subVersand(false);
}

void Postage::clickExtra(int index, bool ticked)
{
    if (index < 0 || index >= kExtraCount)
        return;
    extras[index].ticked = ticked;
    // Exclusions apply only when a box is ticked; unticking just recomputes the postage.
    if (ticked) {
        auto untick = [this](std::initializer_list<int> which) {
            for (int i : which)
                extras[i].ticked = false;
        };
        // Also true when no kind is chosen, since NoKind lies below Letter.
        const bool letterKind = loptVersandart <= GoodsMail;
        const bool registeredOrCod = extras[kRegistered].ticked || extras[kCashOnDelivery].ticked;
        switch (index) {
        case 0:
        case 1:
        case 2:
            // These extras exist only for parcels, so ticking one switches the kind. Otherwise the
            // recomputation would clear the tick again.
            loptVersandart = Parcel;
            if (loptPaketOption == -1)
                loptPaketOption = 0;
            // The two insured values exclude each other, while extra 0 can go with either.
            if (index == 1)
                untick({2});
            if (index == 2)
                untick({1});
            break;
        case kRegisteredDrop: untick({4, 5, 6, 7}); break;
        // Own-hands delivery and return receipt stay ticked, because they build on registered
        // mail.
        case kRegistered: untick({3, 5}); break;
        case kCashOnDelivery: untick({3, 4}); break;
        case kOwnHands:
            // On a letter this needs registered mail or cash on delivery, so without either its
            // own tick is taken back. Otherwise it replaces the return receipt, and the case below
            // mirrors this.
            if (letterKind && !registeredOrCod)
                untick({kOwnHands});
            else
                untick({kReturnReceipt});
            break;
        case kReturnReceipt:
            if (letterKind && !registeredOrCod)
                untick({kReturnReceipt});
            else
                untick({kOwnHands});
            break;
        default: break;
        }
    }
    subVersand(false);
}

ProductCheck Postage::productCheck(int weight, int length, int width, int height)
{
    auto fits = [&](const ProductLimits& p) {
        // A dimension of 0 means not given and is skipped. A weight of 0 passes every limit.
        if (length != 0 && (length < p.lengthMin || length > p.lengthMax))
            return false;
        if (width != 0 && (width < p.widthMin || width > p.widthMax))
            return false;
        if (height != 0 && (height < p.heightMin || height > p.heightMax))
            return false;
        return weight <= p.weightMax;
    };
    int firstLetter = -1;
    // Stops at the first fit: 30 g without dimensions fails row 0 with its 20 g limit and takes
    // row 1.
    for (int row = 0; row <= 3 && firstLetter < 0; ++row)
        if (fits(kProducts[row]))
            firstLetter = row;
    const bool parcelSmall = fits(kProducts[4]);
    int firstParcel = -1;
    for (int row = 5; row <= 7 && firstParcel < 0; ++row)
        if (fits(kProducts[row]))
            firstParcel = row;

    ProductCheck result;
    // Letters come before the small parcel, and that before parcels; -1 remains when none fits.
    result.row = firstLetter >= 0 ? firstLetter : parcelSmall ? 4 : firstParcel;
    result.found = result.row >= 0;
    // Returns before any click, so the current selection and postage stay unchanged.
    if (!result.found) {
        result.message = QStringLiteral("Keine passende Versandart gefunden.") + kCr +
                         QStringLiteral("Bitte prüfen Sie die angegebenen Größen und Gewichte.");
        return result;
    }
    if (result.row <= 3) {
        // The kind has to be set first, because clickBriefOption alone would keep book or goods
        // mail.
        clickKind(Letter);
        clickBriefOption(result.row);
    } else if (result.row == 4) {
        clickKind(SmallParcel);
        clickPaeckchenOption(0);
    } else {
        clickKind(Parcel);
        // Rows 5 to 7 become options 0 to 2: 3000 g without dimensions is too heavy for row 4,
        // fits row 5 and selects option 0.
        clickPaketOption(result.row - 5);
    }
    result.message = QStringLiteral("Mögliche Versandarten:");
    // Names at most one product per group, the first that fits, and skips groups marked -1.
    for (int row : {firstLetter, parcelSmall ? 4 : -1, firstParcel})
        if (row >= 0)
            result.message += kCr + QStringLiteral("- ") + QString::fromUtf8(kProducts[row].name);
    return result;
}

} // namespace velmora::presido
