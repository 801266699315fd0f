#pragma once

#include "fee-calculator/core/FeeComputation.h"
#include "fee-calculator/core/Postage.h"
#include "fee-calculator/core/Revenue.h"

#include <QString>

#include <array>

namespace velmora::presido {

enum class Box {
    Startpreis,
    SofortKaufenPreis,
    AnzahlArtikel,
    AnzahlFotos,
    Verkaufspreis,
    AnzahlVerkaufte,
    VersKaeufer,
    Manuell,
    Laenge,
    Breite,
    Hoehe,
    Gewicht,
};
constexpr int kBoxCount = 12;

enum class Spinner { Artikel, Fotos, Verkaufte };

// The calculator window's inputs and what they show, without the window: every
// write of a box or a switch runs that control's rule, as a user's change
// would, and the rules recompute fees, postage and statement at once.
class CalculatorForm
{
public:
    CalculatorForm();

    // Start-up half of the window load: tables, prices, postage once.
    void subInitApp();

    QString text(Box box) const { return m_text[int(box)]; }
    // Changes the box's text and, when it differs, runs its rule.
    void setText(Box box, const QString& text);

    // optArtikel: the selected kind, -1 when none is.
    int articleKind() const { return m_articleKind; }
    void clickArticleKind(int kind);
    // Takes the selection from `kind` without a rule (it stays on another kind).
    void deselectArticleKind(int kind);

    // chkZusatzoptionen 1 to 14: 0 unticked, 1 ticked (2 greyed).
    int option(int i) const { return m_options[i]; }
    void setOption(int i, int value);

    int netto() const { return m_netto; }
    void setNetto(int value);

    int spinner(Spinner s) const { return m_spinner[int(s)]; }
    static int spinnerMin(Spinner s);
    static int spinnerMax(Spinner s);
    // A spinner moved: its count goes into its box.
    void setSpinner(Spinner s, int value);

    int versKaeufer() const { return m_versKaeufer; }
    void setVersKaeufer(int value);
    // optVersandKaeufer: 0 "effektiv", 1 "pauschal".
    int versandKaeufer() const { return m_versandKaeufer; }
    void clickVersandKaeufer(int i);

    int manuell() const { return m_postage.chkManuell; }
    void setManuell(int value);

    // Postage section clicks.
    const Postage& postage() const { return m_postage; }
    void clickKind(int kind);
    void clickBriefOption(int option);
    void clickPaeckchenOption(int option);
    void clickPaketOption(int option);
    void setExtra(int index, bool ticked);
    ProductCheck productCheck();
    // Stores the selection fields without a rule (loading).
    void storeShipping(int kind, int brief, int paeckchen, int paket);

    // cmdLoeschen.
    void clear();

    // subKosten, subPreise, subSetErloes, the postage computation.
    void subKosten();
    void subPreise();
    void subSetErloes();
    void subVersand(bool manual);

    const FeeResults& fees() const { return m_fees; }
    const Statement& statement() const { return m_statement; }
    double dErloes() const { return m_statement.dErloes; }
    const std::array<QString, kOptionCount>& priceTexts() const { return m_prices; }
    // fraKosten 0 to 2.
    QString frameCaption(int i) const;

private:
    void runRule(Box box);
    void option14Rule();
    void countRule(Box box, Spinner s, int lowest);
    void moveSpinner(Spinner s, int value);

    std::array<QString, kBoxCount> m_text;
    int m_articleKind = NormalArticle;
    std::array<int, kOptionCount> m_options{};
    int m_netto = 0;
    std::array<int, 3> m_spinner{32000, 12, 32000};
    int m_versKaeufer = 1;
    int m_versandKaeufer = 0;
    Postage m_postage;
    FeeResults m_fees;
    Statement m_statement;
    std::array<QString, kOptionCount> m_prices;
};

} // namespace velmora::presido
