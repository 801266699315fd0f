#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace velmora::data {

// The two site values the category import knows.
inline const QString kPlattformDe = QStringLiteral("ebay.de");
inline const QString kPlattformAt = QStringLiteral("ebay.at");

// <program>/bin/fgt<platform without dots>.dat for the two known sites, else empty.
QString categoryFilePath(const QString& plattform);

// The name column of TabKategorien for a site: "bezeichnung" for the German
// site, else the site value with every "." removed.
QString categoryNameColumn(const QString& plattform);

// The lines of a category file: UTF-8 when the bytes are valid UTF-8, else
// Windows-1252; line breaks CRLF, CR or LF; a final line break ends the last line
// and does not start an empty one.
QStringList splitCategoryLines(const QByteArray& bytes);

// An error with a number and a description, as the import's message shows it.
struct ImportError
{
    int number = 0;
    QString description;
};

// One line's fields: number, site name, main-category flag.
struct CategoryLine
{
    qint32 kategorie = 0;
    QString name;
    qint32 haupt = 0;
};

// Checks and converts the fields of one line split at "-#-" (fields behind the
// third are ignored). Fewer than three fields or a field that is no whole
// number is an error.
std::optional<CategoryLine> parseCategoryFields(const QStringList& temp, ImportError* error);

} // namespace velmora::data
