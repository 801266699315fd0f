#pragma once

#include "common/db/Database.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace velmora::bench {

// Stores `count` watched auctions in one transaction: item numbers from
// 4000000000 up, ends 97 s apart from `start`, bidders, bids and sellers
// repeating, member and title as the benchmark wants them for row i.
inline void insertWatcherRows(db::Database& db, int count, const QDateTime& start,
                              const std::function<QString(int)>& member,
                              const std::function<QString(int)>& title)
{
    db::Transaction tx(db);
    db::Statement st = db.prepare(QStringLiteral(
        "INSERT INTO TabAuktionenWatcher (StandardUser, Artikelnummer, Bezeichnung, Preis, Endet, "
        "\"Höchstbieter\", Sofortkaufen, Menge, Bild, FlagEigene, FlagGeboten, Gebote, Verkauf, "
        "cat0, lBewertungV, lBewertungK, bneu, bBeendet, bRedlist, bchecked, letzteAktu, "
        "bebaycancel) VALUES (?1, ?2, ?3, '12,50', ?4, ?5, '---', '1', '', 0, 0, ?6, ?7, 353, 100, "
        "5, 0, 0, 0, 0, ?4, 0)"));
    for (int i = 0; i < count; ++i) {
        st.bind(1, member(i));
        st.bind(2, QString::number(4000000000LL + i));
        st.bind(3, title(i));
        st.bind(4, start.addSecs(qint64(i) * 97));
        st.bind(5, QStringLiteral("bieter%1").arg(i % 97));
        st.bind(6, qint64(i % 40));
        st.bind(7, QStringLiteral("verkaeufer%1").arg(i % 13));
        st.exec();
    }
    tx.commit();
}

} // namespace velmora::bench
