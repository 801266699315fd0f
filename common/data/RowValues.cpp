/*
 * Turns result columns into the values that records hold, and dates back into text. Date reading
 * tries the fixed stored form first and hands other texts to db::parseDate; what neither can read
 * ends in error 13 with the column's name. Columns and Dates save repeated work over the rows of
 * one read, so one object of each should serve the whole loop.
 */
#include "common/data/RowValues.h"

#include "common/data/WatcherTable.h"

namespace velmora::data::rowvalues {

namespace {

[[noreturn]] void typeMismatch(const db::Statement& st, int column)
{
    // The engine's own wording for a value that does not fit its target.
    throw errors::Error(13, QStringLiteral("Typen unverträglich (") + st.columnName(column) +
                                QLatin1Char(')'));
}

int digits(const QChar* p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const int d = p[i].unicode() - '0';
        if (d < 0 || d > 9)
            return -1;
        v = v * 10 + d;
    }
    return v;
}

// The stored form "yyyy-MM-dd HH:mm:ss", read without the cost of a format parser.
QDateTime fastIso(const QString& t)
{
    // Length and separators are checked before any digit is read, which keeps the fixed offsets
    // below inside the text. A bare "2024-05-01" has 10 characters, not 19, and gets an invalid
    // result that sends the caller to db::parseDate.
    if (t.size() != 19 || t[4] != u'-' || t[7] != u'-' || t[10] != u' ' || t[13] != u':' ||
        t[16] != u':')
        return {};
    const QChar* p = t.constData();
    const QDate day(digits(p, 4), digits(p + 5, 2), digits(p + 8, 2));
    const QTime time(digits(p + 11, 2), digits(p + 14, 2), digits(p + 17, 2));
    if (!day.isValid() || !time.isValid())
        return {};
    return QDateTime(day, time);
}

} // namespace

int column(const db::Statement& st, const char* name)
{
    const int c = st.columnIndex(QString::fromUtf8(name));
    if (c < 0)
        throw db::Error(0, QStringLiteral("Spalte fehlt: ") + QString::fromUtf8(name));
    return c;
}

QDateTime requireDate(const db::Statement& st, int column)
{
    if (st.isNull(column))
        typeMismatch(st, column);
    const QString text = st.text(column);
    QDateTime d = fastIso(text);
    if (!d.isValid())
        d = db::parseDate(text);
    if (!d.isValid())
        typeMismatch(st, column);
    return d;
}

int Columns::operator()(const char* name)
{
    // Compares the pointers, not the letters: the same name at another address is simply looked up
    // and noted again. The pointer is kept, so names must outlive this object, as string literals
    // do.
    for (const auto& [known, index] : m_found)
        if (known == name)
            return index;
    const int c = column(m_st, name);
    m_found.append({name, c});
    return c;
}

QDateTime Dates::require(const db::Statement& st, int column)
{
    if (st.isNull(column))
        typeMismatch(st, column);
    const QString text = st.text(column);
    const auto seen = m_seen.constFind(text);
    if (seen != m_seen.cend())
        return *seen;
    QDateTime d = fastIso(text);
    if (!d.isValid())
        d = db::parseDate(text);
    if (!d.isValid())
        typeMismatch(st, column);
    // Only a date that could be read is remembered; a bad text throws above and fails again in the
    // next row that holds it.
    m_seen.insert(text, d);
    return d;
}

long longValue(const db::Statement& st, int column)
{
    return funcCheckNullLng(st.value(column));
}

bool requireFlag(const db::Statement& st, int column)
{
    if (st.isNull(column))
        typeMismatch(st, column);
    return st.flag(column);
}

QString secondsText(const QDateTime& value)
{
    return db::dateText(value);
}

QString minutesText(const QDateTime& value)
{
    if (!value.isValid())
        return QString();
    // Written from the fields: a second QDateTime would ask the time zone
    // rules again, and the whole minute of a valid time is valid too.
    QString text = db::dateText(value);
    // Relies on the text ending in two digits for the seconds: "2024-05-01 12:34:56" becomes
    // "2024-05-01 12:34:00".
    text.chop(2);
    return text + QStringLiteral("00");
}

} // namespace velmora::data::rowvalues
