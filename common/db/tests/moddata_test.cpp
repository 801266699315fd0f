/*
 * Exercises the shared database connection, from a first open through failure to recovery, and the
 * conversions between stored values and text. The fixture swaps in a message handler that collects
 * texts and writes a config.ini into a temporary suite. A test steers InitDB() through that file
 * and the registry, then reads the outcome from the unavailable flag, the shared connection and
 * the collected messages. The conversion tests need no database: they compare fixed inputs with
 * expected results and expect errors::Error where an input can't be used.
 */
#include "common/db/DbSettings.h"
#include "common/errors/ErrorReporter.h"
#include "common/db/Schema.h"
#include "common/db/modData.h"

#include "testsupport/TempSuite.h"
#include "platform/registry/Registry.h"

#include <QFile>

#include <ctime>

#include <gtest/gtest.h>

using namespace velmora::db;
using velmora::test::TempSuite;

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class DbInitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The handler captures this, so TearDown has to put the old one back before the fixture is
        // destroyed.
        m_old = setMessageHandler([this](const QString& t) { m_messages << t; });
    }
    void TearDown() override
    {
        // Also runs after a test that closed the connection itself, so it relies on CloseDB()
        // accepting a repeated call.
        CloseDB();
        setMessageHandler(m_old);
    }
    void configure(const QString& database)
    {
        m_suite.writeFile(QStringLiteral("bin/config.ini"),
                          "[Main]\r\nDatabase=" + database.toUtf8() + "\r\n");
    }

    TempSuite m_suite;
    QStringList m_messages;
    MessageHandler m_old;
};

} // namespace

TEST_F(DbInitTest, OpensCreatingTheConfiguredFileRelativeToTheProgramFolder)
{
    configure(QStringLiteral("velmora.db"));
    const QString path = m_suite.programDir() + QStringLiteral("/velmora.db");
    EXPECT_EQ(databasePath(), path);
    EXPECT_EQ(databasePassword(), QStringLiteral("durmelka"));

    ASSERT_TRUE(InitDB());
    EXPECT_FALSE(databaseUnavailable());
    ASSERT_NE(sharedConnection(), nullptr);
    EXPECT_TRUE(sharedConnection()->tableExists(QStringLiteral("TabAuktionenWatcher")));
    EXPECT_TRUE(m_messages.isEmpty());
    // An unencrypted SQLite file begins with this text, so its absence shows that the file was
    // written encrypted.
    EXPECT_FALSE(bytesOf(path).startsWith("SQLite format 3"));

    CloseDB();
    EXPECT_EQ(sharedConnection(), nullptr);
    EXPECT_NO_THROW(CloseDB());
    EXPECT_NO_THROW(DBUpgrade());
}

// Makes a valid file first, then runs InitDB() under each broken configuration. A failed start
// must set the flag, leave no connection, show exactly one message and keep the file's bytes as
// they were.
TEST_F(DbInitTest, FailureShowsTheMessageAndTouchesNothing)
{
    const QString path = m_suite.programDir() + QStringLiteral("/velmora.db");
    {
        // The block ends this connection's life before the bytes are taken for the comparison.
        Database db;
        ASSERT_TRUE(openSharedDatabase(db, path, QStringLiteral("durmelka")));
    }
    const QByteArray before = bytesOf(path);

    struct Case
    {
        const char* name;
        // A null text, as opposed to a database name, selects an ini file without the Database
        // key.
        QString database;
        QString password; // empty: the default
    };
    const Case cases[] = {
        {"missing key", QString(), QString()},
        {"wrong password", QStringLiteral("velmora.db"), QStringLiteral("anders")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's list keeps growing; without this the second case would find two messages
        // instead of one.
        m_messages.clear();
        if (c.database.isNull())
            m_suite.writeFile(QStringLiteral("bin/config.ini"), "[Main]\r\n");
        else
            configure(c.database);
        velmora::registry::write(velmora::registry::Hive::LocalMachine,
                                 QStringLiteral("SOFTWARE\\QUOR GMBH\\Database"),
                                 QStringLiteral("Password"), c.password);
        EXPECT_FALSE(InitDB());
        EXPECT_TRUE(databaseUnavailable());
        EXPECT_EQ(sharedConnection(), nullptr);
        EXPECT_EQ(m_messages, QStringList{QStringLiteral(" Die Datenbank ist zur Zeit nicht erreichbar.")});
        EXPECT_EQ(bytesOf(path), before);
    }
    // A good open afterwards clears the flag.
    velmora::registry::write(velmora::registry::Hive::LocalMachine,
                             QStringLiteral("SOFTWARE\\QUOR GMBH\\Database"),
                             QStringLiteral("Password"), QString());
    // The last round already configured this database, so the change that lets the open succeed is
    // the password set back to empty just above.
    configure(QStringLiteral("velmora.db"));
    EXPECT_TRUE(InitDB());
    EXPECT_FALSE(databaseUnavailable());
}

TEST(DbConversionTest, DatesNumbersAndNulls)
{
    struct DateCase
    {
        const char* in;
        const char* withSeconds; // nullptr: no date
        const char* withoutSeconds;
    };
    // Input has the day first, output the month first: 1.2.2005 becomes 02/01/2005. A missing time
    // reads as midnight. Two-digit years split between 29 and 30, giving 2029 and 1930. An
    // impossible day such as 31.02. is refused, not carried over into March.
    const DateCase dates[] = {
        {"24.12.2005 18:05:09", "12/24/2005 18:05:09", "12/24/2005 18:05"},
        {"24.12.2005", "12/24/2005 00:00:00", "12/24/2005 00:00"},
        {"1.2.2005 8:05", "02/01/2005 08:05:00", "02/01/2005 08:05"},
        {"24.12.1920 18:05:09", "12/24/1920 18:05:09", "12/24/1920 18:05"},
        {"24.12.29 18:05", "12/24/2029 18:05:00", "12/24/2029 18:05"},
        {"24.12.30", "12/24/1930 00:00:00", "12/24/1930 00:00"},
        {"19.11.1970 21:15:00", "11/19/1970 21:15:00", "11/19/1970 21:15"},
        {"2005-12-24 18:05:09", "12/24/2005 18:05:09", "12/24/2005 18:05"}, // as stored
        {"kein Datum", nullptr, nullptr},
        {"", nullptr, nullptr},
        {"31.02.2005", nullptr, nullptr},
    };
    for (const DateCase& c : dates) {
        SCOPED_TRACE(c.in);
        const QString in = QString::fromUtf8(c.in);
        if (c.withSeconds) {
            EXPECT_EQ(toDate(in), QString::fromLatin1(c.withSeconds));
            EXPECT_EQ(toDate2(in), QString::fromLatin1(c.withoutSeconds));
        } else {
            EXPECT_THROW(toDate(in), velmora::errors::Error);
            EXPECT_THROW(toDate2(in), velmora::errors::Error);
        }
    }
    {
        // The hour skipped at the change to summer time is still a date text.
        const QByteArray tz = qgetenv("TZ");
        // In Berlin the clocks went from 02:00 straight to 03:00 that night, so a detour through
        // local time could move 02:30. The C library takes up the changed TZ at tzset().
        qputenv("TZ", "Europe/Berlin");
        tzset();
        EXPECT_EQ(toDate(QStringLiteral("27.03.2005 02:30:00")), QStringLiteral("03/27/2005 02:30:00"));
        // A null value means TZ was not set at all, which differs from set but empty; later tests
        // in this process get back what was there.
        if (tz.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", tz);
        tzset();
    }
    // The table above already proves that this text throws; here just the error's number is read.
    try {
        toDate(QStringLiteral("kein Datum"));
    } catch (const velmora::errors::Error& e) {
        EXPECT_EQ(e.number(), 13);
    }

    EXPECT_EQ(funcCheckNull(QVariant()), QString());
    EXPECT_EQ(funcCheckNull(QVariant(5)), QStringLiteral("5"));
    EXPECT_EQ(funcCheckNull(QVariant(12.5)), QStringLiteral("12,5"));
    // As a double, 0.1f is about 0.10000000149, so the short text requires formatting with float
    // precision.
    EXPECT_EQ(funcCheckNull(QVariant(0.1f)), QStringLiteral("0,1"));
    EXPECT_EQ(funcCheckNull(QVariant(true)), QStringLiteral("True"));
    EXPECT_EQ(funcCheckNull(QVariant(QStringLiteral("O'Brien"))), QStringLiteral("O'Brien"));
    EXPECT_EQ(funcCheckNull(QVariant(QDateTime(QDate(2005, 12, 24), QTime(18, 5, 9)))),
              QStringLiteral("24.12.2005 18:05:09"));
    // A time of midnight is left out of the text, and toDate() puts it back in the check that
    // follows.
    EXPECT_EQ(funcCheckNull(QVariant(QDateTime(QDate(2005, 12, 24), QTime(0, 0)))),
              QStringLiteral("24.12.2005"));
    // What a reader gets back is a date text that the literal functions take.
    EXPECT_EQ(toDate(funcCheckNull(QVariant(QDateTime(QDate(2005, 12, 24), QTime(0, 0))))),
              QStringLiteral("12/24/2005 00:00:00"));

    EXPECT_DOUBLE_EQ(funCDbl(QStringLiteral("12,5")), 12.5);
    EXPECT_DOUBLE_EQ(funCDbl(QStringLiteral("-3600")), -3600.0);
    EXPECT_DOUBLE_EQ(funCDbl(QStringLiteral(" 7 ")), 7.0);
    // Unreadable text and null give 0 here, while the date functions throw.
    EXPECT_DOUBLE_EQ(funCDbl(QStringLiteral("abc")), 0.0);
    EXPECT_DOUBLE_EQ(funCDbl(QString()), 0.0);

    EXPECT_EQ(TextToDate(QStringLiteral("24.12.2005")), QDateTime(QDate(2005, 12, 24), QTime(0, 0)));
    EXPECT_EQ(TextToDate(QStringLiteral("24.12.2005 18:05:09")),
              QDateTime(QDate(2005, 12, 24), QTime(18, 5, 9)));
    // With the zone name between date and time, the date is kept and the time falls back to
    // midnight.
    EXPECT_EQ(TextToDate(QStringLiteral("24.12.05 MEZ 18:05")),
              QDateTime(QDate(2005, 12, 24), QTime(0, 0)));
    EXPECT_EQ(TextToDate(QStringLiteral("24.12.1920 10:00")),
              QDateTime(QDate(1920, 12, 24), QTime(10, 0)));
    EXPECT_THROW(TextToDate(QStringLiteral("Weihnachten")), velmora::errors::Error);
    // End texts: blanks around the date and the zone change nothing.
    for (const char* end : {"24.12.05 18:05:09 MEZ", " 24.12.05 18:05:09  MESZ", "24.12.05 18:05:09"}) {
        QString text = QString::fromLatin1(end);
        EXPECT_EQ(funCDate(text), QDateTime(QDate(2005, 12, 24), QTime(18, 5, 9))) << end;
    }
    QString old = QStringLiteral("20.11.35 18:30:00 MEZ");
    EXPECT_EQ(funCDate(old), QDateTime(QDate(1935, 11, 20), QTime(18, 30)));

    EXPECT_EQ(NullToLong(QVariant()), 0);
    EXPECT_EQ(NullToLong(QVariant(QStringLiteral("001002003"))), 1002003);
    EXPECT_EQ(NullToLong(QVariant(qint64(7))), 7);
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(NullToLong(QVariant(2.5)), 2);
    EXPECT_EQ(NullToLong(QVariant(3.5)), 4);
    // The result is held to the signed 32-bit range. Its lowest value passes, while 2147483648,
    // one above the highest, throws below.
    EXPECT_EQ(NullToLong(QVariant(qint64(-2147483648LL))), -2147483648LL);
    for (const QVariant& bad : {QVariant(QStringLiteral("abc")), QVariant(3e9),
                                QVariant(qint64(2147483648LL))}) {
        SCOPED_TRACE(bad.toString().toStdString());
        EXPECT_THROW(NullToLong(bad), velmora::errors::Error);
    }

    EXPECT_EQ(makeboolean(true), QStringLiteral("True"));
    EXPECT_EQ(makeboolean(false), QStringLiteral("False"));

    QTemporaryDir dir;
    // A folder exists on disk but doesn't count as a file.
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_FALSE(FileExists(dir.filePath(QStringLiteral("nichts"))));
    QFile f(dir.filePath(QStringLiteral("da")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(FileExists(f.fileName()));
}
