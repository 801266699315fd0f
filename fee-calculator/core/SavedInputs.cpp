/*
 * Saves the calculator's inputs as entries of one ini section and loads them back into the form.
 * Both directions use the object from savedInputsIni and the same key names and zero padding, so a
 * key changed on one side has to change on the other. Saving attempts each entry and returns one
 * combined result. Loading replaces failed reads with defaults, then passes the values through the
 * form's setters in an order that matters, because setting one input can change another.
 */
#include "fee-calculator/core/SavedInputs.h"

#include "fee-calculator/core/CalculatorForm.h"
#include "fee-calculator/core/Numbers.h"

#include "common/settingsfile/modIni.h"

#include <exception>

namespace velmora::presido {

namespace {

const QString kSection = QStringLiteral("Save");

// Pads the number with zeros to the given width: "Optionen", 1, 2 gives Optionen01 and
// "ArtikelArt", 0, 1 gives ArtikelArt0. The width is part of the key, so another width would no
// longer find stored entries.
QString numbered(const char* stem, int n, int width)
{
    return QString::fromLatin1(stem) + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

// A stored value that cannot be taken apart (edited by hand) reads as the
// default instead of ending the program.
QString readText(const QString& file, const QString& key)
{
    try {
        return savedInputsIni().funIni_GetString(file, kSection, key, QString());
    } catch (const std::exception&) {
        return QString();
    }
}

qint32 readNumber(const QString& file, const QString& key)
{
    try {
        return savedInputsIni().funIni_GetLong(file, kSection, key, 0);
    } catch (const std::exception&) {
        return 0;
    }
}

// A check box takes 0, 1 or 2; any other stored number loads as unticked.
int boxValue(qint32 n)
{
    return n >= 0 && n <= 2 ? int(n) : 0;
}

} // namespace

const settingsfile::modIni& savedInputsIni()
{
    static const settingsfile::modIni ini([] {
        settingsfile::IniOptions o;
        o.readers.toDouble = [](const QString& t) { return funCDbl(t); };
        o.readers.toLong = [](const QString& t) { return funCLng(t); };
        o.errors = settingsfile::OnError::Pass;
        return o;
    }());
    return ini;
}

bool saveInputs(const CalculatorForm& form, const QString& file)
{
    const settingsfile::modIni& ini = savedInputsIni();
    bool ok = true;
    auto text = [&](const QString& key, Box box) {
        // The write stands left of && so that it still runs after an earlier one failed; swapped,
        // the first failure would skip the rest.
        ok = ini.funIni_SetString(file, kSection, key, form.text(box)) && ok;
    };
    auto number = [&](const QString& key, qint32 value) {
        ok = ini.funIni_SetLong(file, kSection, key, value) && ok;
    };
    text(QStringLiteral("Start"), Box::Startpreis);
    text(QStringLiteral("SofortKaufen"), Box::SofortKaufenPreis);
    text(QStringLiteral("AnzahlArtikel"), Box::AnzahlArtikel);
    for (int i = 0; i < 3; ++i)
        number(numbered("ArtikelArt", i, 1), form.articleKind() == i ? 1 : 0);
    number(QStringLiteral("Netto"), form.netto());
    text(QStringLiteral("AnzahlFotos"), Box::AnzahlFotos);
    // Starts at 1 because index 0 is the photo row, whose count is stored as AnzahlFotos.
    for (int i = 1; i < kOptionCount; ++i)
        number(numbered("Optionen", i, 2), form.option(i));
    text(QStringLiteral("Laenge"), Box::Laenge);
    text(QStringLiteral("Breite"), Box::Breite);
    text(QStringLiteral("Hoehe"), Box::Hoehe);
    text(QStringLiteral("Gewicht"), Box::Gewicht);
    const Postage& p = form.postage();
    number(QStringLiteral("Manuell"), p.chkManuell);
    text(QStringLiteral("Versandkosten"), Box::Manuell);
    number(QStringLiteral("VersandArt"), p.loptVersandart);
    number(QStringLiteral("VersandBrief"), p.loptBriefOption);
    number(QStringLiteral("VersandPaekchen"), p.loptPaeckchenOption);
    number(QStringLiteral("VersandPaket"), p.loptPaketOption);
    for (int i = 0; i < kExtraCount; ++i)
        number(numbered("Versandoptionen", i, 2), p.extras[i].ticked ? 1 : 0);
    text(QStringLiteral("Verkaufspreis"), Box::Verkaufspreis);
    text(QStringLiteral("AnzahlVerkauft"), Box::AnzahlVerkaufte);
    number(QStringLiteral("VersandKaeufer"), form.versKaeufer());
    // The stored flag runs opposite to the index: choice 0 is saved as 1 and the flat rate, choice
    // 1, as 0. loadInputs turns it back, so a missing entry clicks the flat rate.
    number(QStringLiteral("Versandeffektiv"), form.versandKaeufer() == 0 ? 1 : 0);
    text(QStringLiteral("VersandkostenPauschal"), Box::VersKaeufer);
    return ok;
}

void loadInputs(CalculatorForm& form, const QString& file)
{
    auto text = [&](const QString& key, Box box) { form.setText(box, readText(file, key)); };
    auto number = [&](const QString& key) { return readNumber(file, key); };

    text(QStringLiteral("Start"), Box::Startpreis);
    text(QStringLiteral("SofortKaufen"), Box::SofortKaufenPreis);
    text(QStringLiteral("AnzahlArtikel"), Box::AnzahlArtikel);
    for (int i = 0; i < 3; ++i) {
        // Deselecting matters when the form already holds a kind that the entries do not name.
        if (number(numbered("ArtikelArt", i, 1)) == 1)
            form.clickArticleKind(i);
        else
            form.deselectArticleKind(i);
    }
    if (form.articleKind() < 0)
        form.clickArticleKind(NormalArticle);
    form.setNetto(boxValue(number(QStringLiteral("Netto"))));
    text(QStringLiteral("AnzahlFotos"), Box::AnzahlFotos);
    // Comes after the prices, since setting them can tick or untick the buy-it-now option; the
    // stored tick has to be applied later to win.
    for (int i = 1; i < kOptionCount; ++i)
        form.setOption(i, boxValue(number(numbered("Optionen", i, 2))));
    text(QStringLiteral("Laenge"), Box::Laenge);
    text(QStringLiteral("Breite"), Box::Breite);
    text(QStringLiteral("Hoehe"), Box::Hoehe);
    text(QStringLiteral("Gewicht"), Box::Gewicht);
    form.setManuell(boxValue(number(QStringLiteral("Manuell"))));
    text(QStringLiteral("Versandkosten"), Box::Manuell);
    const qint32 kind = number(QStringLiteral("VersandArt"));
    const qint32 brief = number(QStringLiteral("VersandBrief"));
    const qint32 paeckchen = number(QStringLiteral("VersandPaekchen"));
    const qint32 paket = number(QStringLiteral("VersandPaket"));
    // The four arguments share one type, so the compiler would not catch a swapped pair. A missing
    // entry arrives as 0, not as the -1 that stands for no choice.
    form.storeShipping(kind, brief, paeckchen, paket);
    for (int i = 0; i < kExtraCount; ++i)
        form.setExtra(i, number(numbered("Versandoptionen", i, 2)) == 1);
    // Must follow SofortKaufen, because setting the buy-it-now price can copy it into the selling
    // price and would overwrite the stored one.
    text(QStringLiteral("Verkaufspreis"), Box::Verkaufspreis);
    text(QStringLiteral("AnzahlVerkauft"), Box::AnzahlVerkaufte);
    form.setVersKaeufer(boxValue(number(QStringLiteral("VersandKaeufer"))));
    form.clickVersandKaeufer(number(QStringLiteral("Versandeffektiv")) == 1 ? 0 : 1);
    text(QStringLiteral("VersandkostenPauschal"), Box::VersKaeufer);
    form.subVersand(false);
}

} // namespace velmora::presido
