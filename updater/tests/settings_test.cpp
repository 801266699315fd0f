/*
 * Checks how the updater's settings are put together from the config file and the registry, and
 * which proxy entries pass validation. The tests that touch a store first create a TempSuite, then
 * seed values with profile::setString or writeRegistry and read them back through the loader.
 * Proxy values in the registry outrank those in the config file, so a test that wants to see the
 * config values has to load before anything is saved to the registry.
 */
#include "updater/core/UpdaterError.h"
#include "updater/core/UpdaterSettings.h"
#include "updater/tests/UpdaterTestSupport.h"

#include "platform/profile/Profile.h"
#include "testsupport/TempSuite.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::updater;
using namespace velmora::updater::test;

TEST(UpdaterSettings, NothingSavedGivesAClearBox)
{
    velmora::test::TempSuite suite;
    const LoadedSettings s = fnGetPfadeFaktorFromINI();
    EXPECT_EQ(s.languageIndex, 0);
    EXPECT_EQ(s.proxy.box, 0);
    EXPECT_TRUE(s.proxy.server.isEmpty());
    EXPECT_TRUE(s.proxy.port.isEmpty());
}

TEST(UpdaterSettings, ConfigUntilTheRegistryHoldsTheProxy)
{
    velmora::test::TempSuite suite;
    const QString ini = suite.configIni();
    profile::setString(ini, QStringLiteral("Update"), QStringLiteral("Proxy"), QStringLiteral("1"));
    profile::setString(ini, QStringLiteral("Update"), QStringLiteral("Server"), QStringLiteral("cfg.proxy"));
    profile::setString(ini, QStringLiteral("Update"), QStringLiteral("Port"), QStringLiteral("3128"));
    profile::setString(ini, QStringLiteral("Lang"), QStringLiteral("Sprache"), QStringLiteral("2"));
    LoadedSettings s = fnGetPfadeFaktorFromINI();
    EXPECT_EQ(s.languageIndex, 2);
    EXPECT_EQ(s.proxy.box, 1);
    EXPECT_EQ(s.proxy.server, QStringLiteral("cfg.proxy"));
    EXPECT_EQ(s.proxy.port, QStringLiteral("3128"));

    Save_proxy(ProxyFields{2, QStringLiteral("reg.proxy"), QStringLiteral("8080")});
    EXPECT_EQ(readRegistry(QStringLiteral("PROXY"), QStringLiteral("Proxy")), QStringLiteral("2"));
    // The config file still holds box 1, cfg.proxy and 3128, so this second load proves that the
    // registry values win.
    s = fnGetPfadeFaktorFromINI();
    EXPECT_EQ(s.proxy.box, 2);
    EXPECT_EQ(s.proxy.server, QStringLiteral("reg.proxy"));
    EXPECT_EQ(s.proxy.port, QStringLiteral("8080"));
    // Box 2 splits the traffic: the index goes through the proxy, the downloads do not.
    EXPECT_TRUE(s.proxy.indexUsesProxy());
    EXPECT_FALSE(s.proxy.downloadsUseProxy());
}

TEST(UpdaterSettings, BadNumbersFailWithTheLoadersSource)
{
    velmora::test::TempSuite suite;
    writeRegistry(QStringLiteral("PROXY"), QStringLiteral("Proxy"), QStringLiteral("ja"));
    try {
        // The result is dropped because the call has to throw. If it returned, FAIL would leave
        // the test at once.
        fnGetPfadeFaktorFromINI();
        FAIL() << "a box value that is no number must fail";
    } catch (const UpdaterError& e) {
        EXPECT_EQ(e.number, 13);
        EXPECT_TRUE(e.source.startsWith(QStringLiteral("ini::fnGetPfadeFaktorFromINI ")));
    }
    // 7 parses as a number but is no state of the box, so being numeric is not enough.
    writeRegistry(QStringLiteral("PROXY"), QStringLiteral("Proxy"), QStringLiteral("7"));
    EXPECT_THROW(fnGetPfadeFaktorFromINI(), UpdaterError);
}

TEST(UpdaterSettings, ValuesAreReadWhole)
{
    velmora::test::TempSuite suite;
    // The last path part has 300 characters, more than a 256-character buffer could hold. The
    // folder is not created, so the saved text has to come back whether or not it exists.
    const QString folder = suite.programDir() + QStringLiteral("/") + QString(300, QLatin1Char('v'));
    profile::setString(suite.configIni(), QStringLiteral("Main"), QStringLiteral("Vorlagen"), folder);
    EXPECT_EQ(templateFolder(), folder);
    EXPECT_EQ(configValue(QStringLiteral("Main"), QStringLiteral("Missing"), QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST(UpdaterSettings, TemplateFolderDefault)
{
    velmora::test::TempSuite suite;
    EXPECT_EQ(templateFolder(), suite.programDir() + QStringLiteral("/Vorlagen"));
}

TEST(UpdaterSettings, ProxyEntriesCheck)
{
    struct Case
    {
        QString server, port;
        bool valid;
    };
    // The port must be a whole number in the TCP range: 31a8 contains a letter, 0 lies below the
    // range and 70000 above its end at 65535.
    const Case cases[] = {
        {QStringLiteral("proxy"), QStringLiteral("3128"), true},
        {QString(), QStringLiteral("3128"), false},
        {QStringLiteral("proxy"), QString(), false},
        {QStringLiteral("proxy"), QStringLiteral("31a8"), false},
        {QStringLiteral("proxy"), QStringLiteral("0"), false},
        {QStringLiteral("proxy"), QStringLiteral("70000"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.server + QLatin1Char(':') + c.port).toStdString());
        EXPECT_EQ(proxyEntriesValid(ProxyFields{1, c.server, c.port}), c.valid);
    }
}
