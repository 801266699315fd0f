#pragma once

#include "common/db/Database.h"
#include "common/errors/ErrorReporter.h"

#include <QDateTime>
#include <QHash>
#include <QList>

#include <utility>

// Reading the columns of a row the way the launcher's records need them: a
// Null text is empty and a Null number 0, but a date or flag that is Null (or
// no date) cannot become one and fails like any other bad value.
namespace velmora::data::rowvalues {

// Index of a result column; a missing column throws.
int column(const db::Statement& st, const char* name);

QDateTime requireDate(const db::Statement& st, int column);

// Column indexes of one result set, looked up once per name; a missing
// column throws at every use, like column().
class Columns
{
public:
    explicit Columns(const db::Statement& st) : m_st(st) {}
    int operator()(const char* name);

private:
    const db::Statement& m_st;
    QList<std::pair<const char*, int>> m_found;
};

// requireDate over the rows of one read: a text met before gives its date
// again without a second conversion (each one asks the time zone rules).
class Dates
{
public:
    QDateTime require(const db::Statement& st, int column);

private:
    QHash<QString, QDateTime> m_seen;
};
// A number column: Null is 0, anything else goes through funcCheckNullLng.
long longValue(const db::Statement& st, int column);
bool requireFlag(const db::Statement& st, int column);

// Runs one value's read; a failure is reported under the data module and the
// procedure named. True to go on (the member keeps what it had), false when
// the reader is to be left.
template <class Read> bool readValue(const char* procedure, Read&& read)
{
    return errors::runHandled("modData", procedure, read) != errors::Handled::Leave;
}

// Runs a reader's body under the data module's own handler: a failure is
// reported under the procedure named; retry runs the body again, go on keeps
// what `result` holds so far, leave (and end) gives no list.
template <class List, class Body>
List readReporting(const char* procedure, List& result, Body&& body)
{
    const errors::Handled handled = errors::runHandled("modData", procedure, [&] {
        result = List();
        body();
    });
    return handled == errors::Handled::Leave ? List() : result;
}

// A date as the launcher writes it: to the second, or to the minute.
QString secondsText(const QDateTime& value);
QString minutesText(const QDateTime& value);

} // namespace velmora::data::rowvalues
