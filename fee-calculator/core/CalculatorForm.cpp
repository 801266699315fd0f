/*
 * Keeps the fee calculator's inputs and works out fees, postage and statement from them. A changed
 * box runs its rule, which may correct the text, write another box or move a spinner before the
 * amounts are recalculated. subKosten fills the fees and subVersand the postage; both end in
 * subSetErloes, which builds the statement from those stored results. Setters that return early on
 * an unchanged value keep these mutual calls from running in circles.
 */
#include "fee-calculator/core/CalculatorForm.h"

#include "fee-calculator/core/Numbers.h"

#include <algorithm>

namespace velmora::presido {

namespace {

constexpr int kSpinnerMin[3] = {1, 1, 1};
constexpr int kSpinnerMax[3] = {32000, 12, 32001};
// The spinners run backwards: count = base - value. For articles the value 32000 means 1 and the
// value 1 means 32000; for photos 12 means 1 and 1 means 12; for sold articles 32001 means 0. A
// change to one table needs the other two checked with it.
constexpr int kSpinnerBase[3] = {32001, 13, 32001};

} // namespace

// The members are set directly, so no rule runs and the zero captions stand until the first
// calculation.
CalculatorForm::CalculatorForm()
{
    m_text[int(Box::AnzahlArtikel)] = QStringLiteral("1");
    m_text[int(Box::AnzahlFotos)] = QStringLiteral("1");
    m_text[int(Box::AnzahlVerkaufte)] = QStringLiteral("1");
    m_fees.feeFrameCaption = QStringLiteral("Angebotsgebühr:  0,00 €     Gesamtgebühr:  0,00 €");
    m_fees.optionsCaption = QStringLiteral("Zusatzoptionen:  0,00 €");
    m_fees.finalValueCaption = QStringLiteral("Verkaufsprovision:  0,00 €");
    m_statement.labels.fill(euro(0));
    m_statement.labVersKaeufer = euro(0);
    m_prices = optionPriceTexts(false, false);
}

int CalculatorForm::spinnerMin(Spinner s)
{
    return kSpinnerMin[int(s)];
}

int CalculatorForm::spinnerMax(Spinner s)
{
    return kSpinnerMax[int(s)];
}

// -1 stands for no option chosen. The fees are not recalculated here, only the price texts, the
// postage and the statement.
void CalculatorForm::subInitApp()
{
    m_postage.loptVersandart = NoKind;
    m_postage.loptBriefOption = -1;
    m_postage.loptPaeckchenOption = -1;
    m_postage.loptPaketOption = -1;
    subPreise();
    subVersand(false);
}

void CalculatorForm::setText(Box box, const QString& text)
{
    QString& current = m_text[int(box)];
    if (current == text)
        return;
    // The text is stored before its rule runs, because the rule reads it back. An article count of
    // 0 runs the rule, which writes 1; that runs the rule again, which now puts the spinner at
    // 32000 and finds the box in agreement.
    current = text;
    runRule(box);
}

void CalculatorForm::runRule(Box box)
{
    switch (box) {
    case Box::Startpreis:
        option14Rule();
        subKosten();
        break;
    case Box::SofortKaufenPreis:
        option14Rule();
        subKosten();
        // The copy goes one way: a selling price typed later leaves the buy-it-now price alone.
        setText(Box::Verkaufspreis, text(Box::SofortKaufenPreis));
        break;
    case Box::AnzahlArtikel: countRule(box, Spinner::Artikel, 1); break;
    case Box::AnzahlFotos: countRule(box, Spinner::Fotos, 1); break;
    case Box::Verkaufspreis: subKosten(); break;
    case Box::AnzahlVerkaufte: countRule(box, Spinner::Verkaufte, 0); break;
    case Box::VersKaeufer:
        subSetErloes();
        clickVersandKaeufer(1);
        break;
    case Box::Manuell:
        m_postage.txtManuell = text(Box::Manuell);
        if (funCDbl(text(Box::Manuell)) != 0) {
            // setManuell returns at once when the tick is already set, so a new amount needs its
            // own subVersand call.
            setManuell(1);
            subVersand(true);
        } else {
            setManuell(0);
            subVersand(false);
        }
        break;
    default: break; // the sizes are read by the product check only
    }
}

// A count box: the article and photo counts are at least 1 (0, empty or no
// number gives "1"), the sold count at least 0 and at most 32000, so the
// spinner always stays within its range.
void CalculatorForm::countRule(Box box, Spinner s, int lowest)
{
    qint32 count = funCLng(text(box));
    if (count < lowest) {
        setText(box, QString::number(lowest));
        return;
    }
    if (s == Spinner::Verkaufte && count > kMaxArticles) {
        setText(box, QString::number(kMaxArticles));
        return;
    }
    // subKosten may cut the article or photo count, so the box is read again. An article count of
    // 40000 becomes 32000 there, and the spinner goes to 32001 - 32000 = 1.
    subKosten();
    count = funCLng(text(box));
    moveSpinner(s, kSpinnerBase[int(s)] - count);
}

void CalculatorForm::moveSpinner(Spinner s, int value)
{
    value = std::clamp(value, kSpinnerMin[int(s)], kSpinnerMax[int(s)]);
    if (m_spinner[int(s)] == value)
        return;
    m_spinner[int(s)] = value;
    // The spinner's change writes its count, unless the box already reads so.
    const Box box = s == Spinner::Artikel ? Box::AnzahlArtikel
                    : s == Spinner::Fotos ? Box::AnzahlFotos
                                          : Box::AnzahlVerkaufte;
    const int count = kSpinnerBase[int(s)] - value;
    // Numbers are compared, not texts, so a box that already reads as this count keeps its
    // spelling.
    if (funCLng(text(box)) != count)
        setText(box, QString::number(count));
}

void CalculatorForm::setSpinner(Spinner s, int value)
{
    moveSpinner(s, value);
}

// The option is ticked only if both prices are at least 1 as whole numbers. setOption recalculates
// only when the tick changes, so runRule calls subKosten itself afterwards.
void CalculatorForm::option14Rule()
{
    const bool off = funCLng(text(Box::Startpreis)) < 1 || funCLng(text(Box::SofortKaufenPreis)) < 1;
    setOption(kBuyItNow, off ? 0 : 1);
}

void CalculatorForm::clickArticleKind(int kind)
{
    if (kind < NormalArticle || kind > Motorcycle)
        return;
    m_articleKind = kind;
    subKosten();
}

// -1 means no kind; subKosten then reckons with NormalArticle. Nothing is recalculated here.
void CalculatorForm::deselectArticleKind(int kind)
{
    if (m_articleKind == kind)
        m_articleKind = -1;
}

void CalculatorForm::setOption(int i, int value)
{
    if (i < 1 || i >= kOptionCount || m_options[i] == value)
        return;
    m_options[i] = value;
    subKosten();
    if (i == kTwoCategories)
        subPreise();
}

void CalculatorForm::setNetto(int value)
{
    if (m_netto == value)
        return;
    m_netto = value;
    subPreise();
    subKosten();
}

void CalculatorForm::setVersKaeufer(int value)
{
    if (m_versKaeufer == value)
        return;
    m_versKaeufer = value;
    subSetErloes();
}

void CalculatorForm::clickVersandKaeufer(int i)
{
    m_versandKaeufer = i == 0 ? 0 : 1;
    subSetErloes();
}

void CalculatorForm::setManuell(int value)
{
    if (m_postage.chkManuell == value)
        return;
    m_postage.chkManuell = value;
    subVersand(value == 1);
}

void CalculatorForm::clickKind(int kind)
{
    m_postage.clickKind(kind);
    subSetErloes();
}

void CalculatorForm::clickBriefOption(int option)
{
    m_postage.clickBriefOption(option);
    subSetErloes();
}

void CalculatorForm::clickPaeckchenOption(int option)
{
    m_postage.clickPaeckchenOption(option);
    subSetErloes();
}

void CalculatorForm::clickPaketOption(int option)
{
    m_postage.clickPaketOption(option);
    subSetErloes();
}

void CalculatorForm::setExtra(int index, bool ticked)
{
    if (index < 0 || index >= kExtraCount || m_postage.extras[index].ticked == ticked)
        return;
    m_postage.clickExtra(index, ticked);
    subSetErloes();
}

ProductCheck CalculatorForm::productCheck()
{
    const ProductCheck result =
        m_postage.productCheck(funCLng(text(Box::Gewicht)), funCLng(text(Box::Laenge)),
                               funCLng(text(Box::Breite)), funCLng(text(Box::Hoehe)));
    if (result.found)
        subSetErloes();
    return result;
}

// Only stores the four choices; neither postage nor statement is recalculated here.
void CalculatorForm::storeShipping(int kind, int brief, int paeckchen, int paket)
{
    m_postage.loptVersandart = kind;
    m_postage.loptBriefOption = brief;
    m_postage.loptPaeckchenOption = paeckchen;
    m_postage.loptPaketOption = paket;
}

void CalculatorForm::clear()
{
    setText(Box::Startpreis, QString());
    setText(Box::SofortKaufenPreis, QString());
    setText(Box::AnzahlArtikel, QStringLiteral("1"));
    clickArticleKind(NormalArticle);
    setText(Box::AnzahlFotos, QStringLiteral("1"));
    for (int i = 1; i < kOptionCount; ++i)
        setOption(i, 0);
    subPreise();
    subKosten();
    for (Box b : {Box::Laenge, Box::Breite, Box::Hoehe, Box::Gewicht})
        setText(b, QString());
    setManuell(0);
    setText(Box::Manuell, QString());
    // The ticks are cleared directly, without recalculating; the subVersand call below does that
    // once for all of them.
    for (int i = 0; i < kExtraCount; ++i)
        m_postage.extras[i].ticked = false;
    m_postage.loptVersandart = NoKind;
    subVersand(false);
    // Emptying the buy-it-now price empties this box only if that price changed; a selling price
    // typed by hand is cleared here.
    setText(Box::Verkaufspreis, QString());
    setText(Box::AnzahlVerkaufte, QStringLiteral("1"));
    setVersKaeufer(1);
    setText(Box::VersKaeufer, QString());
    // Must follow the emptied amount, because a change to that box selects the flat rate through
    // its rule.
    clickVersandKaeufer(0);
    subSetErloes();
}

void CalculatorForm::subKosten()
{
    m_fees.dAngebotsgebuehr = 0;
    m_fees.dZusatzoptionen = 0;
    qint32 articles = funCLng(text(Box::AnzahlArtikel));
    if (articles > kMaxArticles) {
        // setText runs this method again from within; the outer run then goes on with the cut
        // count and comes to the same fees.
        setText(Box::AnzahlArtikel, QString::number(kMaxArticles));
        articles = kMaxArticles;
    }
    qint32 photos = funCLng(text(Box::AnzahlFotos));
    if (photos > kMaxPhotos) {
        setText(Box::AnzahlFotos, QString::number(kMaxPhotos));
        photos = kMaxPhotos;
    }
    FeeInputs in;
    in.startPrice = funCDbl(text(Box::Startpreis));
    in.buyItNowPrice = funCDbl(text(Box::SofortKaufenPreis));
    in.articles = articles;
    in.kind = m_articleKind < 0 ? NormalArticle : m_articleKind;
    in.photos = photos;
    in.options = m_options;
    in.net = m_netto != 0;
    in.sellingPrice = funCDbl(text(Box::Verkaufspreis));
    in.sold = funCLng(text(Box::AnzahlVerkaufte));
    m_fees = computeFees(in);
    subSetErloes();
}

void CalculatorForm::subPreise()
{
    m_prices = optionPriceTexts(m_netto != 0, optionTicked(m_options, kTwoCategories));
}

// Uses the fees and the postage as last stored, so they must be calculated before this runs.
void CalculatorForm::subSetErloes()
{
    RevenueInputs in;
    in.fees = m_fees;
    in.dVersand = m_postage.dVersand;
    in.sold = funCLng(text(Box::AnzahlVerkaufte));
    in.buyerPaysValue = m_versKaeufer;
    in.flatRate = m_versandKaeufer == 1;
    in.flatAmount = funCDbl(text(Box::VersKaeufer));
    in.net = m_netto != 0;
    // The qualified name reaches the free function, which the member of the same name would
    // otherwise hide.
    m_statement = presido::subSetErloes(in);
}

void CalculatorForm::subVersand(bool manual)
{
    m_postage.txtManuell = text(Box::Manuell);
    m_postage.subVersand(manual);
    subSetErloes();
}

// Any index other than 0 and 1 gives the final value caption.
QString CalculatorForm::frameCaption(int i) const
{
    switch (i) {
    case 0: return m_fees.feeFrameCaption;
    case 1: return m_postage.frameCaption;
    default: return m_fees.finalValueCaption;
    }
}

} // namespace velmora::presido
