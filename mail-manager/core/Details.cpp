/*
 * Computes the total, age and item address of a sale and opens web addresses. The computations
 * take the display texts and return none for input they cannot use, so a caller must test the
 * result. OpenLink depends on callbacks kept in one shared LinkWays, which setLinkWays has to fill
 * beforehand.
 */
#include "mail-manager/core/Details.h"

#include "mail-manager/core/Settings.h"

#include "common/basic/Conversions.h"
#include "common/errors/ErrorReporter.h"

#include <QLocale>

#include <cmath>

namespace velmora::postelo {

namespace {

LinkWays& ways()
{
    // Created on first use, with all three callbacks empty until setLinkWays replaces them.
    static LinkWays w;
    return w;
}

double valueBehindBlank(const QString& text)
{
    // "EUR 12,50" is read from "12,50" on; a text without a blank is read whole.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return funCDbl(blank < 0 ? text : text.mid(blank + 1));
}

} // namespace

std::optional<QString> berechneVersand(const QString& preis, const QString& menge,
                                       const QString& versand)
{
    VELMORA_PROC("frmMain", "Public Sub berechneVersand()");
    const std::optional<double> qty = basic::toNumber(menge);
    if (!qty)
        return std::nullopt;
    qint32 count = 0;
    try {
        // The quantity becomes a whole number before it is multiplied; one that CLng rejects ends
        // as none instead of an exception.
        count = basic::CLng(*qty);
    } catch (const basic::ConversionError&) {
        return std::nullopt;
    }
    const double total = count * valueBehindBlank(preis) + valueBehindBlank(versand);
    if (!std::isfinite(total))
        return std::nullopt;
    const QLocale german(QLocale::German, QLocale::Germany);
    // A total of 0.5 is first "0,50" and leaves as ",50"; -0.5 leaves as "-,50".
    QString text = german.toString(total, 'f', 2);
    // "#,###.00" writes no leading zero.
    if (text.startsWith(QLatin1String("0,")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0,")))
        text.remove(1, 1);
    return text;
}

std::optional<qint64> daysSinceEnd(const QString& endeDatum, const QDate& today)
{
    const QDateTime end = basic::dateFromText(endeDatum.trimmed());
    if (!end.isValid())
        return std::nullopt;
    // Negative while the end date still lies ahead.
    return end.date().daysTo(today);
}

QString itemAddress(const QString& auktionsNr)
{
    QString nr = auktionsNr.trimmed();
    nr.remove(QLatin1Char(')'));
    QString link = settings().sLinkArtikel;
    link.replace(QStringLiteral("[#Artikel#]"), nr);
    return link;
}

void setLinkWays(LinkWays w)
{
    ways() = std::move(w);
}

void OpenLink(const QString& WebSiteStr, bool OpenNew)
{
    VELMORA_PROC("modFunktions", "Public Sub OpenLink(WebSiteStr As String, Optional OpenNew As Boolean = True)");
    Q_UNUSED(OpenNew); // the desktop picks the handler either way
    const LinkWays& w = ways();
    if (settings().Surfano && w.launcher && w.launcher(QStringLiteral("QLQS:") + WebSiteStr))
        return;
    // An empty std::function throws when called, so each callback is tested first.
    if (!w.desktop || !w.desktop(WebSiteStr)) {
        if (w.warn)
            w.warn(QStringLiteral("Error"), QStringLiteral("Webseite konnte nicht geladen werden!"));
    }
}

} // namespace velmora::postelo
