#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

// Where each datum stands in the marketplace's notification mails: rules read
// from the definition file, and the cutting of one datum out of a text.
namespace velmora::postelo {

struct tFeld
{
    QString sKey;     // start marker
    QString sEnde;    // end marker; empty: the end of the line
    QString sTabelle; // "Kunden", "Lieferanten", "Auktionen" or "xxx"
    QString sFeld;
};

struct FieldDefinitions
{
    // None until a section with a rule line was read.
    std::optional<QList<tFeld>> FelderSofortkauf;
    std::optional<QList<tFeld>> FelderKauf;
    std::optional<QList<tFeld>> FelderVerkauf;
    // Start and end marker of the first alternative, then of the second.
    std::array<QString, 4> sVerkaeuferdaten;
    std::array<QString, 4> sKaeuferdaten;
};

FieldDefinitions& felder();

// Loads the sections Sofortkauf, Kauf and Verkauf of settings().sFelderIni. A
// line that cannot be taken apart shows "Fehler beim Lesen von: " and the
// line, and still takes its place.
void subGetFelder();

// The datum behind the first sKey up to the first sEnde (CR LF when empty),
// cleaned by funTrim; "" when sKey does not occur.
QString funGetData(const QString& sText, const QString& sKey, const QString& sEnde = QString());
// The first place of `part` in `text` at or behind `from` (0 or more;
// case-sensitive), -1 when there is none; an empty part is found at `from`.
// QString::indexOf's answer, without its set-up per call.
qsizetype findText(QStringView text, QStringView part, qsizetype from = 0);
// Trims blanks, tabs and line breaks, cuts at the first empty line, and turns a
// datum beginning "[nicht angegeben]" into exactly that.
QString funTrim(const QString& sText);

} // namespace velmora::postelo
