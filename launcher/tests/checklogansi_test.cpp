/*
 * Checks that the log is written and read in the Windows ANSI code page with one line per entry,
 * by comparing the raw bytes on disk and then the text shown.
 */
#include "launcher/checklog/CheckLog.h"
#include "testsupport/FakeClock.h"
#include "testsupport/TempSuite.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::launcher;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(CheckLogAnsi, WrittenAndReadInTheAnsiCodePageOneLinePerEntry)
{
    test::TempSuite suite;
    test::FakeClock clock;
    clock.set(QDateTime(QDate(2026, 12, 12), QTime(18, 45, 7)));

    // The "\r\n" inside the text becomes two blanks, so the rest cannot pass for an entry of its
    // own with a later stamp.
    WriteCheckLog(
        QStringLiteral("Verkäufer h\u00e4ndler\r\n12.12.2026 18:45:08 gef\u00e4lscht\u20ac"));
    WriteCheckLog(QStringLiteral("Uhrzeit wird abgeglichen"));
    // Characters beyond the code page: one "?" each, as Windows writes them.
    WriteCheckLog(QString::fromUtf8("ok \u2713 \U0001F600."));

    // The euro sign is stored as byte 0x80. The last character of the third entry takes two UTF-16
    // units in a QString, yet gives a single "?".
    EXPECT_EQ(fileBytes(checkLogFile()),
              QByteArray("12.12.2026 18:45:07 Verk\xe4ufer h\xe4ndler  12.12.2026 18:45:08 "
                         "gef\xe4lscht\x80\r\n"
                         "12.12.2026 18:45:07 Uhrzeit wird abgeglichen\r\n"
                         "12.12.2026 18:45:07 ok ? ?.\r\n"));
    EXPECT_EQ(ShowCheckLog(),
              QStringLiteral("12.12.2026 18:45:07 ok ? ?.\r\n"
                             "12.12.2026 18:45:07 Uhrzeit wird abgeglichen\r\n"
                             "12.12.2026 18:45:07 Verkäufer händler  12.12.2026 18:45:08 "
                             "gefälscht\u20ac\r\n"));
}
