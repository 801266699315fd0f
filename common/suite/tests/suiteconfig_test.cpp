/*
 * Checks the suite's settings layer from the bottom up: the text conversions first, then typed
 * reads and writes on a real config.ini in a temporary suite, and last the address templates. The
 * conversion tests run tables of texts, in which an expected error number of 0 means that the
 * conversion must succeed. Failures are compared by error number through errorNumberOf.
 */
#include "common/errors/ErrorReporter.h"
#include "common/suite/AddressTemplates.h"
#include "common/suite/IniValues.h"
#include "common/suite/SuiteConfig.h"
#include "testsupport/ErrorNumber.h"
#include "testsupport/TempSuite.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::suite;

using velmora::test::errorNumberOf;

TEST(IniValues, WholeNumbers)
{
    // Halves go to the even neighbour: "2,5" gives 2 but "3,5" gives 4, and "-0,5" gives 0.
    // 2147483647 is the last value that fits; one more is error 6, not 13, because the text is
    // still a number.
    struct Case
    {
        const char* text;
        qint32 value;
        int error;
    } cases[] = {
        {"0", 0, 0},          {"6", 6, 0},    {"-1", -1, 0},
        {" 3 ", 3, 0},        {"2,5", 2, 0},  {"3,5", 4, 0},
        {"2.5", 2, 0},        {"-0,5", 0, 0}, {"2147483647", 2147483647, 0},
        {"2147483648", 0, 6}, {"", 0, 13},    {"drei", 0, 13},
        {"True", 0, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No case expects -99, so a conversion that stored nothing would show up.
        qint32 v = -99;
        EXPECT_EQ(errorNumberOf([&] { v = iniLong(QString::fromUtf8(c.text)); }), c.error);
        if (!c.error) {
            EXPECT_EQ(v, c.value);
        }
    }
}

TEST(IniValues, Booleans)
{
    // "0,4" is true because any number other than 0 counts, even one that would round to 0. The
    // empty text is an error here and not false.
    struct Case
    {
        const char* text;
        bool value;
        int error;
    } cases[] = {
        {"True", true, 0}, {"False", false, 0}, {"true", true, 0},    {"FALSE", false, 0},
        {"0", false, 0},   {"-1", true, 0},     {"1", true, 0},       {"0,4", true, 0},
        {"", false, 13},   {"ja", false, 13},   {"Wahr!", false, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts as the opposite of the expected value, so the comparison below holds only if
        // iniBool really gave a result.
        bool v = !c.value;
        EXPECT_EQ(errorNumberOf([&] { v = iniBool(QString::fromUtf8(c.text)); }), c.error);
        if (!c.error) {
            EXPECT_EQ(v, c.value);
        }
    }
}

TEST(IniValues, DatesRoundTripInGermanForm)
{
    // Reading accepts single digits and a missing time or seconds, while writing has one form:
    // "1.2.2026 8:05" comes back as "01.02.2026 08:05:00".
    struct Case
    {
        const char* text;
        QDateTime value;
        const char* written;
    } cases[] = {
        {"12.12.2026 18:45:07", QDateTime(QDate(2026, 12, 12), QTime(18, 45, 7)),
         "12.12.2026 18:45:07"},
        {"1.2.2026 8:05", QDateTime(QDate(2026, 2, 1), QTime(8, 5)), "01.02.2026 08:05:00"},
        {"24.12.2026", QDateTime(QDate(2026, 12, 24), QTime(0, 0)), "24.12.2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QDateTime d = iniDate(QString::fromUtf8(c.text));
        EXPECT_EQ(d, c.value);
        EXPECT_EQ(generalDate(d), QString::fromUtf8(c.written));
    }
    // A day that does not exist and an hour past 23 are refused and not carried over into the next
    // month or day; a time without a date is refused too.
    for (const char* bad : {"", "morgen", "31.02.2026", "24.12.2026 25:00", "12:00"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(errorNumberOf([&] { iniDate(QString::fromUtf8(bad)); }), 13);
    }
}

// The German form as the general date formatter writes it, at the edges of
// the day and of the years it can show.
TEST(IniValues, GeneralDateWritesLikeTheDateFormatter)
{
    // The milliseconds show that the time is cut and not rounded, and that 00:00:00.500 is not
    // midnight. The year 999 needs its leading zero. The year 10000, the year -5 and the invalid
    // date lie outside what generalDate builds by hand and go to the formatter.
    const QDateTime cases[] = {
        QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999)),
        QDateTime(QDate(1899, 12, 30), QTime(0, 0)),
        QDateTime(QDate(1970, 11, 19), QTime(21, 15)),
        QDateTime(QDate(2026, 1, 2), QTime(0, 0, 0, 500)),
        QDateTime(QDate(999, 3, 4), QTime(5, 6, 7)),
        QDateTime(QDate(9999, 12, 31), QTime(0, 0)),
        QDateTime(QDate(10000, 1, 1), QTime(8, 0)),
        QDateTime(QDate(-5, 1, 1), QTime(8, 0)),
        QDateTime(),
    };
    for (const QDateTime& d : cases) {
        SCOPED_TRACE(d.toString(Qt::ISODateWithMs).toStdString());
        // The expected text comes from Qt's formatter with the same midnight rule, so the
        // hand-built form is held to it case by case.
        const QString expected = d.time() == QTime(0, 0)
                                     ? d.date().toString(QStringLiteral("dd.MM.yyyy"))
                                     : d.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        EXPECT_EQ(generalDate(d).toStdString(), expected.toStdString());
    }
}

TEST(SuiteConfig, TypedReadsAndWrites)
{
    test::TempSuite suite;
    const QString ini = configFile();
    EXPECT_EQ(ini, suite.binDir() + QStringLiteral("/config.ini"));
    ASSERT_TRUE(
        INISetValue(ini, QStringLiteral("Timer"), QStringLiteral("Seller"), QStringLiteral("4")));
    ASSERT_TRUE(INISetValue(ini, QStringLiteral("Timer"), QStringLiteral("Sellerenabled"),
                            QStringLiteral("True")));
    ASSERT_TRUE(INISetValue(ini, QStringLiteral("Timer"), QStringLiteral("Sellertime"),
                            QStringLiteral("03.01.2027 09:30:00")));

    // Equal to no stored date, so a read that gives it back must have found no key.
    const QDateTime fallback(QDate(2000, 1, 1), QTime(1, 2));
    // Section and key are spelled differently from the write above; they match without regard to
    // case.
    EXPECT_EQ(readLong(ini, QStringLiteral("timer"), QStringLiteral("SELLER"), QStringLiteral("0")),
              4);
    EXPECT_EQ(
        readLong(ini, QStringLiteral("Timer"), QStringLiteral("Watcher"), QStringLiteral("0")), 0);
    // The default is the opposite of the stored value, so True can only come from the file.
    EXPECT_TRUE(readBool(ini, QStringLiteral("Timer"), QStringLiteral("Sellerenabled"),
                         QStringLiteral("False")));
    EXPECT_EQ(readDate(ini, QStringLiteral("Timer"), QStringLiteral("Sellertime"), fallback),
              QDateTime(QDate(2027, 1, 3), QTime(9, 30)));
    EXPECT_EQ(readDate(ini, QStringLiteral("Timer"), QStringLiteral("Watchertime"), fallback),
              fallback);

    // A present but empty key is a value that does not convert.
    ASSERT_TRUE(
        INISetValue(ini, QStringLiteral("Timer"), QStringLiteral("Watchertime"), QString()));
    EXPECT_EQ(errorNumberOf([&] {
                  readDate(ini, QStringLiteral("Timer"), QStringLiteral("Watchertime"), fallback);
              }),
              13);

    // The write never makes a folder.
    EXPECT_FALSE(INISetValue(suite.programDir() + QStringLiteral("/nirgends/config.ini"),
                             QStringLiteral("Main"), QStringLiteral("Hinweis"),
                             QStringLiteral("no")));
    // A false result alone would not show that the folder was left unmade.
    EXPECT_FALSE(QFile::exists(suite.programDir() + QStringLiteral("/nirgends")));
}

TEST(AddressTemplates, GermanSiteAndOtherSites)
{
    AddressTemplates t = buildAddressTemplates();
    const QString item =
        QStringLiteral("http://cgi.ebay.de/ws/eBayISAPI.dll?ViewItem%26item=[#Artikel#]%26rd=1");
    const QString seller =
        QStringLiteral("http://cgi6.ebay.de/ws/"
                       "eBayISAPI.dll?MfcISAPICommand=ViewListedItems%26userid=[#Verkaeufer#]"
                       "%26include=0%26since=-1%26sort=8%26rows=0");
    ASSERT_TRUE(t.sURLArtikel.endsWith(QStringLiteral("loc=") + item));
    ASSERT_TRUE(t.sURLVerkaeufer.endsWith(QStringLiteral("loc=") + seller));
    // What stands before the marketplace address is cut out by length, which is right only because
    // the ending was asserted above.
    const QString prefix = t.sURLArtikel.chopped(item.size());
    EXPECT_EQ(t.sURLVerkaeufer.chopped(seller.size()), prefix);
    // "%26" belongs to the marketplace address alone; the redirect's own query keeps its plain
    // "&".
    EXPECT_FALSE(prefix.contains(QStringLiteral("%26")));

    applySiteDomain(t, QStringLiteral("ebay.at"));
    // Only the marketplace part changes and the prefix stays as it was. QString(item) makes a copy
    // because replace works in place and item is const.
    EXPECT_EQ(t.sURLArtikel,
              prefix + QString(item).replace(QStringLiteral("ebay.de"), QStringLiteral("ebay.at")));
    EXPECT_FALSE(t.sURLVerkaeufer.contains(QStringLiteral("ebay.de")));
    EXPECT_TRUE(t.sURLVerkaeufer.contains(QStringLiteral("cgi6.ebay.at/")));
}
