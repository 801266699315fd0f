/*
 * Builds the program's windows with long or typical texts and hands them to the font sweep, which
 * checks that the texts are shown whole. The set-up stores ratings and a profile once; helper
 * methods then make a main window, member dialog or download dialog in a given state. The sweep
 * receives names and factories instead of finished windows, so a window is built when its factory
 * is called and reads the store and settings of that moment.
 */
#include "rating-analysis/tests/WindowFixture.h"

#include "rating-analysis/core/RezumoSettings.h"
#include "rating-analysis/core/StoreLines.h"
#include "rating-analysis/ui/Main.h"
#include "rating-analysis/ui/Messages.h"
#include "rating-analysis/ui/frmAnzeige.h"
#include "rating-analysis/ui/frmLade.h"
#include "rating-analysis/ui/frmuser.h"

#include "common/widgets/frmAbout.h"
#include "controls/button/ZuvaroButtons.h"
#include "testsupport/FontSweep.h"

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>

namespace velmora::rating::test {

namespace {

const QString kMember = QStringLiteral("hansi");

class Fonts : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // Own ratings, one with a comment longer than its cell, and a member
        // searched before with a stored profile.
        QList<PageRating> own = makeRatings(40);
        // The second row, so that the long comment is visible without scrolling.
        own[1].comment = QStringLiteral("Alles bestens, sehr schnelle Lieferung, gerne wieder, "
                                        "jederzeit wieder, vielen Dank für den reibungslosen Ablauf");
        ASSERT_EQ(storeOwnLines(*m_store, linesOf(own), kMember).rows, 40);
        ASSERT_EQ(replaceTempLines(*m_store, linesOf(makeRatings(30, 100)), kForeign).rows, 30);
        // Eleven overview texts, then the total, then the member. Without this profile the member
        // dialog would have no one in its list to choose.
        ASSERT_TRUE(m_store->save_UebersichtBewertungen(
            {"12", "70", "140", "1", "2", "4", "0", "1", "3", "1234", "99,2%"}, 1480, kForeign));
    }

    // The main window, loaded; `foreign` shows the searched member's ratings.
    std::unique_ptr<QWidget> mainWindow(QSize size, bool foreign)
    {
        // A window apart from the fixture's m_window, which stays unloaded and lends its logic to
        // the member dialog.
        auto w = std::make_unique<ui::frmAnzeige>(*m_store);
        w->Form_Load();
        if (foreign)
            w->logic().showForeign(kForeign);
        // A size of its own is the one it opens at, as a size kept from
        // another screen: a user can make it no larger than the screen.
        if (!size.isEmpty())
            w->resize(size);
        w->show();
        // An empty size stands for the least one, which is read from the window itself after
        // show().
        if (size.isEmpty())
            w->resize(w->minimumSize());
        return w;
    }

    std::unique_ptr<QWidget> memberDialog(bool search)
    {
        auto w = std::make_unique<ui::frmuser>(*m_store, m_window->logic());
        w->cmbUser()->setEditText(kForeign);
        // The one stored profile is that of kForeign, so index 0 is this member.
        w->chooseMember(0);
        if (search)
            w->Zuvaro2_Click();
        return w;
    }

    static std::unique_ptr<QWidget> download(const char* caption, const char* status, const char* counter)
    {
        auto w = std::make_unique<ui::frmLade>(QString::fromUtf8(caption));
        w->setStatus(QString::fromUtf8(status));
        w->setCounter(QString::fromUtf8(counter));
        // A value part of the way, so that the dialog looks as it does during a download.
        w->setProgressValue(40);
        return w;
    }

    const QString kForeign = QStringLiteral("verkaeufer_mit_langem_namen_2026");
};

TEST_F(Fonts, EveryWindowShowsItsTextsWhole)
{
    controls::installZuvaroButtons();
    // The lambdas capture by reference and run within this call, while the fixture and its store
    // are still alive.
    velmora::test::sweepFonts({
        {"frmAnzeige, own ratings, least size", [&] { return mainWindow({}, false); }},
        {"frmAnzeige, own ratings, 1280x800", [&] { return mainWindow({1280, 800}, false); }},
        {"frmAnzeige, other member's ratings, least size", [&] { return mainWindow({}, true); }},
        {"frmAnzeige, no ratings",
         [&] {
             // A member without stored ratings gives the empty window. The standard member is put
             // back before returning, since the settings are shared with the windows built after
             // this one.
             settings().sStandardUser = QStringLiteral("niemand");
             auto w = mainWindow({}, false);
             settings().sStandardUser = kMember;
             return w;
         }},
        {"frmLade, own ratings",
         [] { return download("Einlesevorgang", "Lade Daten aus dem Internet (12 von 25)", "Zeichen Empfangen: 1234567"); }},
        {"frmLade, other member",
         [] {
             return download("Einlesevorgang fremde User", "Lade Daten aus dem Internet",
                             "Analysiere Daten: 1200");
         }},
        {"frmuser, profile", [&] { return memberDialog(false); }},
        {"frmuser, search", [&] { return memberDialog(true); }},
        {"splash", [] { return std::unique_ptr<QWidget>(ui::makeSplash()); }},
        {"frmAbout",
         [] { return std::make_unique<widgets::frmAbout>(nullptr, QIcon(), QStringLiteral("Rezumo")); }},
        {"message, delete own ratings",
         [] {
             // The box is built and handed over but not executed, so it does not wait for an
             // answer.
             return std::unique_ptr<QWidget>(ui::makeMessageBox(
                 nullptr, ui::Box::CriticalYesNo,
                 QStringLiteral("Sind Sie sicher das die eigenen Bewertungen in der Datenbank "
                                "gelöscht werden sollen?"),
                 QStringLiteral("Eigene Bewertungen löschen")));
         }},
    });
}

} // namespace

} // namespace velmora::rating::test
