/*
 * Checks that a stored password does not show up in config.ini, that subInitApp brings it back
 * into the settings, and that a scrambled one in the file can still be loaded.
 */
#include "mail-manager/core/PasswordStore.h"
#include "mail-manager/core/Settings.h"

#include "common/settingsfile/Crypt.h"
#include "testsupport/TempSuite.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace velmora::postelo;

namespace {

QByteArray configText(const velmora::test::TempSuite& suite)
{
    QFile f(suite.configIni());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs under a private session bus with gnome-keyring (with_keyring.sh).
TEST(PasswordStore, SecretServiceKeepsThePasswordOutOfTheFile)
{
    ASSERT_FALSE(qgetenv("DBUS_SESSION_BUS_ADDRESS").isEmpty());
    velmora::test::TempSuite suite;
    suite.writeFile(QStringLiteral("bin/config.ini"), "[Konto]\r\nAuth=1\r\n");
    ASSERT_TRUE(storePassword(QStringLiteral("Gehéim 2026!")));
    const QByteArray text = configText(suite);
    // Passes with an empty entry or with none. The line end right after the equals sign tells an
    // empty value from a filled one.
    EXPECT_TRUE(text.contains("Kennwort=\r\n") || !text.contains("Kennwort=")) << text.constData();
    subInitApp();
    EXPECT_EQ(settings().Kennwort, QStringLiteral("Gehéim 2026!"));

    // A value in the scrambled form of the file is still read.
    const QString scrambled =
        velmora::settingsfile::Crypt(QStringLiteral("alt"), velmora::settingsfile::cryptKey(), true);
    suite.writeFile(QStringLiteral("bin/config.ini"), "[Konto]\r\nKennwort=" + scrambled.toUtf8() + "\r\n");
    EXPECT_EQ(loadPassword(), QStringLiteral("alt"));
    // The settings are shared by the whole process, so they are put back to their defaults for
    // tests that follow.
    settings() = Settings();
}

} // namespace
