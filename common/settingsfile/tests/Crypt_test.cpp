/*
 * Checks Crypt in both directions: text to uppercase hex pairs, pairs back to text, and the fixed
 * text a failure gives instead of an exception. Most cases pass their key explicitly, so the
 * expected digits can be worked out by hand. The last test goes through cryptKey() and needs its
 * TempSuite before it writes the registry value.
 */
#include "common/settingsfile/Crypt.h"

#include "common/support/modHTML2Text.h"
#include "platform/registry/Registry.h"
#include "testsupport/TempSuite.h"

#include <gtest/gtest.h>

using namespace velmora::settingsfile;

namespace {
const QString kFail(21, QLatin1Char('x'));
}

TEST(Crypt, ScramblesCharacterByCharacterWithTheRepeatingKey)
{
    const QString key = QStringLiteral("ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ(Crypt("ABC", key, true), "000000");
    EXPECT_EQ(Crypt("", key, true), "");
    // Position 18 uses the key's first character again.
    EXPECT_EQ(Crypt(key + "A", key, true), QString(36, QLatin1Char('0')));
    // 'a' ^ 'A' = 0x20, and a code below 16 keeps its leading zero.
    EXPECT_EQ(Crypt("a@", key, true), "2002");
    // ÿ has code 255; 255 XOR 65 ('A') is 190, which is BE.
    EXPECT_EQ(Crypt(QStringLiteral("ÿ"), key, true), "BE");
}

TEST(Crypt, DescramblesPairsInEitherCase)
{
    const QString key = defaultCryptKey();
    EXPECT_EQ(Crypt("4a", key, false), Crypt("4A", key, false));
    EXPECT_EQ(Crypt("4A0", key, false).size(), 1); // an odd last digit is ignored
    EXPECT_EQ(Crypt("4", key, false), "");
    EXPECT_EQ(Crypt("", key, false), "");

    QString all;
    for (int i = 0; i < 256; ++i)
        all += velmora::support::ansiChar(i);
    // Codes 0 to 255 each become one pair, so 256 characters give 512 digits.
    const QString stored = Crypt(all, key, true);
    EXPECT_EQ(stored.size(), 512);
    EXPECT_EQ(Crypt(stored, key, false), all);
    EXPECT_EQ(Crypt(Crypt("Kennwort äöü €", key, true), key, false), "Kennwort äöü €");
}

TEST(Crypt, FailuresGiveTwentyOneX)
{
    const QString key = defaultCryptKey();
    // One bad pair spoils the whole text, wherever it stands: "zz41" fails although 41 is a good
    // pair, and a blank or a sign is no hex digit.
    for (const char* bad : {"4G", "zz41", "41 2", "-1"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Crypt(bad, key, false), kFail);
    }
    EXPECT_EQ(Crypt("abc", QString(), true), kFail);
    EXPECT_EQ(Crypt("4141", QString(), false), kFail);
    // With no character to scramble the empty key does no harm, so this gives "" and not the
    // failure text.
    EXPECT_EQ(Crypt("", QString(), true), "");
}

TEST(Crypt, KeyComesFromTheSettingWithTheBuiltInOneAsDefault)
{
    velmora::test::TempSuite suite;
    EXPECT_EQ(defaultCryptKey().size(), 17);
    EXPECT_EQ(cryptKey(), defaultCryptKey());
    ASSERT_TRUE(velmora::registry::write(velmora::registry::Hive::LocalMachine,
                                         "SOFTWARE\\QUOR GMBH\\Scrambling", "CryptKey",
                                         QStringLiteral("K")));
    EXPECT_EQ(cryptKey(), "K");
    // Another key restores other characters without any error.
    EXPECT_NE(Crypt(Crypt("geheim", "K", true), defaultCryptKey(), false), "geheim");
}
