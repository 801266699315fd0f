#pragma once

#include "fee-calculator/core/FeeTables.h"

#include <QString>

#include <array>

namespace velmora::presido {

// Article kinds of optArtikel.
enum ArticleKind { NormalArticle = 0, Vehicle = 1, Motorcycle = 2 };

// What one fee computation reads, the counts already bounded.
struct FeeInputs
{
    double startPrice = 0;
    double buyItNowPrice = 0;
    qint32 articles = 1;
    int kind = NormalArticle;
    qint32 photos = 1;
    std::array<int, kOptionCount> options{}; // box values of options 1 to 14
    bool net = false;
    double sellingPrice = 0;
    qint32 sold = 0;
};

// The result fields (gross euros) and the captions the computation writes.
struct FeeResults
{
    double dAngebotsgebuehr = 0;
    double dZusatzoptionen = 0;
    double dProvision = 0;
    double dVerkaufspreis = 0;
    double dUmsatz = 0;
    double dAuktionskosten = 0;

    QString feeFrameCaption;    // fraKosten 0
    QString optionsCaption;     // labZusatzoptionen
    QString finalValueCaption;  // fraKosten 2
};

// A box counts as ticked with the value 1; the picture package with any value but 0.
bool optionTicked(const std::array<int, kOptionCount>& options, int option);

double insertionFee(const FeeInputs& in);
double optionFees(const FeeInputs& in);
double finalValueFee(int kind, double price, qint32 sold);

FeeResults computeFees(const FeeInputs& in);

// The price labels labKosten 0 to 14; 13 keeps its design note.
std::array<QString, kOptionCount> optionPriceTexts(bool net, bool twoCategories);

} // namespace velmora::presido
