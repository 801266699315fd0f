/*
 * Builds the program's windows with realistic content and hands them to sweepFonts, which checks
 * that their texts fit. The fixture first copies templates and definitions into the test
 * directory, then reads three mails and stores them so that lists and panels have something to
 * show. The test passes labelled factories instead of finished widgets, so a window comes into
 * being only when its factory is called. Mail fields travel from the main window to frmMail
 * through a replaced opener, which the fixture removes again at its end.
 */
#include "mail-manager/core/Composer.h"
#include "mail-manager/core/Einlesen.h"
#include "mail-manager/core/SalesList.h"
#include "mail-manager/tests/PosteloFixture.h"
#include "mail-manager/ui/Postelo.h"
#include "mail-manager/ui/UiPrompter.h"
#include "mail-manager/ui/frmEinlesen.h"
#include "mail-manager/ui/frmMail.h"
#include "mail-manager/ui/frmMain.h"
#include "mail-manager/ui/frmOptionen.h"
#include "mail-manager/ui/frmchange.h"

#include "common/widgets/frmAbout.h"
#include "controls/button/ZuvaroButtons.h"
#include "testsupport/FontSweep.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

namespace velmora::postelo::test {

namespace {

using namespace ui;

class Fonts : public PosteloFixture
{
protected:
    Fonts()
    {
        suite.writeFile(QStringLiteral("bin/Vorlagen.ini"), sourceFile(QStringLiteral("bin/Vorlagen.ini")));
        for (const QString& name :
             QDir(QStringLiteral(POSTELO_SOURCE_DIR "/bin/templates")).entryList({QStringLiteral("*.dat")}))
            suite.writeFile(QStringLiteral("bin/") + name, sourceFile(QStringLiteral("bin/templates/") + name));
        useShippedDefinitions();
        // A purchase, a sale and a direct sale: rows in the list, a party and a
        // sale in the panels.
        for (const char* mail : {"kauf.txt", "verkauf.txt", "sofortkauf.txt"}) {
            Einlesen r;
            // Reading has to come before taking over, and a fresh Einlesen for each mail keeps one
            // result from leaking into the next. EXPECT is used because the fatal ASSERT macros
            // return from the function, which a constructor does not allow.
            EXPECT_NE(r.cmdEinlesen(fixture(mail)), Einlesen::Kind::None);
            EXPECT_TRUE(r.cmdUebernehmen());
        }
        // The opener is static and captures this fixture, so it would dangle if the destructor did
        // not clear it. It keeps the fields instead of opening a window.
        frmMain::setMailWindowOpener([this](frmMain&, const MailFields& f) { m_fields = f; });
    }
    ~Fonts() override { frmMain::setMailWindowOpener({}); }

    // The main window showing list `list` (Verkauf, Einkauf, Alle, Abgeschlossen).
    static std::unique_ptr<QWidget> mainWindow(int list)
    {
        auto w = std::make_unique<frmMain>();
        w->cmdListe_Click(list);
        return w;
    }

    // The mail window as "Email Senden" opens it for the first sale.
    std::unique_ptr<QWidget> mailWindow()
    {
        // The click runs the opener, which fills m_fields before frmMail is built from them. The
        // main window is gone once this returns; only the copied fields are needed.
        frmMain main;
        main.cmdSenden_Click();
        return std::make_unique<frmMail>(m_fields);
    }

    static std::unique_ptr<QWidget> reader(const char* mail)
    {
        // The clipboard is filled before the click, as the form is given no other input. Each call
        // overwrites the text of the one before.
        QApplication::clipboard()->setText(fixture(mail));
        auto w = std::make_unique<frmEinlesen>();
        w->cmdEinlesen_Click();
        return w;
    }

    // The main window the dialogs open over, shown.
    QWidget* owner()
    {
        // Built on first use and then shared by later calls, so dialogs open over the same window.
        if (!m_owner) {
            m_owner = mainWindow(Alle);
            m_owner->show();
        }
        return m_owner.get();
    }

    MailFields m_fields;
    // Must outlive the dialogs parented to it: a QWidget deletes its children, and the unique_ptr
    // holding such a dialog would then delete it a second time.
    std::unique_ptr<QWidget> m_owner;
};

TEST_F(Fonts, EveryWindowShowsItsTextsWhole)
{
    // Comes before the sweep, so it is in place when the first window is built.
    controls::installZuvaroButtons();
    velmora::test::sweepFonts({
        {"frmMain, Alle", [] { return mainWindow(Alle); }},
        {"frmMain, Verkauf", [] { return mainWindow(Verkauf); }},
        {"frmMain, Einkauf", [] { return mainWindow(Einkauf); }},
        {"frmMain, Abgeschlossen", [] { return mainWindow(Abgeschlossen); }},
        {"frmMain, least size",
         [] {
             auto w = mainWindow(Alle);
             // Shown first, so that the minimum size read next includes whatever showing the
             // window changes about it.
             w->show();
             w->resize(w->minimumSize());
             return w;
         }},
        {"frmOptionen, first page", [] { return std::make_unique<ui::frmOptionen>(); }},
        {"frmOptionen, second page",
         [] {
             // Here the page is switched before the window has been shown; the entry below does it
             // in the opposite order.
             auto w = std::make_unique<ui::frmOptionen>();
             w->Zuvaro2_Click();
             return w;
         }},
        // Over the main window, as the menu opens it; the taller page chosen
        // once the window stands.
        {"frmOptionen over the main window, second page chosen as it shows",
         [this] {
             auto w = std::make_unique<ui::frmOptionen>(owner());
             w->show();
             w->Zuvaro2_Click();
             return w;
         }},
        {"frmEinlesen, empty", [] { return std::make_unique<ui::frmEinlesen>(); }},
        {"frmEinlesen, a sale read", [] { return reader("verkauf.txt"); }},
        {"frmEinlesen, a purchase read", [] { return reader("kauf.txt"); }},
        {"frmMail", [&] { return mailWindow(); }},
        {"frmchange", [] { return std::make_unique<ui::frmchange>(); }},
        {"splash", [] { return std::unique_ptr<QWidget>(ui::makeSplash()); }},
        {"frmAbout", [] { return std::make_unique<widgets::frmAbout>(); }},
        {"message",
         [] {
             // The unique_ptr takes over the returned box. The long question makes the text span
             // more than a short message would.
             return std::unique_ptr<QWidget>(ui::messageBox(
                 Prompter::Icon::Question, QStringLiteral("Postelo"),
                 QStringLiteral("Diese Auktionsnummer existiert schon in der Datenbank, soll diese "
                                "Email trotzdem gespeichert werden?"), true));
         }},
    });
}

} // namespace

} // namespace velmora::postelo::test
