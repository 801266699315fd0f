/*
 * Holds navigation rules as functions without state: they work on the command line, history list
 * or settings passed in, and only updateHistory changes its argument.
 */
#include "browser/core/Navigation.h"

#include "common/suite/AddressTemplates.h"

namespace velmora::browser {

FirstPage firstPageOf(const QString& commandLine)
{
    if (commandLine.isEmpty())
        return FirstPage::Home;
    if (commandLine.contains(QStringLiteral("HTML"), Qt::CaseSensitive))
        return FirstPage::Paste;
    return FirstPage::Address;
}

bool updateHistory(QStringList& entries, const QString& address)
{
    if (address.contains(suite::redirectPrefix()))
        return false;
    // A known address is taken out first, so it moves up without pushing another one out. With
    // nine entries A to I, a new J removes H and gives J, A to G, I.
    const qsizetype same = entries.indexOf(address);
    if (same >= 0)
        entries.removeAt(same);
    if (entries.size() >= 9)
        entries.removeAt(7); // position 8, counted from 1
    entries.prepend(address);
    return true;
}

QStringList targetNames(const Settings& s)
{
    QStringList names;
    // A path setting of "no" marks a target that is not installed.
    const QString no = QStringLiteral("no");
    if (s.sPfadLotrava != no)
        names << QStringLiteral("Auktionsbeobachtung");
    if (s.sPfadHolvento != no)
        names << QStringLiteral("Holvento");
    if (s.sPfadDorvimo != no)
        names << QStringLiteral("Dorvimo");
    if (s.sPfadTikora != no)
        names << QStringLiteral("Tikora");
    return names;
}

QString itemAddress(const QString& sArtikelURL, const QString& nr)
{
    QString a = sArtikelURL;
    return a.replace(QStringLiteral("[#Artikel#]"), nr);
}

} // namespace velmora::browser
