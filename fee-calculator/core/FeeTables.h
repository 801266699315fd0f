#pragma once

#include <QString>

#include <array>

// The marketplace's fee schedule, gross (16 % value-added tax included).
namespace velmora::presido {

constexpr double kVat = 1.16;

struct InsertionBand
{
    double from; // start value from (inclusive)
    double fee;
};
// dAngebotStaffel
constexpr std::array<InsertionBand, 6> kInsertionBands{{
    {1.00, 0.25}, {2.00, 0.45}, {10.00, 0.80}, {25.00, 1.60}, {100.00, 3.20}, {250.00, 4.80}}};

struct FinalValueBand
{
    double above; // price above (exclusive)
    double percent;
    double base;
};
// dProvisionStaffel
constexpr std::array<FinalValueBand, 3> kFinalValueBands{
    {{0.00, 5.0, 0.00}, {50.01, 4.0, 2.50}, {500.01, 2.0, 20.50}}};

constexpr int kOptionCount = 15; // 0 is the photo fee, 1 to 14 the option boxes
constexpr int kPhotoFee = 0;
constexpr int kGallery = 1;
constexpr int kXxlPhoto = 2;
constexpr int kPicturePackage = 4;
constexpr int kFrontPage = 10;
constexpr int kScheduledStart = 11;
constexpr int kTwoCategories = 13;
constexpr int kBuyItNow = 14;

// dZusatzPreis: [option] = {one article, more than one}
constexpr std::array<std::array<double, 2>, kOptionCount> kOptionPrices{{
    {0.15, 0.15},
    {0.75, 0.75},
    {0.75, 0.75},
    {0.75, 0.75},
    {1.50, 2.10},
    {1.00, 1.00},
    {0.50, 0.50},
    {1.50, 1.50},
    {14.95, 17.95},
    {12.95, 12.95},
    {79.95, 179.95},
    {0.10, 0.10},
    {0.10, 0.10},
    {0.00, 0.00},
    {0.10, 0.10},
}};

// Captions of the option boxes 1 to 14 (index 0 unused).
QString optionCaption(int option);
// The design text of the price label of option 13, which the prices never replace.
QString twoCategoriesNote();

constexpr double kVehicleInsertionFee = 10.00;

constexpr int kMaxArticles = 32000;
constexpr int kMaxPhotos = 12;

} // namespace velmora::presido
