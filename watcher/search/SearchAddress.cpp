/*
 * Builds the marketplace search address from the dialog's form and packs the same form into one
 * line for saving. For the address, both word fields are first encoded and cut into words, which
 * are then used twice: joined by "-" behind the template, and again in the title parameter, where
 * the search mode decides how they are combined. The saved line takes the fields as typed, without
 * that encoding.
 */
#include "watcher/search/SearchAddress.h"

#include "common/basic/Trim.h"

namespace velmora::watcher {

namespace {

const QString kGermanSite = QStringLiteral("ebay.de");
const QString kAustrianSite = QStringLiteral("ebay.at");

// Callers pass the length of the separator their loop appended last, such as 1 for "-" or 3 for
// "Q20".
void dropLast(QString& a, qsizetype n)
{
    a.chop(qMin(n, a.size()));
}

// The line breaks a box of several lines can hold, as blanks.
QString oneLine(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

QString state(bool checked)
{
    return checked ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

QString convertUmlaute(QString& text)
{
    // No code contains a character that another entry replaces, so the order of the entries does
    // not matter: "Tür & Uhr" becomes "TQFCr Q26 Uhr".
    static const std::pair<QChar, const char*> table[] = {
        {QChar(0xF6), "QF6"}, {QChar(0xD6), "QD6"}, {QChar(0xE4), "QE4"}, {QChar(0xC4), "QC4"},
        {QChar(0xFC), "QFC"}, {QChar(0xDC), "QDC"}, {QChar(0xDF), "QDF"}, {QChar('&'), "Q26"}};
    for (const auto& [c, code] : table)
        text.replace(c, QLatin1String(code));
    return text;
}

QStringList searchWords(const QString& text)
{
    // Line breaks turn into blanks before the trim, so breaks at either end of the text are
    // removed too.
    QString t = oneLine(text);
    convertUmlaute(t);
    // Without the empty check below, split() would return one empty word for an empty text instead
    // of none.
    t = basic::Trim(t);
    if (t.isEmpty())
        return {};
    return t.split(QLatin1Char(' '));
}

QString searchAddress(const SearchForm& f, const QString& sURLSuche,
                      const QString& sURLSucheBeendet, const QString& sPlattform)
{
    const QStringList W = searchWords(f.text);
    const QStringList X = searchWords(f.minus);
    QString a = f.beendet ? sURLSucheBeendet : sURLSuche;
    for (const QString& w : W)
        a += w + QLatin1Char('-');
    for (const QString& x : X)
        a += x + QLatin1Char('-');
    if (!f.text.isEmpty())
        dropLast(a, 1);
    // From here on each parameter is its name, "Z", its value and a closing "QQ"; the blocks below
    // rely on the one before them having closed itself.
    a += QLatin1String("_W0QQfromZR6QQ");
    if (f.neu)
        a += QLatin1String("ga3802Z10425QQ");
    if (sPlattform == kGermanSite)
        a += QLatin1String("salocatedincountryZ77QQ");
    else if (sPlattform == kAustrianSite)
        a += QLatin1String("salocatedincountryZ16QQ");
    if (!f.categoryNumber.isEmpty())
        a += QLatin1String("sacategoryZ") + f.categoryNumber + QLatin1String("QQ");
    if (f.payPal)
        a += QLatin1String("sapaypalZ1QQ");
    if (!f.pricehi.isEmpty())
        a += QLatin1String("sapricehiZ") + f.pricehi + QLatin1String("QQ");
    if (!f.pricelo.isEmpty())
        a += QLatin1String("sapriceloZ") + f.pricelo + QLatin1String("QQ");
    if (f.sofort)
        a += QLatin1String("sasaleclassZ2QQ");
    if (f.nurAuktion)
        a += QLatin1String("sasaleclassZ1QQ");

    a += QLatin1String("satitleZ");
    switch (SearchMode(f.mode)) {
    // Words "alte" and "uhr" with "gold" excluded give "alteQ20uhrQ20Q2dgold": every word brings
    // its own trailing blank (Q20), and the last one is cut off.
    case SearchMode::AlleWoerter:
        for (const QString& w : W)
            a += w + QLatin1String("Q20");
        for (const QString& x : X)
            a += QLatin1String("Q2d") + x + QLatin1String("Q20");
        dropLast(a, 3);
        a += QLatin1String("QQ");
        break;
    // The alternatives stand in parentheses (Q28, Q29) and the excluded words follow outside them:
    // "Q28alteQ20uhrQ29Q20Q2dgold". The check for words keeps an empty pair of parentheses out of
    // the address.
    case SearchMode::IrgendeinWort:
        if (!W.isEmpty()) {
            a += QLatin1String("Q28");
            for (const QString& w : W)
                a += w + QLatin1String("Q20");
            dropLast(a, 3);
            a += QLatin1String("Q29");
            if (!X.isEmpty()) {
                for (const QString& x : X)
                    a += QLatin1String("Q20Q2d") + x + QLatin1String("Q20");
                dropLast(a, 3);
            }
        }
        a += QLatin1String("QQ");
        break;
    case SearchMode::ExakterSatz:
        if (!W.isEmpty()) {
            a += QLatin1String("Q22");
            for (const QString& w : W)
                a += w + QLatin1Char(' ');
            dropLast(a, 1);
            a += QLatin1String("Q22");
            // The excluded words come after the closing quote (Q22), so they are not part of the
            // phrase; each starts with its own separator, which leaves nothing to cut at the end.
            for (const QString& x : X)
                a += QLatin1String("Q20Q2d") + x;
        }
        a += QLatin1String("QQ");
        break;
    }
    a += QLatin1String("sorecordsperpageZ1000QQ");
    // The last parameter carries no closing "QQ": either the text search option is written without
    // one, or the one just added is cut off again.
    if (f.artikelBez)
        a += QLatin1String("sotextsearchedZ2");
    else
        dropLast(a, 2);
    return a;
}

QString optionLine(const SearchForm& f)
{
    // The position gives each field its meaning, so reordering or inserting one would misread
    // lines already saved. An untouched form gives "|0|Alle Kategorien|||0|0|0|0|0||0". The
    // category is kept by name only, without its number.
    return QStringList{f.text,
                       QString::number(f.mode),
                       f.categoryName,
                       f.pricelo,
                       f.pricehi,
                       state(f.artikelBez),
                       state(f.neu),
                       state(f.sofort),
                       state(f.nurAuktion),
                       state(f.payPal),
                       oneLine(f.minus),
                       state(f.beendet)}
        .join(QLatin1Char('|'));
}

// optionLine() joins the fields without checking them, so ask this of the same form before
// building the line.
bool fitsOptionLine(const SearchForm& f)
{
    const auto clean = [](const QString& t) {
        return !t.contains(QLatin1Char('|')) && !t.contains(QLatin1Char('\r')) &&
               !t.contains(QLatin1Char('\n'));
    };
    return clean(f.text) && clean(f.pricelo) && clean(f.pricehi) &&
           !f.minus.contains(QLatin1Char('|'));
}

} // namespace velmora::watcher
