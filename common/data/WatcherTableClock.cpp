#include "common/data/Globals.h"
#include "common/data/MorbekuData.h"
#include "common/data/RowValues.h"
#include "common/data/WatcherTable.h"
#include "common/db/Database.h"
#include "common/errors/ErrorReporter.h"
#include "common/support/modHTML2Text.h"

// The countdown clock's reads and writes of the watcher table.
namespace velmora::launcher {

using records::cAuktion;
namespace rv = rowvalues;

bool WatcherTable::Exist_Artikel(const QString& Artikelnummer)
{
    VELMORA_PROC("modData", "Public Function Exist_Artikel(Artikelnummer As String) As Boolean");
    bool found = false;
    errors::runHandled("modData", "Exist_Artikel", [&] {
        db::Statement st = connectionOf(m_db, true)
                               .prepare(QStringLiteral("select Artikelnummer from "
                                                       "TabAuktionenWatcher where StandardUser = "
                                                       "? and Artikelnummer = ?"));
        st.bind(1, globals().sStandardUser).bind(2, Artikelnummer);
        found = st.step();
        st.reset();
    });
    return found;
}

bool WatcherTable::save_bTikora_Auktion_exist(const QString& Artikelnummer)
{
    VELMORA_PROC("modData",
                 "Public Function save_bTikora_Auktion_exist(Artikelnummer As String) As Boolean");
    db::Statement st = connection().prepare(QStringLiteral(
        "update TabAuktionenWatcher set bTikora = -1 where StandardUser = ? and Artikelnummer = ?"));
    st.bind(1, globals().sStandardUser).bind(2, Artikelnummer);
    st.exec();
    return true;
}

bool WatcherTable::save_AuktionForClock(cAuktion& a, bool bKalender)
{
    VELMORA_PROC(
        "modData",
        "Public Function save_Auktion(tempauktion As cAuktion, Update As Boolean) As Boolean");
    db::Statement st = connection().prepare(QStringLiteral(
        "insert into TabAuktionenWatcher (Artikelnummer, Bezeichnung, Preis, Endet, "
        "\"Höchstbieter\", Sofortkaufen, Menge, Bild, FlagEigene, FlagGeboten, Gebote, Verkauf, "
        "StandardUser, cat0, Cat1, cat2, Cat3, Cat4, lBewertungV, lBewertungK, bneu, bBeendet, "
        "bRedlist, lIcon, letzteAktu, bebaycancel, bKalender, bTikora, bchecked) values "
        "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, -1, 0, 0, ?, ?, 0, ?, -1, "
        "-1)"));
    st.bind(1, a.sArtikelnummer());
    st.bind(2, support::HTMLDecode(a.sBezeichnung()));
    st.bind(3, a.sPreis());
    st.bind(4, rv::secondsText(a.dEndet()));
    st.bind(5, support::HTMLDecode(a.sHöchstbieter()));
    st.bind(6, a.sSofortkaufen());
    st.bind(7, a.sMenge());
    st.bind(8, a.sBild());
    st.bind(9, a.bEigene());
    st.bind(10, a.bGeboten());
    st.bind(11, a.lGebote());
    st.bind(12, support::HTMLDecode(a.sverkauf()));
    st.bind(13, globals().sStandardUser);
    st.bind(14, a.lCat0());
    st.bind(15, a.lCat1());
    st.bind(16, a.lCat2());
    st.bind(17, a.lCat3());
    st.bind(18, a.lCat4());
    st.bind(19, a.lBewertungV());
    st.bind(20, a.lBewertungK());
    st.bind(21, a.lIcon());
    st.bind(22, rv::secondsText(a.dLetzteAktu()));
    st.bind(23, bKalender);
    st.exec();
    return true;
}

void deleteArtikelnummerMorbeku(db::Database& db, const QString& Artikelnummer)
{
    VELMORA_PROC("modData", "Public Sub deleteArtikelnummerMorbeku(Artikelnummer As String)");
    errors::runHandled("modData", "deleteArtikelnummerMorbeku", [&] {
        db::Statement st =
            db.prepare(QStringLiteral("delete from TabMorbekuEigene where Artikelnummer = ?"));
        st.bind(1, Artikelnummer);
        st.exec();
    });
}

} // namespace velmora::launcher
