#include "rating-analysis/tests/RatingFixture.h"

#include "rating-analysis/core/RezumoSettings.h"
#include "rating-analysis/ui/Messages.h"
#include "rating-analysis/ui/frmAnzeige.h"
#include "rating-analysis/ui/frmLade.h"
#include "rating-analysis/ui/frmuser.h"

#include "common/launcherlink/LauncherLink.h"
#include "common/support/modIConnect.h"
#include "platform/dde/DdeServer.h"

#include <QApplication>
#include <QComboBox>
#include <QProgressBar>
#include <QTimer>

namespace velmora::rating::test {

namespace {

// Pictures of the windows for a person to look at; runs only when
// REZUMO_SHOT_DIR names a folder.
class Shots : public RatingFixture
{
};

TEST_F(Shots, WindowsAsAUserSeesThem)
{
    const QString dir = qEnvironmentVariable("REZUMO_SHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "REZUMO_SHOT_DIR not set";
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", m_suite.programDir().toUtf8());
    support::setCheckInet(false);
    settings() = Settings();
    settings().sStandardUser = QStringLiteral("hansi");
    ui::setMessageHook([](const ui::ShownMessage&) { return true; });
    m_market.setPieces(4, 30);
    serveRatings(QStringLiteral("hansi"), 450);
    serveRatings(QStringLiteral("anna_a"), 1234, 0);

    dde::DdeServer launcher(QStringLiteral("QuorVelmora"), QStringLiteral("Talk"));
    launcher.addItem(QStringLiteral("txtQR"), QStringLiteral("txtQR"));
    ASSERT_TRUE(launcher.listen());
    ui::frmAnzeige window(*m_store);
    window.Form_Load();
    window.makeconnection();
    window.resize(1100, 700);
    window.show();
    ASSERT_TRUE(waitFor([&] { return window.link().isLinked(); }));
    window.grab().save(dir + QStringLiteral("/01-start-empty.png"));

    int shot = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* lade = qobject_cast<ui::frmLade*>(QApplication::activeModalWidget());
        if (lade && lade->progressBar()->value() > 120 && shot < 2) {
            lade->grab().save(dir + QStringLiteral("/02-download-") + QString::number(++shot) +
                              QStringLiteral(".png"));
        }
    });
    poll.start(5);
    launcher.setItem(QStringLiteral("txtQR"), QStringLiteral("nix"));
    launcher.setItem(QStringLiteral("txtQR"), QStringLiteral("Open"));
    ASSERT_TRUE(waitFor([&] { return m_store->read_Bewertungen(QStringLiteral("hansi"), 1).size() == 200 &&
                                     !window.logic().checkRunning(); }, 30000));
    poll.stop();
    window.grab().save(dir + QStringLiteral("/03-list-450.png"));
    window.logic().Command1_Click();
    window.grab().save(dir + QStringLiteral("/04-positive.png"));
    window.logic().Command2_Click();
    window.grab().save(dir + QStringLiteral("/05-neutral.png"));
    window.logic().Command3_Click();
    window.grab().save(dir + QStringLiteral("/06-negative.png"));
    window.logic().cmdalleanzeigen_Click();
    window.logic().cmdnext_Click();
    window.logic().cmdnext_Click();
    window.grab().save(dir + QStringLiteral("/07-last-page.png"));

    ui::frmuser user(*m_store, window.logic(), &window);
    user.setPing([] { return true; });
    user.cmbUser()->setEditText(QStringLiteral("anna_a"));
    user.show();
    user.Zuvaro3_Click();
    user.grab().save(dir + QStringLiteral("/08-profile.png"));
    user.Zuvaro2_Click();
    user.grab().save(dir + QStringLiteral("/09-search-panel.png"));
    user.close();
    window.close();
    ui::setMessageHook({});
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

} // namespace

} // namespace velmora::rating::test
