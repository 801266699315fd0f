#pragma once

#include <QString>

// The marketplace addresses the programs open: item pages and a seller's
// listed items, behind the advertising partner's redirect. The marketplace
// address is the redirect's last query value, so its "&" are written "%26".
namespace velmora::suite {

// The German site, the default of the key Plattform.
QString germanSiteDomain();
// The advertising partner's redirect, ending in the key "loc=" whose value is
// the marketplace address.
QString redirectPrefix();

struct AddressTemplates
{
    QString sURLArtikel;    // "[#Artikel#]" stands for the item number
    QString sURLVerkaeufer; // "[#Verkaeufer#]" stands for the seller's member name
};

// Both templates on the German site.
AddressTemplates buildAddressTemplates();
// Every occurrence of the German site's domain replaced by `plattform` (exact text).
void applySiteDomain(AddressTemplates& templates, const QString& plattform);

} // namespace velmora::suite
