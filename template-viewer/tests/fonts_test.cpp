/*
 * Runs the main window and the standard texts window through the shared font sweep, with some long
 * names among their texts. The fixture prepares settings and templates on disk, and each factory
 * builds a fresh window when the sweep calls it.
 */
#include "template-viewer/core/GlintavoGlobal.h"
#include "template-viewer/ui/Messages.h"
#include "template-viewer/ui/frmMain.h"
#include "template-viewer/ui/frmTexte.h"

#include "controls/button/ZuvaroButtons.h"
#include "testsupport/FontSweep.h"
#include "testsupport/TempSuite.h"

#include <QFile>
#include <gtest/gtest.h>

namespace velmora::glintavo::ui {

namespace {

class Fonts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // HOME is moved into the suite's folder so that desktop and documents do not resolve to
        // the user's own; TearDown puts it back.
        m_home = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(m_suite.programDir() + QStringLiteral("/home")));
        m_suite.writeFile(QStringLiteral("bin/Glintavo.ini"),
                          "[Ersetzen]\nVorschau=1\nSpeichern=0\n"
                          "[#Versandbedingungen#]\n-!-Auswahl-!-=1\nBrief=Als Brief\n"
                          "Paket und Päckchen ins Ausland=Als Paket\n");
        m_suite.writeFile(QStringLiteral("Vorlagen/Sommerkleider und Strandmode.html"),
                          "<html><head><title>T</title></head><body>x</body></html>");
        m_suite.writeFile(QStringLiteral("Vorlagen/Mode/c.html"), "<html><body>C</body></html>");
        // The second factory builds frmTexte without a main window or its Form_Load, so the ini
        // path is set here.
        global().gsIniDatei = m_suite.binDir() + QStringLiteral("/Glintavo.ini");
        m_oldHook = setMessageHook([](const ShownMessage&) { return QMessageBox::Ok; });
    }
    void TearDown() override
    {
        setMessageHook(m_oldHook);
        qputenv("HOME", m_home);
        // Returns the process-wide settings to their defaults for the next test.
        global() = Global();
    }

    test::TempSuite m_suite;
    MessageHook m_oldHook;
    QByteArray m_home;
};

} // namespace

TEST_F(Fonts, EveryWindowShowsItsTextsWhole)
{
    controls::installZuvaroButtons();
    test::sweepFonts({
        {"Vorlagenauswahl",
         [] {
             auto w = std::make_unique<frmMain>();
             w->show();
             w->Form_Load();
             return std::unique_ptr<QWidget>(std::move(w));
         }},
        {"Standardtexte auswählen", [] { return std::unique_ptr<QWidget>(new frmTexte(QIcon{})); }},
    });
}

} // namespace velmora::glintavo::ui
