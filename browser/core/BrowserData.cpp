#include "browser/core/BrowserData.h"

#include "browser/core/SurfanoSettings.h"

#include "common/data/RowValues.h"
#include "common/data/WatcherTable.h"
#include "common/db/Database.h"
#include "common/errors/ErrorReporter.h"
#include "common/support/modHTML2Text.h"

namespace velmora::browser {

namespace {

QString decoded(const QString& text)
{
    return support::HTMLDecode(text, support::HtmlDecodeVariant::Browser);
}

} // namespace

db::Database& BrowserData::connection()
{
    return data::connectionOf(m_db, true);
}

bool BrowserData::Exist_Artikel(const QString& Artikelnummer)
{
    VELMORA_PROC("ModData", "Public Function Exist_Artikel(Artikelnummer As String) As Boolean");
    return exist_Watcher(Artikelnummer);
}

bool BrowserData::exist_Watcher(const QString& Artikelnummer)
{
    VELMORA_PROC("ModData", "Public Function exist_Watcher(Artikelnummer As String) As Boolean");
    db::Statement st = connection().prepare(QStringLiteral(
        "select 1 from TabAuktionenWatcher where StandardUser = ? and Artikelnummer = ? limit 1"));
    st.bind(1, settings().sStandardUser).bind(2, Artikelnummer);
    const bool found = st.step();
    st.reset();
    return found;
}

bool BrowserData::save_Auktion(records::browser::cAuktion& a)
{
    VELMORA_PROC("ModData", "Public Function save_Auktion(tempauktion As cAuktion) As Boolean");
    db::Statement st = connection().prepare(QStringLiteral(
        "insert into TabAuktionenWatcher (Artikelnummer, Bezeichnung, Preis, Endet, "
        "\"Höchstbieter\", Sofortkaufen, Menge, Bild, FlagEigene, FlagGeboten, Gebote, Verkauf, "
        "StandardUser, cat0, Cat1, cat2, Cat3, Cat4, lBewertungV, lBewertungK, bneu, bBeendet, "
        "bRedlist, lIcon, letzteAktu, bebaycancel, bchecked) values "
        "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Read in the order of the columns: the bid mark is taken before the
    // icon rule may set it.
    st.bind(1, a.sArtikelnummer());
    st.bind(2, decoded(a.sBezeichnung()));
    st.bind(3, a.sPreis());
    st.bind(4, data::rowvalues::secondsText(a.dEndet()));
    st.bind(5, decoded(a.sHöchstbieter()));
    st.bind(6, a.sSofortkaufen());
    st.bind(7, a.sMenge());
    st.bind(8, a.sBild());
    st.bind(9, a.bEigene());
    st.bind(10, a.bGeboten());
    st.bind(11, a.lGebote());
    st.bind(12, decoded(a.sverkauf()));
    st.bind(13, settings().sStandardUser);
    st.bind(14, a.lCat0());
    st.bind(15, a.lCat1());
    st.bind(16, a.lCat2());
    st.bind(17, a.lCat3());
    st.bind(18, a.lCat4());
    st.bind(19, a.lBewertungV());
    st.bind(20, a.lBewertungK());
    st.bind(21, true);
    st.bind(22, false);
    st.bind(23, false);
    st.bind(24, a.lIcon());
    st.bind(25, data::rowvalues::secondsText(a.dLetzteAktu()));
    st.bind(26, false);
    st.bind(27, true);
    st.exec();
    return true;
}

bool BrowserData::setFlag(const char* column, const QString& Artikelnummer)
{
    // `column` is one of the three names below, never outside text.
    db::Statement st = connection().prepare(QStringLiteral("update TabAuktionenWatcher set ") +
                                            QLatin1String(column) +
                                            QStringLiteral(" = -1 where StandardUser = ? and "
                                                           "Artikelnummer = ?"));
    st.bind(1, settings().sStandardUser).bind(2, Artikelnummer);
    st.exec();
    return true;
}

bool BrowserData::save_bBeendet(const QString& Artikelnummer)
{
    VELMORA_PROC("ModData", "Public Function save_bBeendet(Artikelnummer As String) As Boolean");
    return setFlag("bBeendet", Artikelnummer);
}

bool BrowserData::save_bKalender_Auktion(const QString& Artikelnummer)
{
    VELMORA_PROC("ModData",
                 "Public Function save_bKalender_Auktion(Artikelnummer As String) As Boolean");
    return setFlag("bKalender", Artikelnummer);
}

bool BrowserData::save_bTikora_Auktion(const QString& Artikelnummer)
{
    VELMORA_PROC("ModData",
                 "Public Function save_bTikora_Auktion(Artikelnummer As String) As Boolean");
    return setFlag("bTikora", Artikelnummer);
}

bool BrowserData::deleteArtikelnummerMorbeku(const QString& Artikelnummer)
{
    VELMORA_PROC("ModData",
                 "Public Function deleteArtikelnummerMorbeku(Artikelnummer As String) As Boolean");
    db::Statement st = connection().prepare(
        QStringLiteral("delete from TabMorbekuEigene where Artikelnummer = ? and Eigene = '1'"));
    st.bind(1, Artikelnummer);
    st.exec();
    return true;
}

bool BrowserData::save_EigenAuktionen(const QString& Artikelnummer)
{
    VELMORA_PROC("ModData",
                 "Public Function save_EigenAuktionen(Artikelnummer As String) As Boolean");
    if (!exist_Watcher(Artikelnummer)) {
        db::Statement st = connection().prepare(QStringLiteral(
            "insert into TabMorbekuEigene (Artikelnummer, Eigene, StandardUser) values (?, '0', ?)"));
        st.bind(1, Artikelnummer).bind(2, settings().sStandardUser);
        st.exec();
    }
    return true;
}

} // namespace velmora::browser
