#pragma once

#include "fee-calculator/core/FeeComputation.h"

#include <QString>

#include <array>

namespace velmora::presido {

// The statement's labels in the order they are written.
enum StatementLabel {
    labUmsatz0,
    labVersUmsatz0,
    labGesUmsatz0,
    labGebuehr,
    labZusatz,
    labProvision,
    labAuktionskosten0,
    labAuktionskosten1,
    labVersand0,
    labGesKosten0,
    labUmsatz1,
    labAuktionskosten2,
    labVerkaufErloes,
    labVersUmsatz1,
    labVersand1,
    labVersErloes,
    labGesUmsatz1,
    labGesKosten1,
    labErloes,
    StatementLabelCount
};

struct RevenueInputs
{
    FeeResults fees;
    double dVersand = 0;      // postage of one article
    qint32 sold = 0;
    int buyerPaysValue = 1;   // chkVersKaeufer: the buyer pays with the value 1
    bool flatRate = false;    // optVersandKaeufer 1 "pauschal"
    double flatAmount = 0;    // txtVersKaeufer
    bool net = false;
};

struct Statement
{
    std::array<QString, StatementLabelCount> labels;
    QString labVersKaeufer;
    double dErloes = 0;
};

Statement subSetErloes(const RevenueInputs& in);

// The caption beside each label of the statement, as the panel and the print show it.
QString statementCaption(StatementLabel label);

} // namespace velmora::presido
