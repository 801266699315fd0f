/*
 * Builds the item and seller address templates on the German site and moves them to another site
 * on request. Both share one redirect prefix, and the [#...#] marks stay in place for the caller
 * to fill.
 */
#include "common/suite/AddressTemplates.h"

namespace velmora::suite {

namespace {

const QString kRedirectPrefix =
    QStringLiteral("http://werbung.velmora.example/klick?partner=2005&loc=");

} // namespace

QString germanSiteDomain()
{
    return QStringLiteral("ebay.de");
}

QString redirectPrefix()
{
    return kRedirectPrefix;
}

AddressTemplates buildAddressTemplates()
{
    const QString site = germanSiteDomain();
    AddressTemplates t;
    t.sURLArtikel = kRedirectPrefix + QStringLiteral("http://cgi.") + site +
                    QStringLiteral("/ws/eBayISAPI.dll?ViewItem%26item=[#Artikel#]%26rd=1");
    t.sURLVerkaeufer =
        kRedirectPrefix + QStringLiteral("http://cgi6.") + site +
        QStringLiteral("/ws/eBayISAPI.dll?MfcISAPICommand=ViewListedItems%26userid=[#Verkaeufer#]"
                       "%26include=0%26since=-1%26sort=8%26rows=0");
    return t;
}

void applySiteDomain(AddressTemplates& templates, const QString& plattform)
{
    const QString site = germanSiteDomain();
    // "cgi.ebay.de" becomes "cgi.ebay.at" for "ebay.at". After that the German domain is gone, so
    // another site needs freshly built templates.
    templates.sURLArtikel.replace(site, plattform, Qt::CaseSensitive);
    templates.sURLVerkaeufer.replace(site, plattform, Qt::CaseSensitive);
}

} // namespace velmora::suite
