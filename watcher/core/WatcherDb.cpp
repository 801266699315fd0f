/*
 * Reads auctions, sellers, counts and categories from two databases: the shared connection, owned
 * by the common db layer, and the category file, owned here. InitDB has to succeed before the
 * reads, since it brings in the settings and opens both. The list reads get their query from
 * sql::view, and read_Auktionen turns one page of it into records while it feeds the list model
 * and the progress bar. The read functions gather their result inside errors::guard and hand back
 * a default, such as an empty list, 0 or the text passed in, when something fails.
 */
#include "watcher/core/WatcherDb.h"

#include "watcher/core/Desktop.h"
#include "watcher/core/ViewState.h"
#include "watcher/core/WatcherListModel.h"
#include "watcher/core/WatcherSettings.h"
#include "watcher/core/WatcherSql.h"
#include "watcher/core/WatcherState.h"

#include "common/db/Database.h"
#include "common/db/DbSettings.h"
#include "common/db/Schema.h"
#include "common/db/modData.h"
#include "common/errors/ErrorReporter.h"
#include "common/support/modHTML2Text.h"

#include "platform/appdir/AppDir.h"

#include <QDir>
#include <QSet>
#include <QtDebug>

#include <memory>

namespace velmora::watcher {

namespace {

std::unique_ptr<db::Database>& catalog()
{
    // Empty until InitDB has opened the category file, and again after CloseDB2.
    static std::unique_ptr<db::Database> c;
    return c;
}

QString resolved(const QString& path)
{
    // An empty path stays empty; joined to the program folder it would turn into the folder
    // itself. An absolute path passes through, a relative one is taken from the program folder and
    // not from the working directory.
    if (path.isEmpty())
        return path;
    return QDir(appdir::programDir()).absoluteFilePath(QDir::fromNativeSeparators(path));
}

// The record filled from the current page row, in the order the list expects.
AuktionPtr recordFrom(const db::Statement& st, qint32 flag, long id)
{
    using namespace sql;
    const QString& me = settings().sStandardUser;
    auto a = std::make_shared<cAuktion>();
    a->setID(id);
    a->setdEndet(st.date(cEndet));
    a->setbBeendet(st.flag(cBeendet));
    a->setsverkauf(st.text(cVerkauf));
    // Needs the seller set above: an auction is the user's own when its seller equals the standard
    // user.
    a->setbEigene(a->sverkauf() == me);
    a->setlBewertungK(long(st.number(cBewertungK)));
    a->setlBewertungV(long(st.number(cBewertungV)));
    a->setsArtikelnummer(st.text(cArtikelnummer));
    a->setsBezeichnung(st.text(cBezeichnung));
    a->setsPreis(st.text(cPreis));
    a->setsHöchstbieter(st.text(cHoechstbieter));
    a->setsSofortkaufen(st.text(cSofortkaufen));
    a->setsMenge(st.text(cMenge));
    a->setsBild(st.text(cBild));
    a->setlGebote(long(st.number(cGebote)));
    a->setlCat0(long(st.number(cCat0)));
    a->setlCat1(long(st.number(cCat1)));
    a->setlCat2(long(st.number(cCat2)));
    a->setlCat3(long(st.number(cCat3)));
    a->setlCat4(long(st.number(cCat4)));
    a->setbGeboten(st.flag(cFlagGeboten));
    // The two views of ended auctions show no tick, whatever the database holds.
    a->setbchecked(flag == Ended || flag == SellerEnded ? false : st.flag(cChecked));
    a->setbNeu(st.flag(cNeu));
    a->setbEbaycancel(st.flag(cEbaycancel));
    // A cancelled auction gets its end date as the date of its last refresh. The cancel flag must
    // be set before this line, which reads it back.
    a->setdLetzteAktu(st.date(a->bEbaycancel() ? cEndet : cLetzteAktu));
    a->setlTabID(long(st.number(cTabid)));
    // Being the highest bidder counts as having bid even if the stored flag says otherwise, so
    // this follows both setters.
    if (a->sHöchstbieter() == me)
        a->setbGeboten(true);
    return a;
}

} // namespace

bool InitDB()
{
    // The shared connection reads the settings first; a setting the reader
    // refuses goes on to the caller.
    db::setSettingsReader([] { fnGetPfadeFaktorFromINI(); });
    db::setMessageHandler(
        [](const QString& text) { desktop().message(MessageIcon::Critical, QString(), text); });
    // Dropped before anything can fail, so a failed start does not leave an older category
    // connection in use.
    catalog().reset();
    if (!db::InitDB())
        return false;
    // The category file beside it, with the same key; a missing one is made
    // with its tables, so a fresh installation starts without categories.
    auto categories = std::make_unique<db::Database>();
    QString error;
    if (!db::openSharedDatabase(*categories, resolved(settings().sDatabase2),
                                db::databasePassword(), &error)) {
        qWarning("category database not opened: %s", qUtf8Printable(error));
        desktop().message(MessageIcon::Critical, QString(), db::unavailableText());
        return false;
    }
    // Taken over only once it is open; on the failure path above the local pointer destroys the
    // unfinished connection.
    catalog() = std::move(categories);
    return true;
}

void CloseDB2()
{
    VELMORA_PROC("ModData", "Public Sub CloseDB2()");
    catalog().reset();
}

db::Database* conDB()
{
    return db::sharedConnection();
}

db::Database* conDB2()
{
    // The pointer stays owned here and must not be deleted or kept beyond CloseDB2 or another
    // InitDB. It is nullptr while no category file is open.
    return catalog().get();
}

qint32 funcCheckNullLng(const QVariant& vWert)
{
    VELMORA_PROC("ModData", "Public Function funcCheckNullLng(vWert As Variant) As Long");
    // A database NULL counts as 0; anything else is converted by way of its text. There is no
    // guard here, so a conversion error goes on to the caller.
    return vWert.isNull() ? 0 : support::funCLng(vWert.toString());
}

QDateTime funcCheckDatum(const QVariant& vWert)
{
    VELMORA_PROC("ModData", "Public Function funcCheckDatum(vWert As Variant) As Date");
    // NULL gives the db layer's missing date, a real date is returned as it is, and other values
    // are parsed from their text. A text that is no date throws error 13 instead of passing an
    // invalid date on.
    if (vWert.isNull())
        return db::missingDate();
    if (vWert.typeId() == QMetaType::QDateTime)
        return vWert.toDateTime();
    const QDateTime d = db::parseDate(vWert.toString());
    if (!d.isValid())
        throw errors::Error(13, QStringLiteral("Typen unverträglich"));
    return d;
}

const QStringList& sortTexts()
{
    return sql::sortTexts();
}

std::vector<AuktionPtr> read_Auktionen(qint32 flag, const QString& sverkauf)
{
    VELMORA_PROC(
        "ModData",
        "Public Function read_Auktionen(flag As Long, Optional sverkauf As String) As Collection");
    // Left after a failure, the read gives no records; the rows shown stay.
    std::vector<AuktionPtr> out;
    errors::guard([&] {
        std::vector<AuktionPtr> result;
        ViewState& v = viewState();
        WatcherListModel& list = listModel();
        VELMORA_LINE;
        sql::View view = sql::view(flag, sverkauf, v.sSortierung);
        // A fresh read puts the next automatic reload a full count away.
        watcherState().resetReloadTicks();
        list.setProgressMax(list.progressMax() + 1);

        // Rows before the page are passed over by the database.
        const long first = std::max(1L, v.lErsteZeile);
        const long last = v.lLetzteZeile;
        long limit = -1;
        if (last >= 1)
            limit = last >= first ? last - first + 1 : 0;
        sql::PageReader page(view, first - 1, limit);
        // Two counters run here: n is the position in the whole view and drives the bar, made
        // counts the rows of this page. On a page starting at 101 the first record has n = 101 but
        // made = 1.
        long n = first - 1;
        long made = 0;
        if (n > 0)
            list.setProgressValue(int(n));
        bool any = false;
        while (page.step()) {
            any = true;
            ++n;
            list.setProgressValue(int(n));
            ++made;
            // Row 1 is the heading, so the first record of each page gets ID 2.
            AuktionPtr a = recordFrom(page.row(), flag, made + 1);
            result.push_back(a);
            // The shown list follows row by row; appending keeps a long read linear.
            if (made == 1)
                colAuktionen() = result;
            else
                colAuktionen().push_back(a);
            list.appendRecord(a);
        }
        if (!any && first > 1) {
            // The page lies past the view's end: the bar still runs to its count.
            list.setProgressValue(int(sql::count(view)));
        }
        // Reached only after a full read: if a row fails midway, the caller gets an empty result
        // although colAuktionen already holds the rows read so far.
        out = std::move(result);
    });
    return out;
}

qint32 read_AnzahlPos(qint32 flag, const QString& sverkauf)
{
    VELMORA_PROC(
        "ModData",
        "Public Function read_AnzahlPos(flag As Long, Optional sverkauf As String) As Long");
    qint32 result = 0;
    errors::guard([&] {
        VELMORA_LINE;
        // The order has no bearing on a count; the first sort text is passed only because
        // sql::view needs one. A result of 0 can also mean that the count failed.
        result = qint32(sql::count(sql::view(flag, sverkauf, sql::sortTexts().first())));
    });
    return result;
}

QList<SellerEntry> read_Verkaeufer(qint32 flag)
{
    VELMORA_PROC("ModData", "Public Function read_Verkaeufer(flag As Long) As Collection");
    QList<SellerEntry> out;
    errors::guard([&] {
        QList<SellerEntry> result;
        // Only the views from Own to Ended have a seller list; Fillliste2 passes 1 to 4.
        if (flag < Own || flag > Ended)
            throw errors::Error(
                5, QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument"));
        VELMORA_LINE;
        db::Statement st =
            sql::sellerStatement(sql::view(flag, QString(), sql::sortTexts().first()));
        // The columns have to arrive as name, rating and count, the order in which the entry is
        // filled.
        while (st.step())
            result.append({st.text(0), st.text(1), qint32(st.number(2))});
        out = std::move(result);
    });
    return out;
}

qint32 read_Anzahl_Neue_Auktionen()
{
    VELMORA_PROC("ModData", "Public Function read_Anzahl_Neue_Auktionen() As Long");
    qint32 result = 0;
    errors::guard([&] {
        db::Statement st = sql::connection().prepare(
            settings().bEigeneauto
                ? QStringLiteral("SELECT count(*) FROM TabMorbekuEigene WHERE StandardUser = ?1")
                : QStringLiteral("SELECT count(*) FROM TabMorbekuEigene WHERE StandardUser = ?1 "
                                 "AND Eigene <> '1'"));
        st.bind(1, settings().sStandardUser);
        VELMORA_LINE;
        result = st.step() ? qint32(st.number(0)) : 0;
        st.reset();
    });
    return result;
}

void deleteArtikelnummerMorbeku(const QString& Artikelnummer)
{
    VELMORA_PROC("ModData", "Public Function deleteArtikelnummerMorbeku(Artikelnummer As String)");
    errors::guard([&] {
        // Only the member's own entry: other members keep theirs queued.
        db::Statement st = sql::connection().prepare(QStringLiteral(
            "DELETE FROM TabMorbekuEigene WHERE Artikelnummer = ?1 AND StandardUser = ?2"));
        st.bind(1, Artikelnummer).bind(2, settings().sStandardUser);
        VELMORA_LINE;
        // Deleting a number that is not queued matches no row and is no error.
        st.exec();
    });
}

QString read_KategorienAll(const QString& skat)
{
    VELMORA_PROC("ModData", "Public Function read_KategorienAll(skat As String) As String");
    // Preset with the text passed in, so a failed read and an unknown number both return it
    // unchanged. getKategorieName relies on this.
    QString result = skat;
    errors::guard([&] {
        db::Database& db = sql::categories();
        const QString column = sql::categoryNameColumn(db);
        // A column name cannot be bound as a parameter, so it is put into the text, while the
        // number is bound.
        db::Statement st = db.prepare(QStringLiteral("SELECT ") + column +
                                      QStringLiteral(" FROM TabKategorien WHERE Kategorie = ?1"));
        // Compared as a number, as the column holds numbers; a text that is
        // none matches no row.
        st.bind(1, skat.trimmed());
        VELMORA_LINE;
        if (st.step())
            result = st.text(0);
        st.reset();
    });
    return result;
}

QList<CategoryEntry> Read_Kategorien()
{
    VELMORA_PROC("ModData", "Public Function Read_Kategorien() As Collection");
    QList<CategoryEntry> out;
    errors::guard([&] {
        QList<CategoryEntry> result;
        db::Database& db = sql::categories();
        const QString column = sql::categoryNameColumn(db);
        db::Statement st = db.prepare(
            QStringLiteral("SELECT ") + column +
            QStringLiteral(", Kategorie FROM TabKategorien WHERE Haupt = 1 ORDER BY ") + column);
        VELMORA_LINE;
        QSet<QString> numbers;
        while (st.step()) {
            // Rows come sorted by name, so of two names with the same number the alphabetically
            // first one stays: "Auto" and "Kfz", both 12, leave only "Auto".
            const QString number = st.text(1);
            // A number that is there already keeps its first entry.
            if (numbers.contains(number))
                continue;
            numbers.insert(number);
            result.append({st.text(0), number});
        }
        // Handed over only when all rows are read, so a failure gives an empty list and not a
        // partial one.
        out = std::move(result);
    });
    return out;
}

} // namespace velmora::watcher
