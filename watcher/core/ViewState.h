#pragma once

#include <QString>

// The watcher's list state that its data layer and its list window share.
namespace velmora::watcher {

struct ViewState
{
    long lErsteZeile = 1;      // first row of the shown page
    long lLetzteZeile = 100;   // last row of the shown page
    long lAnzahlAuktionen = 0; // auctions in the view
    long lVerkaeuferZeile = 0; // seller row shown (0: "Alle")
    // The list's order, one of the texts sortTexts() lists.
    QString sSortierung = QStringLiteral(" order by Endet asc");
    bool bEinzelAktu = false; // a refresh of single auctions runs
    bool bAktuOffen = false;  // the list window still has to restore its timer and button
    bool bAbbruch = false;    // the user cancelled the run
};

ViewState& viewState();

} // namespace velmora::watcher
