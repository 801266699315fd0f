#pragma once

#include "common/db/Database.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Rezumo's rating tables: the standard user's received ratings
// (Bewertungeneigen), other members' fetched ratings (BewertungenTemp) and
// the stored profile overviews (UebersichtBewertung). Every value is bound.
namespace velmora::rating {

enum class RatingTable { Eigen, Temp };

// The table as callers spell it ("Bewertungeneigen", "BewertungenEigen",
// "BewertungenTemp", "Bewertungentemp"); nullopt for any other name.
std::optional<RatingTable> ratingTable(const QString& name);

// One stored rating as the list shows it.
struct RatingRow
{
    QString kind;    // "1" positive, "2" neutral, "3" negative, "0" placeholder
    QString comment;
    QString role;    // "V" or "K"
    QString date;    // "dd.MM.yyyy HH:mm"
    QString member;  // who gave it
    QString item;
};
using RatingPage = QList<RatingRow>;

constexpr int kPageRows = 200;

// "MM/dd/yyyy HH:mm" of a German date text; seconds are dropped. Throws
// errors::Error 13 for a text that is no date.
QString toDate(const QString& Datum);
// "Alle erhaltenen Bewertungen" becomes "-"; other texts stay.
QString checknull(const QString& Text);

class RatingStore
{
public:
    explicit RatingStore(db::Database& db);

    db::Database& db() { return m_db; }

    // Counts; a failure is reported under modData and gives 0.
    long read_AnzahlTemp(const QString& sUser);
    bool read_UserTemp(const QString& sUser);
    long read_BewertungenPosZahl(const QString& sUser, long Bewertungszahl,
                                 const QString& Database);

    // Pages of at most 200 rows newest first, beginning at the 1-based row
    // `lStartPos`. read_Bewertungen throws on failure (the caller reports) and
    // tells `progress` the rows read so far; the others report under modData
    // and give nullopt when the report leaves them.
    RatingPage read_Bewertungen(const QString& sUser, long lStartPos,
                                const std::function<void(int)>& progress = {});
    std::optional<RatingPage> read_BewertungenTemp(const QString& sUser, long lStartPos);
    std::optional<RatingPage> read_BewertungenPos(const QString& sUser, int Bewertungszahl,
                                                  long lStartPos);
    std::optional<RatingPage> read_BewertungenPosTemp(const QString& sUser, int Bewertungszahl,
                                                      long lStartPos);

    // The stored overview: Pos1..Neg3, Profil, Prozent, Gesamt, Datum and the
    // marker "nix" (14 items); "nix" alone when none is stored.
    QStringList read_UebersichtBewertungen(const QString& sUser);
    // Every member with a stored overview.
    QStringList read_AllUserTemp();
    // Items 1 to 9 the counts, 10 the profile score, 11 the percentage text.
    // False on any failure (a count that is no number included), unreported.
    bool save_UebersichtBewertungen(const QStringList& Uebersicht, long Gesamt,
                                    const QString& sUser);
    // A refreshed profile: sUser's stored overview and downloaded ratings give
    // way to `Uebersicht` in one transaction, all or nothing. Throws the
    // failure, unreported.
    void replaceOverview(const QStringList& Uebersicht, long Gesamt, const QString& sUser);

    // One rating row; false on any failure, unreported. `sz` is the caller's
    // running number and changes nothing. A failure of the write itself (not
    // of the row's date) is kept for takeFailedWrite().
    bool save_Bewerungen(int Bewertungszahl, const QString& Bewertungstext, const QString& KV,
                         const QString& Datum, const QString& EbayUser, const QString& Artikel,
                         const QString& sUser, long sz);
    bool save_BewertungenTemp(int Bewertungszahl, const QString& Bewertungstext,
                              const QString& KV, const QString& Datum, const QString& EbayUser,
                              const QString& Artikel, const QString& sUser, long sz);

    // The engine's error of the last row write that failed since the last
    // call, then forgotten: a batch with such a row is not whole.
    std::optional<db::Error> takeFailedWrite();

    // The highest row number of BewertungenTemp, 0 when it is empty: rows
    // inserted later lie above it. Throws on failure, unreported.
    qint64 lastTempRow();
    // Deletes sUser's rows of BewertungenTemp up to and with row `row`, or
    // those above it. Throw on failure, unreported.
    void deleteTempRowsUpTo(const QString& sUser, qint64 row);
    void deleteTempRowsAbove(const QString& sUser, qint64 row);

    // Deletes; failures are reported under modData.
    void deleteTempUser(const QString& sUser);
    void deleteUebersichtUser(const QString& sUser);
    void delete_Eigene_Bewertungen(const QString& sStandardUser);

private:
    void insertOverview(const QStringList& Uebersicht, long Gesamt, const QString& sUser);
    bool insertRow(RatingTable table, int kind, const QString& comment, const QString& role,
                   const QString& date, const QString& member, const QString& item,
                   const QString& owner);
    RatingPage readPage(RatingTable table, const QString& sUser, int kind, long lStartPos,
                        const std::function<void(int)>& progress);
    long count(RatingTable table, const QString& sUser, int kind);

    // True when the day's 24 hours keep one UTC offset, so that a local time
    // on it stands as written; asked once per day.
    bool regularDay(const QDate& day);

    db::Database& m_db;
    db::Statement m_insert[2];
    QHash<qint64, bool> m_regularDays;
    std::optional<db::Error> m_failedWrite;
};

} // namespace velmora::rating
