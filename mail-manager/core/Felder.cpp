#include "mail-manager/core/Felder.h"

#include "mail-manager/core/PosteloDb.h"
#include "mail-manager/core/Settings.h"

#include "common/errors/ErrorReporter.h"
#include "common/settingsfile/modIni.h"

namespace velmora::postelo {

namespace {

void readError(const QString& line)
{
    prompter().message(Prompter::Icon::None, programName(),
                       QStringLiteral("Fehler beim Lesen von: ") + line);
}

// The two pieces of `text` around the first `sep`; false when there is no second piece.
bool pieces(const QString& text, QChar sep, QString& first, QString& second)
{
    const QStringList parts = text.split(sep);
    first = parts.value(0);
    if (parts.size() < 2)
        return false;
    second = parts.at(1);
    return true;
}

void storeMarkers(const QString& line, std::array<QString, 4>& target, int offset)
{
    QString key, value, start, end;
    const bool ok = pieces(line, QLatin1Char('='), key, value) &&
                    pieces(value, QLatin1Char('/'), start, end);
    if (!ok) {
        readError(line);
        return;
    }
    target[offset] = start;
    target[offset + 1] = end;
}

tFeld ruleOf(const QString& line)
{
    tFeld f;
    QString keySide, valueSide;
    bool ok = pieces(line, QLatin1Char('='), keySide, valueSide);
    ok = pieces(keySide, QLatin1Char('/'), f.sKey, f.sEnde) && ok;
    if (!valueSide.isNull())
        ok = pieces(valueSide, QLatin1Char('/'), f.sTabelle, f.sFeld) && ok;
    if (!ok)
        readError(line);
    return f;
}

void loadSection(const char* section, std::optional<QList<tFeld>>& table, bool markers)
{
    static const settingsfile::modIni ini;
    const std::optional<QStringList> lines =
        ini.funIni_GetAllKeys(settings().sFelderIni, QString::fromUtf8(section), false);
    if (!lines)
        return;
    QList<tFeld> rules;
    FieldDefinitions& d = felder();
    for (const QString& L : *lines) {
        if (markers) {
            if (L.startsWith(QStringLiteral("#Verkäuferdaten1#"))) {
                storeMarkers(L, d.sVerkaeuferdaten, 0);
                continue;
            }
            if (L.startsWith(QStringLiteral("#Verkäuferdaten2#"))) {
                storeMarkers(L, d.sVerkaeuferdaten, 2);
                continue;
            }
            if (L.startsWith(QStringLiteral("#Käuferdaten1#"))) {
                storeMarkers(L, d.sKaeuferdaten, 0);
                continue;
            }
            if (L.startsWith(QStringLiteral("#Käuferdaten2#"))) {
                storeMarkers(L, d.sKaeuferdaten, 2);
                continue;
            }
        }
        if (L.startsWith(QStringLiteral("#Betreff#")))
            continue;
        rules << ruleOf(L);
    }
    // A section without a rule line keeps the table it had.
    if (!rules.isEmpty())
        table = rules;
}

bool isBlankish(QChar c)
{
    return c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
           c == QLatin1Char(' ');
}

} // namespace

FieldDefinitions& felder()
{
    static FieldDefinitions d;
    return d;
}

void subGetFelder()
{
    VELMORA_PROC("modGlobal", "Public Sub subGetFelder()");
    FieldDefinitions& d = felder();
    loadSection("Sofortkauf", d.FelderSofortkauf, true);
    loadSection("Kauf", d.FelderKauf, false);
    loadSection("Verkauf", d.FelderVerkauf, false);
}

QString funGetData(const QString& sText, const QString& sKey, const QString& sEnde)
{
    VELMORA_PROC("modGlobal", "Public Function funGetData(sText As String, sKey As String, Optional sEnde As String) As String");
    const QString end = sEnde.isEmpty() ? QStringLiteral("\r\n") : sEnde;
    const qsizetype at = sText.indexOf(sKey, 0, Qt::CaseSensitive);
    if (at < 0)
        return QString();
    QStringView rest = QStringView(sText).mid(at + sKey.size());
    const qsizetype stop = rest.indexOf(end, 0, Qt::CaseSensitive);
    if (stop >= 0)
        rest = rest.left(stop);
    return funTrim(rest.toString());
}

QString funTrim(const QString& sText)
{
    qsizetype from = 0;
    qsizetype to = sText.size();
    while (from < to && isBlankish(sText.at(from)))
        ++from;
    while (to > from && isBlankish(sText.at(to - 1)))
        --to;
    QString out = sText.mid(from, to - from);
    for (const char* empty : {"\r\n\r\n", "\r\r", "\n\n"}) {
        const qsizetype at = out.indexOf(QLatin1String(empty));
        if (at >= 0) {
            out.truncate(at);
            break;
        }
    }
    static const QString notGiven = QStringLiteral("[nicht angegeben]");
    if (out.startsWith(notGiven))
        return notGiven;
    return out;
}

} // namespace velmora::postelo
