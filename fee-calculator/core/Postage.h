#pragma once

#include <QString>

#include <array>

// The postage section: the chosen shipping product, its extras, and the
// postage of one article (gross euros; never divided for net display).
namespace velmora::presido {

enum ShippingKind { NoKind = -1, Letter = 0, BookMail = 1, GoodsMail = 2, SmallParcel = 3, Parcel = 4 };

constexpr int kExtraCount = 9;
constexpr int kProductRows = 8;

struct ProductLimits
{
    const char* name; // sVersandProdukt
    int lengthMin, lengthMax;
    int widthMin, widthMax;
    int heightMin, heightMax;
    int weightMax;
};
// Rows 0 to 3 letters, 4 the small parcel, 5 to 7 parcels (millimetres, grams).
extern const std::array<ProductLimits, kProductRows> kProducts;

struct Extra
{
    bool ticked = false;
    bool enabled = false;
    QString price; // the label's text, which is also what is added up
};

// Outcome of the check behind "Versandart prüfen".
struct ProductCheck
{
    bool found = false;
    int row = -1;
    QString message;
};

class Postage
{
public:
    Postage();

    // Selection fields, -1 when nothing is chosen.
    int loptVersandart = NoKind;
    int loptBriefOption = -1;
    int loptPaeckchenOption = -1;
    int loptPaketOption = -1;
    double dVersand = 0;

    // What the section shows.
    int kindShown = -1;         // optVersandart
    int briefShown = -1;        // optBriefOption
    bool briefLargeEnabled = true;
    std::array<QString, 4> briefPrices; // labBriefKosten
    int paeckchenShown = -1;
    int paketShown = -1;
    std::array<Extra, kExtraCount> extras;
    QString extra5Caption;
    bool extra6AtParcelPlace = false;
    QString sizeText; // labAbmessungen, lines joined by a carriage return
    QString frameCaption;

    // The manual postage box and its amount.
    int chkManuell = 0;
    QString txtManuell;

    // Recomputes dVersand from the selection (or the typed amount when
    // `manual`) and shows it; leaves unticking the manual box to the caller's view.
    void subVersand(bool manual);

    // The user's clicks; each ends in subVersand(false).
    void clickKind(int kind);
    void clickBriefOption(int option);
    void clickPaeckchenOption(int option);
    void clickPaketOption(int option);
    // An extra's box changed to `ticked`: the exclusion rules, then the postage.
    void clickExtra(int index, bool ticked);

    // Finds the products that fit; selects the first through the click paths.
    ProductCheck productCheck(int weight, int length, int width, int height);

    static QString extraCaption(int index);
    static QString extraToolTip(int index);
    static QString paeckchenPrice(int option);
    static QString paketPrice(int option);

private:
    void setKind(int kind);
    void setBrief(int& option);
    void setPaeckchen(int option);
    void setPaket(int option);
};

} // namespace velmora::presido
