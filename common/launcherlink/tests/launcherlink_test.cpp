/*
 * Runs a real DdeServer as the launcher and a LauncherLink as the tool in one process and compares
 * what each side hears. Both depend on the event loop, so the tests pump it through waitFor until
 * a condition holds. Covered are the order of writes, the start-text rule, a launcher that is
 * absent and one that lacks the item.
 */
#include "common/launcherlink/LauncherLink.h"

#include "common/launcherlink/LauncherItems.h"

#include "platform/dde/DdeClient.h"
#include "platform/dde/DdeServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using velmora::dde::DdeServer;
using velmora::link::LauncherLink;

namespace {

// Pumps events in slices of at most 10 ms until the condition holds or the time is up. The
// condition is asked once more at the end, so one met during the last slice still counts.
template <typename Pred>
bool waitFor(Pred pred, int ms = 60000)
{
    QDeadlineTimer deadline(ms);
    while (!pred() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return pred();
}

// Points XDG_RUNTIME_DIR at a fresh temporary directory for each test and puts the former value
// back afterwards, so that the tests keep apart from the user's session and from each other.
class LauncherLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_old = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", m_old); }

    QTemporaryDir m_runtime;
    QByteArray m_old;
};

} // namespace

// The tool hears the launcher's writes to its own item, in order, and nothing
// of the other items; its commands reach the launcher.
TEST_F(LauncherLinkTest, ItemWritesArriveInOrderAndCommandsGoOut)
{
    DdeServer launcher(QStringLiteral("QuorVelmora"), QStringLiteral("Talk"));
    // This text is not the start text LauncherLink knows for the item, so it is expected as the
    // first value at the link.
    launcher.addItem(QStringLiteral("txtQH"), QStringLiteral("start"));
    launcher.addItem(QStringLiteral("txtQR"));
    ASSERT_TRUE(launcher.listen()) << qPrintable(launcher.errorString());
    QStringList heard;
    QObject::connect(&launcher, &DdeServer::executeRequested,
                     [&](quint64, const QString& command) { heard.append(command); });

    // Spelled differently from the server's "txtQH" on purpose: item names match without regard to
    // case.
    LauncherLink link(QStringLiteral("TXTQH"));
    QStringList values;
    QObject::connect(&link, &LauncherLink::itemChanged, [&](const QString& v) { values.append(v); });
    link.connectToLauncher(60000);
    ASSERT_TRUE(waitFor([&] { return link.isLinked(); }));
    ASSERT_TRUE(link.execute(QStringLiteral("QH")));
    ASSERT_TRUE(waitFor([&] { return heard.size() == 1; }));

    // Written before the others, so if it leaked through it would show up between "start" and the
    // first "nix".
    launcher.setItem(QStringLiteral("txtQR"), QStringLiteral("other"));
    // The repeated pair shows that equal values are neither merged nor dropped: one value at the
    // link plus four writes makes five.
    for (const char* v : {"nix", "123", "nix", "123"})
        launcher.setItem(QStringLiteral("txtQH"), QLatin1String(v));
    ASSERT_TRUE(waitFor([&] { return values.size() == 5; }));
    EXPECT_EQ(values, (QStringList{QStringLiteral("start"), QStringLiteral("nix"),
                                   QStringLiteral("123"), QStringLiteral("nix"),
                                   QStringLiteral("123")}));
    EXPECT_EQ(heard, QStringList{QStringLiteral("QH")});

    link.disconnectFromLauncher();
    // Checked without waiting, because the flag must fall within the call itself.
    EXPECT_FALSE(link.isLinked());
    EXPECT_FALSE(link.execute(QStringLiteral("QH-Close")));
}

// An item nobody has written since the launcher started holds its start text,
// which reaches no tool; what the launcher writes afterwards always does, even
// when it reads like a start text. A value written before the link stood is
// handed on as the link's value.
TEST_F(LauncherLinkTest, StartTextIsNoDataButEveryWriteIs)
{
    DdeServer launcher(QStringLiteral("QuorVelmora"), QStringLiteral("Talk"));
    // Takes the real table of items, so the server starts with the same texts that LauncherLink
    // leaves out.
    for (const auto& [item, text] : velmora::link::launcherItems())
        launcher.addItem(item, text);
    ASSERT_TRUE(launcher.listen()) << qPrintable(launcher.errorString());
    launcher.setItem(QStringLiteral("txtQN"), QStringLiteral("nix"));
    // Of two writes before the link only the latest can be seen, hence "4711" and not "nix" in the
    // case for txtQN.
    launcher.setItem(QStringLiteral("txtQN"), QStringLiteral("4711"));

    struct Case
    {
        const char* item;
        const char* atLink; // what the tool hears when the link stands, nullptr: nothing
    };
    const Case cases[] = {
        {"TextServer", nullptr}, {"txtQR", nullptr}, {"txtQB", nullptr},
        {"txtQH", nullptr},      {"TXTQT", nullptr}, {"txtQP", nullptr},
        {"txtQS", nullptr},      {"txtQL", nullptr}, {"txtQN", "4711"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const QString item = QString::fromLatin1(c.item);
        // Lives for one round only, so each item is linked by a new client while the server and
        // its items carry on.
        LauncherLink link(item);
        QStringList heard;
        QObject::connect(&link, &LauncherLink::itemChanged, [&](const QString& v, bool atLink) {
            heard.append((atLink ? QStringLiteral("link:") : QStringLiteral("write:")) + v);
        });
        link.connectToLauncher(60000);
        ASSERT_TRUE(waitFor([&] { return link.isLinked(); }));
        // Dereferenced unchecked: every item in the cases needs a start text, and "TXTQT" shows
        // that the lookup ignores case too.
        const QString start = *velmora::link::startTextOf(item);
        const QString nix = QStringLiteral("nix");
        // The start text sits between two other writes, so the test notices if it is dropped as a
        // write and not just at the link.
        for (const QString& v : {nix, start, nix, QStringLiteral("123")})
            launcher.setItem(item, v);
        QStringList expected{QStringLiteral("write:nix"), QStringLiteral("write:") + start,
                             QStringLiteral("write:nix"), QStringLiteral("write:123")};
        // For txtQN this gives five entries, "link:4711" and then the four writes; the other items
        // expect the four writes alone.
        if (c.atLink)
            expected.prepend(QStringLiteral("link:") + QLatin1String(c.atLink));
        // Waits for at least the expected number, so a surplus value shows up in the comparison
        // below instead of running into the timeout.
        ASSERT_TRUE(waitFor([&] { return heard.size() >= expected.size(); }));
        EXPECT_EQ(heard.join(QStringLiteral(" | ")).toStdString(),
                  expected.join(QStringLiteral(" | ")).toStdString());
    }
}

// Without a launcher the tool runs unlinked and sends nothing.
TEST_F(LauncherLinkTest, NoLauncherFailsWithoutBlocking)
{
    LauncherLink link(QStringLiteral("txtQT"));
    bool changed = false;
    QObject::connect(&link, &LauncherLink::linkedChanged, [&](bool) { changed = true; });
    // The client is a child object of the link, which lets the test reach it and listen to
    // connectFailed directly.
    auto* client = link.findChild<velmora::dde::DdeClient*>();
    ASSERT_NE(client, nullptr);
    bool gaveUp = false;
    QObject::connect(client, &velmora::dde::DdeClient::connectFailed, [&] { gaveUp = true; });
    int failed = 0;
    QObject::connect(&link, &LauncherLink::linkFailed, [&] { ++failed; });
    link.connectToLauncher(60000);
    ASSERT_TRUE(waitFor([&] { return gaveUp; }));
    // No further wait: the waiting link must have failed by the time connectFailed is heard, and
    // the tool must be told once, not once per signal.
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(link.isLinked());
    // The flag was false from the start, so setLinked has no change to report.
    EXPECT_FALSE(changed);
    EXPECT_FALSE(link.execute(QStringLiteral("QT")));
}

// A launcher without the tool's item refuses the link: told as a failure, and
// the conversation that stands is no link.
TEST_F(LauncherLinkTest, ALauncherWithoutTheItemFailsTheLink)
{
    DdeServer launcher(QStringLiteral("QuorVelmora"), QStringLiteral("Talk"));
    // The server offers another item than the one linked below, so the connection can succeed
    // while the link is refused.
    launcher.addItem(QStringLiteral("txtQH"));
    ASSERT_TRUE(launcher.listen()) << qPrintable(launcher.errorString());
    LauncherLink link(QStringLiteral("txtQT"));
    bool changed = false;
    QObject::connect(&link, &LauncherLink::linkedChanged, [&](bool) { changed = true; });
    int failed = 0;
    QObject::connect(&link, &LauncherLink::linkFailed, [&] { ++failed; });
    link.connectToLauncher(60000);
    // Waits on linkFailed, since connectFailed is not expected from a launcher that is listening.
    ASSERT_TRUE(waitFor([&] { return failed > 0; }));
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(link.isLinked());
    EXPECT_FALSE(changed);
    EXPECT_FALSE(link.execute(QStringLiteral("QT")));
}
