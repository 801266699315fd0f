/*
 * Records how far a sale has come in its Auktionen row: a flag, a date and the Status text. Both
 * entry points find the row by the sale's id and write it with one UPDATE inside a transaction; a
 * negative row number skips the write and still returns true. They differ in the text: SaveStatus
 * derives it from the record's dates, SaveStatusMail takes that of the given state.
 */
#include "mail-manager/core/Status.h"

#include "mail-manager/core/Auktionen.h"
#include "mail-manager/core/PosteloDb.h"

#include "common/db/Database.h"
#include "common/errors/ErrorReporter.h"

namespace velmora::postelo {

namespace {

const QString kFailed = QStringLiteral("Beim Speichern der Auktionsdaten ist ein Fehler aufgetreten:");

void writeState(qint64 row, int index, bool reached, const QDateTime& date, const QString* status)
{
    // The column names have to be put into the SQL text, as a bound parameter can only stand for a
    // value.
    const StateInfo& st = stateInfo(index);
    QString sql = QStringLiteral("UPDATE Auktionen SET \"") + QString::fromUtf8(st.flagColumn) +
                  QStringLiteral("\" = ?1, \"") + QString::fromUtf8(st.dateColumn) +
                  QStringLiteral("\" = ?2");
    if (status)
        sql += QStringLiteral(", Status = ?4");
    // The row is ?3 with or without a status, so the first three binds are the same in both cases.
    sql += QStringLiteral(" WHERE rowid = ?3");
    Query q(sql);
    q->bind(1, reached).bind(2, db::dateText(date)).bind(3, static_cast<long long>(row));
    if (status)
        q->bind(4, *status);
    q->exec();
}

void writeStatus(qint64 row, const QString& status)
{
    Query q(QStringLiteral("UPDATE Auktionen SET Status = ?1 WHERE rowid = ?2"));
    q->bind(1, status).bind(2, static_cast<long long>(row));
    q->exec();
}

} // namespace

bool SaveStatus(tAuktion& oAuktion, qint16 Index)
{
    VELMORA_PROC("modGlobal", "Public Function SaveStatus(oAuktion As tAuktion, Index As Integer) As Boolean");
    return recordOperation(kFailed, false, [&] {
        const QStringList texts = statusTexts();
        db::Transaction tx(connection());
        const qint64 row = saleRow(oAuktion.AuktionsID);
        if (row >= 0) {
            QString status;
            // Searched from the top down, so the highest dated state wins: dates on 1 and 4 give
            // texts[4]. With no date at all the text stays empty.
            for (int i = kStateCount - 1; i >= 0; --i)
                if (!isZeroDate(oAuktion.StatusDatum[i])) {
                    status = texts[i];
                    break;
                }
            if (Index >= 0 && Index < kStateCount) {
                const QDateTime d = oAuktion.StatusDatum[Index];
                const bool reached = !isZeroDate(d);
                writeState(row, Index, reached, reached ? d : zeroDate(), &status);
            } else {
                // An Index outside the states changes no flag or date, but the text is still
                // brought up to date.
                writeStatus(row, status);
            }
        }
        tx.commit();
        return true;
    });
}

bool SaveStatusMail(const QString& sAuktionsID, const QDateTime& Datum, qint16 Index)
{
    VELMORA_PROC("modGlobal", "Public Function SaveStatusMail(sAuktionsID As String, Datum As Date, Index As Integer) As Boolean");
    return recordOperation(kFailed, false, [&] {
        const QStringList texts = statusTexts();
        db::Transaction tx(connection());
        const qint64 row = saleRow(sAuktionsID);
        if (row >= 0) {
            // Stops a bad Index before stateInfo and texts are read with it; SaveStatus accepts
            // one.
            if (Index < 0 || Index >= kStateCount)
                throw errors::Error(9, QStringLiteral("Index außerhalb des gültigen Bereichs"));
            writeState(row, Index, true, Datum.isValid() ? Datum : zeroDate(), &texts[Index]);
        }
        tx.commit();
        return true;
    });
}

} // namespace velmora::postelo
