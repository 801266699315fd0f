#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

// The computations behind the main window's sale details and commands.
namespace velmora::postelo {

// Quantity x price + shipping in the form "#,###.00" (German: "1.234,50",
// ",50"); price and shipping count from behind their first blank. None when
// the quantity is no number or the total overflows.
std::optional<QString> berechneVersand(const QString& preis, const QString& menge,
                                       const QString& versand);

// Calendar days from the end date to `today` (times ignored); none when the
// text is no date.
std::optional<qint64> daysSinceEnd(const QString& endeDatum, const QDate& today);

// The item page of an item number: blanks around and every ")" removed.
QString itemAddress(const QString& auktionsNr);

// Opens an address: through the launcher's browser when [Main] Surfano is on
// and the launcher answers, else in the desktop's handler. The window layer
// installs the two ways; tests record them.
struct LinkWays
{
    std::function<bool(const QString& command)> launcher; // false: no link to the launcher
    std::function<bool(const QString& address)> desktop;  // false: nothing could open it
    std::function<void(const QString& title, const QString& text)> warn;
};
void setLinkWays(LinkWays ways);
void OpenLink(const QString& WebSiteStr, bool OpenNew = true);

} // namespace velmora::postelo
