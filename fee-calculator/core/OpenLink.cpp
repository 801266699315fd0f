/*
 * Completes an address with a default scheme where none is given and passes it on to be opened.
 */
#include "fee-calculator/core/OpenLink.h"

#include "common/links/OpenExternalLink.h"

#include <QRegularExpression>

namespace velmora::presido {

QString linkAddress(const QString& address)
{
    // Compiled once and reused. A host with a port but no "://" does not match, so it still gets
    // the prefix.
    static const QRegularExpression scheme(QStringLiteral("^(mailto:|[A-Za-z][A-Za-z0-9+.-]*://)"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (scheme.match(address).hasMatch())
        return address;
    return QStringLiteral("http://") + address;
}

void OpenLink(QString& address)
{
    address = linkAddress(address);
    links::openExternalLink(address);
}

} // namespace velmora::presido
