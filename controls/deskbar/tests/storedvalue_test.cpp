/*
 * Writes five values in turn under one registry key and checks that LoadSettings takes text of
 * exactly 90 bytes and refuses other lengths and a number. Taken text is read byte for byte as the
 * settings record; a refused value leaves the defaults for the screen.
 */
#include "controls/deskbar/FakeShell.h"
#include "controls/deskbar/FormAlign.h"
#include "platform/registry/Registry.h"
#include "testsupport/TempSuite.h"

#include <gtest/gtest.h>

using namespace velmora::appbar;
namespace registry = velmora::registry;

TEST(AppBarStoredValue, NinetyBytesAreTakenWhateverTheValueType)
{
    velmora::test::TempSuite suite;
    fake::FakeShell shell;
    fake::FakeSystem system;
    const QString key = QStringLiteral("Software\\AppBar\\1.4\\Vemb");
    const struct
    {
        const char* name;
        QVariant value;
        bool taken;
    } cases[] = {
        {"text of 90 bytes", QString(90, QLatin1Char('Z')), true},
        {"text of 90 bytes in the Windows code page",
         QString(QString(89, QLatin1Char('Z')) + QChar(0xE4)), true},
        {"text of 89 bytes", QString(89, QLatin1Char('Z')), false},
        {"text of 91 bytes", QString(91, QLatin1Char('Z')), false},
        {"number", QVariant(qint64(90)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bar for each case, so settings taken from one value cannot carry over into the
        // next.
        FormAlign bar(shell, system);
        ASSERT_TRUE(
            registry::write(registry::Hive::CurrentUser, key, QStringLiteral("@"), c.value));
        EXPECT_EQ(bar.LoadSettings(), c.taken);
        if (c.taken) {
            EXPECT_EQ(bar.settings().cbSize, 0x5A5A5A5A);
            EXPECT_EQ(bar.Edge(), 0x5A5A5A5A);
            // The last two bytes of the text fill this field, low byte first: 'Z' then 0xE4 reads
            // as 0xE45A.
            EXPECT_EQ(bar.settings().TaskEntry,
                      c.value.toString().endsWith(QChar(0xE4)) ? 0xE45A : 0x5A5A);
        } else {
            EXPECT_EQ(bar.settings(), AppBarSettings::defaults(system.screen));
        }
    }
}
