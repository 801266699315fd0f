/*
 * Plays whole sessions with the main window and its dialogs, and saves numbered pictures at chosen
 * moments. Ratings come from the test market, and requests come from an in-process DDE launcher
 * whose txtQR item is changed. Since downloads, stores and dialogs hold the calling code until
 * they end, the tests act from inside them, through timers and the progress bar's valueChanged
 * signal. These callbacks use flags to fire once and capture locals by reference, so timers are
 * stopped before the locals are left. A few checks on counts and flags make sure that the intended
 * moments were really reached.
 */
#include "rating-analysis/tests/RatingFixture.h"

#include "rating-analysis/core/RezumoSettings.h"
#include "rating-analysis/ui/Messages.h"
#include "rating-analysis/ui/UserDialogs.h"
#include "rating-analysis/ui/frmAnzeige.h"
#include "rating-analysis/ui/frmLade.h"
#include "rating-analysis/ui/frmuser.h"

#include "common/launcherlink/LauncherLink.h"
#include "common/support/modIConnect.h"
#include "common/widgets/chbox.h"
#include "platform/dde/DdeServer.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace velmora::rating::test {

namespace {

// The main window with its member dialogs, beside a stand-in launcher.
struct Scene
{
    explicit Scene(RatingStore& store) : window(store), users(store, window)
    {
        // The item exists before showLinked() starts to listen, and it starts at "nix", so the
        // first request can be set directly.
        launcher.addItem(QStringLiteral("txtQR"), QStringLiteral("nix"));
        // The callback keeps this, so a Scene must stay at the address where it was built.
        window.setUserDialog([this](const QString& member) { users.show(member); });
    }
    // The order of these members matters: users is built with a reference to window, so window has
    // to come first, and on destruction users goes before it.
    dde::DdeServer launcher{QStringLiteral("QuorVelmora"), QStringLiteral("Talk")};
    ui::frmAnzeige window;
    ui::UserDialogs users;
};

// Pictures of the windows for a person to look at; runs only when
// REZUMO_SHOT_DIR names a folder.
class Shots : public RatingFixture
{
protected:
    void SetUp() override
    {
        RatingFixture::SetUp();
        // Without a folder nothing global is changed, and TearDown() tests the same condition, so
        // set-up and clean-up stay paired.
        if (dir.isEmpty())
            return;
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", m_suite.programDir().toUtf8());
        support::setCheckInet(false);
        // Settings left by other tests are dropped. With hansi as the standard user, the
        // launcher's "Open" checks hansi's ratings, which is why the tests serve them.
        settings() = Settings();
        settings().sStandardUser = QStringLiteral("hansi");
        ui::setMessageHook([](const ui::ShownMessage&) { return true; });
    }
    void TearDown() override
    {
        if (!dir.isEmpty()) {
            ui::setMessageHook({});
            qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
        }
        RatingFixture::TearDown();
    }

    // Loads and shows the main window, linked to the stand-in launcher.
    bool showLinked(ui::frmAnzeige& window, dde::DdeServer& launcher)
    {
        // The server has to listen before makeconnection(), which looks for it. The link comes up
        // through the event loop, hence the wait; false means that listening failed or the link
        // did not come in time.
        if (!launcher.listen())
            return false;
        window.Form_Load();
        window.makeconnection();
        window.resize(1100, 700);
        window.show();
        return waitFor([&] { return window.link().isLinked(); });
    }

    // The whole screen where there is one, as the user sees it.
    void save(QWidget& w, const QString& name) const
    {
        // On a real screen the picture is not limited to w: dialogs lying over it are in it too.
        // Offscreen, only w itself is painted.
        const QPixmap shot = QGuiApplication::platformName() == QLatin1String("offscreen")
                                 ? w.grab()
                                 : QGuiApplication::primaryScreen()->grabWindow(0);
        shot.save(dir + QLatin1Char('/') + name);
    }

    // Read once when the fixture is built, so set-up, test and clean-up agree on whether pictures
    // are wanted.
    const QString dir = qEnvironmentVariable("REZUMO_SHOT_DIR");

private:
    QByteArray m_oldRuntime;
};

TEST_F(Shots, WindowsAsAUserSeesThem)
{
    if (dir.isEmpty())
        GTEST_SKIP() << "REZUMO_SHOT_DIR not set";
    // Slow pages keep the download dialog open long enough for the 5 ms timer below to catch it.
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
        // The modal download dialog runs inside the check, so only a timer gets at it. With no
        // modal widget, or another one, the cast gives null. Above 120 the bar is visibly filled,
        // and the counter stops after two pictures.
        auto* lade = qobject_cast<ui::frmLade*>(QApplication::activeModalWidget());
        if (lade && lade->progressBar()->value() > 120 && shot < 2) {
            lade->grab().save(dir + QStringLiteral("/02-download-") + QString::number(++shot) +
                              QStringLiteral(".png"));
        }
    });
    poll.start(5);
    // A request is a change of the item: it goes to "nix" first, then to the command.
    launcher.setItem(QStringLiteral("txtQR"), QStringLiteral("nix"));
    launcher.setItem(QStringLiteral("txtQR"), QStringLiteral("Open"));
    // 200 rows only prove that the first page is full, which is true before all 450 are stored; so
    // the check must have ended as well.
    ASSERT_TRUE(waitFor(
        [&] {
            return m_store->read_Bewertungen(QStringLiteral("hansi"), 1).size() == 200 &&
                   !window.logic().checkRunning();
        },
        30000));
    poll.stop();
    window.grab().save(dir + QStringLiteral("/03-list-450.png"));
    window.logic().Command1_Click();
    window.grab().save(dir + QStringLiteral("/04-positive.png"));
    window.logic().Command2_Click();
    window.grab().save(dir + QStringLiteral("/05-neutral.png"));
    window.logic().Command3_Click();
    window.grab().save(dir + QStringLiteral("/06-negative.png"));
    window.logic().cmdalleanzeigen_Click();
    // 450 rows make the pages 1 - 200, 201 - 400 and 401 - 450, so two steps lead to the last one.
    window.logic().cmdnext_Click();
    window.logic().cmdnext_Click();
    window.grab().save(dir + QStringLiteral("/07-last-page.png"));

    ui::frmuser user(*m_store, window.logic(), &window);
    // The reachability test is replaced by one that succeeds, so the dialog goes on to ask the
    // test market.
    user.setPing([] { return true; });
    user.cmbUser()->setEditText(QStringLiteral("anna_a"));
    user.show();
    user.Zuvaro3_Click();
    user.grab().save(dir + QStringLiteral("/08-profile.png"));
    user.Zuvaro2_Click();
    user.grab().save(dir + QStringLiteral("/09-search-panel.png"));
    user.close();
    window.close();
}

// A member named through the launcher while a search stores its ratings: the
// store goes on, then the member's profile opens over the searched list.
TEST_F(Shots, ANameSentDuringASearch)
{
    if (dir.isEmpty())
        GTEST_SKIP() << "REZUMO_SHOT_DIR not set";
    serveRatings(QStringLiteral("anna_a"), 450);
    serveRatings(QStringLiteral("bert_b"), 37);
    const auto shoot = [&](QWidget& w, const char* name) { save(w, QLatin1String(name)); };

    Scene scene(*m_store);
    ASSERT_TRUE(showLinked(scene.window, scene.launcher));
    ui::frmAnzeige& window = scene.window;
    ui::UserDialogs& users = scene.users;
    dde::DdeServer& launcher = scene.launcher;

    // The info label tells the store phase from other uses of the same progress bar.
    const QString storing =
        QStringLiteral("Bewertungen werden in der Datenbank zwischengespeichert!");
    bool named = false;
    bool shotWhileKept = false;
    // The signal is handled directly, in the middle of the store loop. At value 250 the name is
    // sent, once. It may reach the window only some steps later, so each further change looks
    // again whether keptRequest() holds it, and takes the picture the first time it does.
    QObject::connect(window.progressBar(), &QProgressBar::valueChanged, [&](int value) {
        if (window.lblinfo()->text() != storing)
            return;
        if (!named && value == 250) {
            named = true;
            launcher.setItem(QStringLiteral("txtQR"), QStringLiteral("nix"));
            launcher.setItem(QStringLiteral("txtQR"), QStringLiteral("bert_b"));
        }
        if (!shotWhileKept && window.logic().keptRequest() == QLatin1String("bert_b")) {
            shotWhileKept = true;
            shoot(window, "11-name-kept-during-store.png");
        }
    });
    // Remembers the search dialog, so that the timer below does not take it for the profile that
    // is to follow.
    ui::frmuser* search = nullptr;
    int profiles = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        ui::frmuser* u = users.current();
        // Waits until a dialog other than the search is visible and no run is going on. Closing it
        // afterwards lets the window's own code continue.
        if (!u || u == search || !u->isVisible() || window.logic().busy())
            return;
        ++profiles;
        shoot(*u, "12-profile-after-the-search.png");
        u->close();
    });
    poll.start(200);
    // users.show() below returns only when the dialog is closed, so the steps inside it are queued
    // here and run in the dialog's event loop.
    QTimer::singleShot(0, &window, [&] {
        search = users.current();
        search->cmbUser()->setEditText(QStringLiteral("anna_a"));
        search->Zuvaro2_Click();
        for (int k = 0; k < 3; ++k)
            search->kindBox(k)->setValue(true);
        // Qt emits no clicked signal for setChecked(), so the handler is called by hand.
        search->option(0)->setChecked(true);
        search->Option1_Click(0);
        // A condition that is never true makes waitFor() a plain pause of 300 ms, in which events
        // and painting go on.
        waitFor([] { return false; }, 300);
        shoot(*search, "10-search-for-anna_a.png");
        search->cmdsuche_Click();
    });
    users.show(QString());
    // The search dialog is done with; a later dialog at the same address must not be mistaken for
    // it.
    search = nullptr;
    ASSERT_TRUE(waitFor([&] { return profiles == 1; }, 30000));
    waitFor([] { return false; }, 300);
    shoot(window, "13-list-after-the-profile.png");
    poll.stop();
    EXPECT_TRUE(shotWhileKept);
    window.close();
}

// The other members' dialog open while a check runs (the launcher's "Open"),
// then while a search stores: its refresh and search show off during the run
// and on again after it, when a click on them works.
TEST_F(Shots, MemberDialogDuringARun)
{
    if (dir.isEmpty())
        GTEST_SKIP() << "REZUMO_SHOT_DIR not set";
    serveRatings(QStringLiteral("hansi"), 450);
    serveRatings(QStringLiteral("anna_a"), 450);
    serveRatings(QStringLiteral("bert_b"), 37);
    const auto shoot = [&](QWidget& w, const QString& name) {
        // Painted as a run's own yield lets it paint.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        save(w, name);
    };
    // A click as the window system delivers it, at the button's middle.
    const auto click = [](QWidget* button) {
        // The click goes to the top-level window, with the button's middle in window coordinates.
        // Qt then finds the widget and applies its enabled state itself, so a button that is off
        // does not react.
        QTest::mouseClick(button->window()->windowHandle(), Qt::LeftButton, {},
                          button->mapTo(button->window(), button->rect().center()));
    };

    Scene scene(*m_store);
    ASSERT_TRUE(showLinked(scene.window, scene.launcher));
    ui::frmAnzeige& window = scene.window;
    ui::UserDialogs& users = scene.users;
    dde::DdeServer& launcher = scene.launcher;

    // Shots along the check: its download (slow pages), its store, its end.
    m_market.setPieces(8, 60);
    bool downloadShot = false;
    bool storeShot = false;
    int clicksDuringRun = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* lade = qobject_cast<ui::frmLade*>(QApplication::activeModalWidget());
        if (!downloadShot && lade && lade->progressBar()->value() > 100) {
            downloadShot = true;
            shoot(window, QStringLiteral("20-dialog-during-the-download.png"));
        }
    });
    QObject::connect(window.progressBar(), &QProgressBar::valueChanged, [&](int value) {
        ui::frmuser* u = users.current();
        // Waits for a point well inside the store of the check: a dialog is there, a run is going
        // on and the bar stands at exactly 300. The flag also keeps this handler quiet during the
        // later search.
        if (storeShot || !u || value != 300 || !window.logic().busy())
            return;
        storeShot = true;
        // A click on the refresh, shown off, asks nothing.
        const qsizetype asked = m_market.requests().size();
        click(u->refreshButton());
        // Any request the market gets because of the click would make this number rise above 0,
        // which is checked at the end.
        clicksDuringRun += int(m_market.requests().size() - asked);
        shoot(window, QStringLiteral("21-dialog-during-the-store.png"));
        u->Zuvaro2_Click();
        shoot(window, QStringLiteral("22-search-panel-during-the-store.png"));
        u->Zuvaro4_Click();
    });
    // Queued for the dialog's own loop, since users.show() holds this function until the dialog
    // closes.
    QTimer::singleShot(0, &window, [&] {
        ui::frmuser* u = users.current();
        u->cmbUser()->setEditText(QStringLiteral("bert_b"));
        waitFor([] { return false; }, 300);
        shoot(window, QStringLiteral("19-dialog-before-the-check.png"));
        poll.start(20);
        // busy() is still false until the request arrives, so the wait below also asks for four
        // market requests; otherwise it could end before the check has begun.
        launcher.setItem(QStringLiteral("txtQR"), QStringLiteral("Open"));
        // The check runs inside this wait, as inside the dialog's own loop.
        waitFor([&] { return m_market.requests().size() >= 4 && !window.logic().busy(); }, 60000);
        poll.stop();
        waitFor([] { return false; }, 300);
        shoot(window, QStringLiteral("23-dialog-after-the-check.png"));
        // The slow pages were only for the check. The same click that did nothing during the store
        // now has to load bert_b's profile.
        m_market.setPieces(1);
        click(u->refreshButton());
        waitFor([] { return false; }, 300);
        shoot(window, QStringLiteral("24-profile-clicked-after-the-check.png"));

        // The dialog's own search: its buttons are off while it stores.
        u->Zuvaro2_Click();
        u->cmbUser()->setEditText(QStringLiteral("anna_a"));
        for (int k = 0; k < 3; ++k)
            u->kindBox(k)->setValue(true);
        u->option(0)->setChecked(true);
        u->Option1_Click(0);
        bool searchShot = false;
        // The connection is kept in a variable because its handler uses searchShot, a local of
        // this lambda. It must be cut before the lambda ends.
        const auto during =
            QObject::connect(window.progressBar(), &QProgressBar::valueChanged, [&](int value) {
                if (searchShot || value != 100 ||
                    window.lblinfo()->text() !=
                        QStringLiteral("Bewertungen werden in der Datenbank zwischengespeichert!"))
                    return;
                searchShot = true;
                shoot(window, QStringLiteral("25-search-storing.png"));
            });
        click(u->searchButton());
        QObject::disconnect(during);
    });
    users.show(QString());
    EXPECT_TRUE(downloadShot);
    EXPECT_TRUE(storeShot);
    EXPECT_EQ(clicksDuringRun, 0);
    // Index 11 of the stored overview is the member's total, here the 37 ratings served for
    // bert_b. It proves that the refresh after the check worked; the 450 rows below prove the same
    // for the search.
    EXPECT_EQ(m_store->read_UebersichtBewertungen(QStringLiteral("bert_b")).value(11),
              QStringLiteral("37"));
    EXPECT_EQ(m_store->read_AnzahlTemp(QStringLiteral("anna_a")), 450);
    waitFor([] { return false; }, 300);
    shoot(window, QStringLiteral("26-after-the-search.png"));
    window.close();
}

} // namespace

} // namespace velmora::rating::test
