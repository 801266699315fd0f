#include "watcher/core/WatcherSql.h"

#include "watcher/core/ListHelpers.h"
#include "watcher/core/WatcherDb.h"
#include "watcher/core/WatcherSettings.h"

#include "common/db/modData.h"
#include "common/errors/ErrorReporter.h"
#include "platform/Clock.h"

namespace velmora::watcher::sql {

namespace {

[[noreturn]] void invalidArgument()
{
    throw errors::Error(5, QStringLiteral("Ungültiger Prozeduraufruf oder ungültiges Argument"));
}

const QString kPageColumns = QStringLiteral(
    "tabid, Artikelnummer, Bezeichnung, Preis, Endet, \"Höchstbieter\", Sofortkaufen, Menge, Bild, "
    "FlagEigene, FlagGeboten, Gebote, Verkauf, cat0, Cat1, cat2, Cat3, Cat4, lBewertungV, "
    "lBewertungK, bneu, bBeendet, bRedlist, lIcon, bchecked, letzteAktu, bebaycancel, bKalender, "
    "bTikora");

// The order clauses of the sort texts, position for position.
const QStringList& orderClauses()
{
    static const QStringList c = {
        QStringLiteral(" ORDER BY Endet ASC"),
        QStringLiteral(" ORDER BY Endet DESC"),
        QStringLiteral(" ORDER BY lIcon ASC, Endet ASC"),
        QStringLiteral(" ORDER BY lIcon DESC, Endet ASC"),
        QStringLiteral(" ORDER BY Bezeichnung ASC, Endet ASC"),
        QStringLiteral(" ORDER BY Bezeichnung DESC, Endet ASC"),
        QStringLiteral(" ORDER BY \"Höchstbieter\" ASC, Endet ASC"),
        QStringLiteral(" ORDER BY \"Höchstbieter\" DESC, Endet ASC"),
        QStringLiteral(" ORDER BY bneu ASC, Endet ASC"),
    };
    return c;
}

void bindAll(db::Statement& st, const QList<QVariant>& values)
{
    int i = 1;
    for (const QVariant& v : values)
        st.bind(i++, v);
}

} // namespace

db::Database& connection()
{
    db::Database* db = conDB();
    if (!db || !db->isOpen())
        throw errors::Error(
            91, QStringLiteral("Objektvariable oder With-Blockvariable nicht festgelegt"));
    return *db;
}

db::Database& categories()
{
    db::Database* db = conDB2();
    if (!db || !db->isOpen())
        throw errors::Error(
            91, QStringLiteral("Objektvariable oder With-Blockvariable nicht festgelegt"));
    return *db;
}

const QStringList& sortTexts()
{
    static const QStringList t = {
        QStringLiteral(" order by Endet asc"),
        QStringLiteral(" order by Endet desc"),
        QStringLiteral(" order by lIcon asc, Endet asc"),
        QStringLiteral(" order by lIcon desc, Endet asc"),
        QStringLiteral(" order by Bezeichnung asc, Endet asc"),
        QStringLiteral(" order by Bezeichnung desc, Endet asc"),
        QStringLiteral(" order by Höchstbieter asc, Endet asc"),
        QStringLiteral(" order by Höchstbieter desc, Endet asc"),
        QStringLiteral(" order by bNeu asc, Endet asc"),
    };
    return t;
}

View view(qint32 flag, const QString& seller, const QString& sortText)
{
    const qsizetype sort = sortTexts().indexOf(sortText);
    if (sort < 0)
        invalidArgument();
    const QString& user = settings().sStandardUser;
    View v;
    v.where = QStringLiteral(" WHERE StandardUser = ?1");
    v.values = {user};
    v.order = orderClauses()[sort];
    // The ended views show the latest end first when the list runs by end.
    const QString endedOrder = sort == 0 ? orderClauses()[1] : v.order;
    const auto redWindow = [&v] {
        // Strictly between the red-list limit and now, to the second.
        const QDateTime now = Clock::instance().now();
        v.where += QStringLiteral(" AND Endet < ?") + QString::number(v.values.size() + 1) +
                   QStringLiteral(" AND Endet > ?") + QString::number(v.values.size() + 2);
        v.values.append(QVariant(QDateTime(now.date(), now.time().addMSecs(-now.time().msec()))));
        const QDateTime limit = rechneDatum();
        v.values.append(
            QVariant(QDateTime(limit.date(), limit.time().addMSecs(-limit.time().msec()))));
    };
    switch (flag) {
    case Own:
        v.where += QStringLiteral(" AND Verkauf = ?2 AND bRedlist = 0");
        v.values.append(user);
        break;
    case Others:
        v.where += QStringLiteral(" AND Verkauf <> ?2 AND bRedlist = 0");
        v.values.append(user);
        break;
    case All:
        v.where += QStringLiteral(" AND bRedlist = 0");
        break;
    case Ended:
        v.where += QStringLiteral(" AND bRedlist <> 0");
        redWindow();
        v.order = endedOrder;
        break;
    case Seller:
        v.where += QStringLiteral(" AND bRedlist = 0 AND Verkauf = ?2");
        v.values.append(seller);
        break;
    case SellerEnded:
        v.where += QStringLiteral(" AND bRedlist <> 0 AND Verkauf = ?2");
        v.values.append(seller);
        redWindow();
        v.order = endedOrder;
        break;
    default:
        invalidArgument();
    }
    return v;
}

db::Statement pageStatement(const View& v, long offset, long limit)
{
    const int n = int(v.values.size());
    db::Statement st = connection().prepare(
        QStringLiteral("SELECT ") + kPageColumns + QStringLiteral(" FROM TabAuktionenWatcher") +
        v.where + v.order + QStringLiteral(" LIMIT ?") + QString::number(n + 1) +
        QStringLiteral(" OFFSET ?") + QString::number(n + 2));
    bindAll(st, v.values);
    st.bind(n + 1, qint64(limit)).bind(n + 2, qint64(offset));
    return st;
}

qint64 count(const View& v)
{
    db::Statement st =
        connection().prepare(QStringLiteral("SELECT count(*) FROM TabAuktionenWatcher") + v.where);
    bindAll(st, v.values);
    const qint64 n = st.step() ? st.number(0) : 0;
    st.reset();
    return n;
}

db::Statement sellerStatement(const View& v)
{
    db::Statement st = connection().prepare(
        QStringLiteral("SELECT Verkauf, max(lBewertungV), count(*) FROM TabAuktionenWatcher") +
        v.where + QStringLiteral(" GROUP BY Verkauf"));
    bindAll(st, v.values);
    return st;
}

QString categoryNameColumn(db::Database& db)
{
    const QString& column = settings().sKategorieSpalte;
    bool plain = !column.isEmpty();
    for (const QChar c : column)
        plain = plain && (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-'));
    if (!plain || !db.columnExists(QStringLiteral("TabKategorien"), column))
        throw errors::Error(3265,
                            QStringLiteral("Das Element wurde nicht in der Auflistung gefunden, "
                                           "die dem angeforderten Namen oder Ordinalwert "
                                           "entspricht."));
    return QLatin1Char('"') + column + QLatin1Char('"');
}

} // namespace velmora::watcher::sql
