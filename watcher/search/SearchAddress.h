#pragma once

#include <QString>
#include <QStringList>

// Marketplace search addresses and the saved-search line of the search dialog.
namespace velmora::watcher {

// Umlauts, sharp s and "&" in the escape form of the search addresses ("Q"
// and two upper-case hex digits); `text` is replaced by the result as well.
QString convertUmlaute(QString& text);

enum class SearchMode { AlleWoerter = 0, IrgendeinWort = 1, ExakterSatz = 2 };

// What the search dialog holds.
struct SearchForm
{
    QString text; // search text as typed
    int mode = 0; // SearchMode
    QString categoryName = QStringLiteral("Alle Kategorien");
    QString categoryNumber; // empty for all categories
    QString pricelo;
    QString pricehi;
    bool artikelBez = false;
    bool neu = false;
    bool sofort = false;
    bool nurAuktion = false;
    bool payPal = false;
    QString minus; // excluded words
    bool beendet = false;
};

// The words of a text: encoded, outer blanks removed, cut at every single
// blank (two blanks give an empty word). Line breaks count as blanks.
QStringList searchWords(const QString& text);

// The search address behind the template of running or completed items.
QString searchAddress(const SearchForm& form, const QString& sURLSuche,
                      const QString& sURLSucheBeendet, const QString& sPlattform);

// The saved-search line: twelve fields joined by "|".
QString optionLine(const SearchForm& form);

// False when a typed field holds "|" or a line break, which would shift the
// fields of the saved line or start a line of its own (the excluded words'
// line breaks become blanks and are no hindrance).
bool fitsOptionLine(const SearchForm& form);

} // namespace velmora::watcher
