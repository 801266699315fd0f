/*
 * Reads and edits the names in tabUser and counts a member's rows in Bewertungeneigen, each
 * function with its own statement on the caller's connection. Errors go through reportedStep,
 * which is given a fallback value, except in save_UserStandard, which swallows them and answers
 * false.
 */
#include "common/data/UserData.h"

#include "common/db/Database.h"
#include "common/data/Reported.h"

namespace velmora::data {

QStringList read_AllUserStandard(db::Database& db)
{
    VELMORA_PROC("modData", "Public Function read_AllUserStandard() As Collection");
    return reportedStep("modData", "read_AllUserStandard", QStringList(), [&] {
        auto query = db.prepare(QStringLiteral("SELECT DISTINCT Usernamen FROM tabUser"));
        // Local to the step, so a read that fails midway gives the empty fallback, not the names
        // read so far.
        QStringList names;
        while (query.step())
            names.append(query.text(0));
        return names;
    });
}

bool save_UserStandard(db::Database& db, const QString& sUser)
{
    VELMORA_PROC("modData", "Public Function save_UserStandard(sUser As String) As Boolean");
    try {
        // Prepared inside the try as well, so a missing table also ends in false.
        auto insert = db.prepare(QStringLiteral("INSERT INTO tabUser (Usernamen) VALUES (?)"));
        insert.bind(1, sUser).exec();
        return true;
    } catch (...) {
        return false;
    }
}

bool deleteStandardUser(db::Database& db, const QString& sUser)
{
    VELMORA_PROC("modData", "Public Function deleteStandardUser(sUser As String) As Boolean");
    return reportedStep("modData", "deleteStandardUser", false, [&] {
        auto del = db.prepare(QStringLiteral("DELETE FROM tabUser WHERE Usernamen = ?"));
        del.bind(1, sUser).exec();
        return false;
    });
}

long read_Anzahl(db::Database& db, const QString& sUser)
{
    VELMORA_PROC("modData", "Public Function read_Anzahl(sUser As String) As Long");
    return reportedStep("modData", "read_Anzahl", 0L, [&] {
        auto query = db.prepare(
            QStringLiteral("SELECT count(*) AS Anzahl FROM Bewertungeneigen WHERE Usereigen = ?"));
        query.bind(1, sUser);
        // count(*) without grouping yields a row even when nothing matches, so "no ratings" is a
        // regular 0 and looks the same as a failed read.
        return query.step() ? static_cast<long>(query.number("Anzahl")) : 0L;
    });
}

} // namespace velmora::data
