/*
 * Turns a site value and the raw bytes of a category file into checked records for the import. The
 * path and column helpers depend on the site value, splitCategoryLines cuts the bytes into lines,
 * and parseCategoryFields converts one line that was already split into fields. Bad fields come
 * back as an empty optional with an ImportError.
 */
#include "common/data/CategoryFile.h"

#include "common/support/modHTML2Text.h"
#include "platform/appdir/AppDir.h"

namespace velmora::data {

QString categoryFilePath(const QString& plattform)
{
    if (plattform != kPlattformDe && plattform != kPlattformAt)
        return {};
    QString stem = plattform;
    // "ebay.de" becomes "ebayde", so the file looked up is "fgtebayde.dat".
    stem.remove(QLatin1Char('.'));
    const QString name = QStringLiteral("fgt") + stem + QStringLiteral(".dat");
    return appdir::findFile(appdir::binDir(), name);
}

QString categoryNameColumn(const QString& plattform)
{
    if (plattform == kPlattformDe)
        return QStringLiteral("bezeichnung");
    QString column = plattform;
    column.remove(QLatin1Char('.'));
    return column;
}

QStringList splitCategoryLines(const QByteArray& bytes)
{
    QString text = support::fromUtf8OrAnsi(bytes);
    // CRLF has to be folded first: replacing single CRs before it would turn each CRLF into two
    // breaks and add an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // "a\nb\n" splits into "a", "b" and ""; just that last piece goes, so empty bytes give no line
    // and blank lines inside the file stay.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

namespace {

std::optional<qint32> wholeNumber(const QString& field)
{
    bool ok = false;
    // Blanks around the number are accepted; empty text or a value outside 32 bits clears ok.
    const qint32 value = field.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<CategoryLine> parseCategoryFields(const QStringList& temp, ImportError* error)
{
    auto fail = [error](int number, const QString& text) {
        if (error)
            *error = {number, text};
        return std::nullopt;
    };
    if (temp.size() < 3)
        return fail(9, QStringLiteral("Index außerhalb des gültigen Bereichs"));
    const auto kategorie = wholeNumber(temp.at(0));
    if (!kategorie)
        return fail(13,
                    QStringLiteral("Typen unverträglich: Kategorienummer \"%1\"").arg(temp.at(0)));
    const auto haupt = wholeNumber(temp.at(2));
    if (!haupt)
        return fail(13,
                    QStringLiteral("Typen unverträglich: Hauptkategorie \"%1\"").arg(temp.at(2)));
    return CategoryLine{*kategorie, temp.at(1), *haupt};
}

} // namespace velmora::data
