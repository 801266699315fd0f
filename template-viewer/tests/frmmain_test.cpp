/*
 * Drives the main window as a user would and checks tree, history, preview, export and border. The
 * fixture writes settings and templates first, because the window reads them in Form_Load; start
 * then shows the window and waits for the first page. Page loads run asynchronously, so a step
 * that starts one is followed by waitForPage before the page is examined. Messages are caught by a
 * hook and collected in m_messages instead of waiting for a click.
 */
#include "template-viewer/core/GlintavoGlobal.h"
#include "template-viewer/ui/Messages.h"
#include "template-viewer/ui/frmMain.h"

#include "testsupport/CallStackRows.h"
#include "testsupport/FormChecks.h"
#include "testsupport/TempSuite.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QTest>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <functional>

using namespace velmora::glintavo;
using namespace velmora::glintavo::ui;

namespace {

// The marker makes a missing file fail a comparison instead of passing as an empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QByteArray page(const char* title, const char* body)
{
    return QByteArray("<html><head><title>") + title + "</title></head><body>" + body +
           "</body></html>";
}

// Holds one window with its settings, templates and collected messages. m_seen carries the load
// count from one wait to the next, so tests must wait for the loads they start, or a leftover load
// would satisfy a later wait.
class Viewer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_home = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(m_suite.programDir() + "/home"));
        // Choice 1 picks the one text each section holds. The entities in Kurz show whether a
        // check sees the file's bytes or the browser's rendering of them.
        m_suite.writeFile("bin/Glintavo.ini",
                          "[Ersetzen]\nVorschau=1\nSpeichern=1\n"
                          "[#Gruss#]\n-!-Auswahl-!-=1\nKurz=Viele Gr&uuml;&szlig;e<br>Anna\n"
                          "[#Titel#]\n-!-Auswahl-!-=1\nT=Sommerkleid\n");
        // The lower-case #gruss# has no section of its own and must survive, which shows that
        // placeholders match by case.
        m_suite.writeFile("Vorlagen/b-zweite.html",
                          page("#Titel#", "<p id='p'>B #Gruss# #gruss#</p>"));
        m_suite.writeFile("Vorlagen/a-erste.htm",
                          page("Erste #Titel#", "<p id='p'>A #Gruss# und #Gruss#</p>"));
        m_suite.writeFile("Vorlagen/notiz.txt", "x");
        m_suite.writeFile("Vorlagen/Mode/c.html", page("C", "<p id='p'>C</p>"));
        m_suite.writeFile("Vorlagen/Mode/d.html", page("D", "<p id='p'>D</p>"));
        // The folder's path ends in the hidden suffix, so it must not show up in the tree.
        m_suite.writeFile("Vorlagen/BILDER-IMAGES/e.html", page("E", "E"));
        QDir().mkpath(m_suite.programDir() + "/VorlagenEditor");
        m_suite.writeFile("VorlagenEditor/Alt.HTML", "alt");
        m_oldHook = setMessageHook([this](const ShownMessage& m) {
            m_messages << m.text;
            return QMessageBox::Ok;
        });
    }
    void TearDown() override
    {
        // The window goes first, while the hook, HOME and the global settings it was built with
        // are still in place.
        m_window.reset();
        setMessageHook(m_oldHook);
        qputenv("HOME", m_home);
        global() = Global();
    }

    frmMain& start()
    {
        m_window = std::make_unique<frmMain>();
        m_window->resize(1000, 700);
        m_window->show();
        m_window->Form_Load();
        waitForPage();
        return *m_window;
    }
    // Waits until the shown page has been loaded and replaced; `pages` loads
    // in a row may end within one turn of the wait.
    void waitForPage(int pages = 1)
    {
        // Counting from the last wait instead of from now also catches a load that ended before
        // this call. If the last wait ended at 1, waitForPage(2) needs a count of 3.
        const int before = m_seen;
        // ASSERT_TRUE leaves just this helper, so after a timeout the calling test runs on with
        // the failure recorded.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return m_window->loadsDone() >= before + pages && !m_window->busy() &&
                       !m_window->WebBrowser()->page()->isLoading();
            },
            30000));
        m_seen = m_window->loadsDone();
    }
    QString bodyText()
    {
        // runJavaScript answers later through its callback, so the wait below keeps the event loop
        // turning until done is set. innerHTML is the browser's own writing of the page: single
        // quotes around attributes become double and &uuml; becomes ü.
        QString text;
        bool done = false;
        m_window->WebBrowser()->page()->runJavaScript(QStringLiteral("document.body.innerHTML"),
                                                      [&](const QVariant& v) {
                                                          text = v.toString();
                                                          done = true;
                                                      });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 30000));
        return text;
    }
    QString vorlagen() const { return m_suite.programDir() + "/Vorlagen"; }
    QString editor() const { return m_suite.programDir() + "/VorlagenEditor"; }

    velmora::test::TempSuite m_suite;
    std::unique_ptr<frmMain> m_window;
    MessageHook m_oldHook;
    QStringList m_messages;
    QByteArray m_home;
    int m_seen = 0;
};

} // namespace

TEST_F(Viewer, StartShowsTheTemplateFolderAndItsFirstTemplateReplaced)
{
    frmMain& w = start();
    EXPECT_EQ(w.windowTitle(), "Vorlagenauswahl");
    EXPECT_EQ(velmora::test::clippedCaptions(w), "");
    EXPECT_EQ(w.icbVerzeichnis()->itemText(0), "Quor Velmora 2005 Vorlagen");
    EXPECT_EQ(w.icbVerzeichnis()->itemText(1), "Desktop");
    EXPECT_EQ(w.icbVerzeichnis()->itemText(2), "Eigene Dateien");

    QTreeWidgetItem* root = w.trvTree()->topLevelItem(0);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->text(0), "Vorlagen");
    EXPECT_TRUE(root->isExpanded());
    // Mode and the two templates remain; notiz.txt is no template and BILDER-IMAGES is hidden.
    ASSERT_EQ(root->childCount(), 3);
    EXPECT_EQ(root->child(0)->text(0), "Mode");
    // The folder holds two templates but shows one child until it is expanded; after that its two
    // files are there.
    EXPECT_EQ(root->child(0)->childCount(), 1);
    EXPECT_EQ(root->child(1)->text(0), "a-erste.htm");
    EXPECT_EQ(root->child(2)->text(0), "b-zweite.html");
    EXPECT_EQ(w.trvTree()->currentItem(), root->child(1));
    EXPECT_EQ(w.sDatei(), "a-erste.htm");

    // The newest entry stands first, and "leer" for the default page stays last.
    EXPECT_EQ(w.history().entries(), QStringList({vorlagen() + "/a-erste.htm", "leer"}));
    EXPECT_EQ(w.icbDatei()->currentText(), vorlagen() + "/a-erste.htm");
    EXPECT_EQ(bodyText(), "<p id=\"p\">A Viele Grüße<br>Anna und Viele Grüße<br>Anna</p>");

    // Expanding the subfolder lists it and shows its first template, once.
    root->child(0)->setExpanded(true);
    waitForPage();
    EXPECT_EQ(root->child(0)->childCount(), 2);
    EXPECT_EQ(w.sDatei(), "c.html");
    // Added after the first listing, so a second reading of the folder would raise the count to 3.
    m_suite.writeFile("Vorlagen/Mode/b.html", "neu");
    root->child(0)->setExpanded(false);
    root->child(0)->setExpanded(true);
    EXPECT_EQ(root->child(0)->childCount(), 2);

    // A folder node with two children does nothing; a file shows itself.
    const QUrl requested = w.WebBrowser()->page()->requestedUrl();
    w.trvTree_NodeClick(root->child(0));
    // No load starts here, so there is nothing to wait for; an unchanged requested address is the
    // proof.
    EXPECT_EQ(w.WebBrowser()->page()->requestedUrl(), requested);
    w.trvTree_NodeClick(root->child(2));
    waitForPage();
    EXPECT_EQ(bodyText(), "<p id=\"p\">B Viele Grüße<br>Anna #gruss#</p>");
    EXPECT_EQ(w.history().entries().first(), vorlagen() + "/b-zweite.html");

    // The root node has its one placeholder-free child list: default page.
    w.icbDatei()->setCurrentIndex(w.history().entries().size() - 1);
    // QComboBox sends activated for a user's choice, not for setCurrentIndex, so the test sends it
    // itself.
    emit w.icbDatei()->activated(w.history().entries().size() - 1);
    waitForPage();
    EXPECT_EQ(w.WebBrowser()->title(), "Quor Velmora 2005 Defaultseite");
    EXPECT_TRUE(w.history().leerSelected());
}

TEST_F(Viewer, ExportWithReplacementWritesTempAndTheEditorCopy)
{
    frmMain& w = start();
    w.cmdSave_Click();
    waitForPage(2); // the working copy, then the template again
    // The replacement works on the file's bytes and not on the browser's page, so entities and
    // single quotes stay as written.
    const QByteArray expected =
        page("Erste Sommerkleid",
             "<p id='p'>A Viele Gr&uuml;&szlig;e<br>Anna und Viele Gr&uuml;&szlig;e<br>Anna</p>");
    EXPECT_EQ(readAll(editor() + "/a-erste.htm"), expected);
    EXPECT_EQ(readAll(m_suite.programDir() + "/temp.html"), expected);
    // Alt.HTML was in the folder beforehand and is listed beside the new copy, its extension
    // dropped whatever the case.
    EXPECT_EQ(readAll(editor() + "/template.txt"), "a-erste:|:\r\nAlt:|:\r\n");
    // The working copy went through the history; the tree's template is shown again.
    const QStringList h = w.history().entries();
    // Guards the two indices below; the template shown again is first and the working copy right
    // after it.
    ASSERT_GE(h.size(), 3);
    EXPECT_EQ(h[0], vorlagen() + "/a-erste.htm");
    EXPECT_EQ(h[1], m_suite.programDir() + "/temp.html");
}

TEST_F(Viewer, ExportWithoutReplacementSavesThePageAsItIs)
{
    // Written before start, since the switches are read when the window loads. With Vorschau=0 the
    // preview keeps its placeholders.
    m_suite.writeFile("bin/Glintavo.ini", "[Ersetzen]\nVorschau=0\nSpeichern=0\n"
                                          "[#Gruss#]\n-!-Auswahl-!-=1\nKurz=Hallo\n");
    frmMain& w = start();
    EXPECT_EQ(bodyText(), "<p id=\"p\">A #Gruss# und #Gruss#</p>");
    // After a link elsewhere the page is saved under the tree template's name.
    w.subShowHTML(vorlagen() + "/b-zweite.html");
    waitForPage();
    w.cmdSave_Click();
    // The content comes from the page on show, the name from the template chosen in the tree.
    EXPECT_EQ(readAll(editor() + "/a-erste.htm"), readAll(vorlagen() + "/b-zweite.html"));
    // Without replacement no working copy is made, so no extra page load has to be awaited either.
    EXPECT_FALSE(QFile::exists(m_suite.programDir() + "/temp.html"));
    EXPECT_EQ(readAll(editor() + "/template.txt"), "a-erste:|:\r\nAlt:|:\r\n");
}

TEST_F(Viewer, NothingShownRefusesTheExport)
{
    // Mode still holds two templates, so this also shows that the start does not search subfolders
    // for a page.
    QFile::remove(vorlagen() + "/a-erste.htm");
    QFile::remove(vorlagen() + "/b-zweite.html");
    frmMain& w = start();
    EXPECT_TRUE(w.history().leerSelected());
    w.cmdSave_Click();
    EXPECT_EQ(m_messages, QStringList{"Bitte wählen Sie erst eine Vorlage aus!"});
    // The refusal comes before any writing, so the template list is not created either.
    EXPECT_FALSE(QFile::exists(editor() + "/template.txt"));
}

TEST_F(Viewer, UnreadablePlaceTellsAndGoesBackToTheTemplates)
{
    frmMain& w = start();
    // The desktop folder does not exist under this home.
    w.icbVerzeichnis()->setCurrentIndex(1);
    // The message is there as soon as setCurrentIndex returns, so this check needs no wait.
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_EQ(m_messages[0], "Beim Zugriff auf das Laufwerk/Verzeichnis ist ein Fehler aufgetreten!"
                             "\rError 76: Pfad nicht gefunden");
    EXPECT_EQ(w.icbVerzeichnis()->currentIndex(), 0);
    EXPECT_EQ(w.trvTree()->topLevelItem(0)->text(0), "Vorlagen");
    // Going back shows a template again; its load is allowed to finish before TearDown destroys
    // the window.
    waitForPage();
}

TEST_F(Viewer, StandardTextsReloadThePairsAndThePreview)
{
    frmMain& w = start();
    // Takes the place of the dialog: it changes the settings file as a user would there, and
    // cmdTexte_Click has to read it again afterwards.
    w.showTexte = [this](frmMain&) {
        m_suite.writeFile("bin/Glintavo.ini", "[Ersetzen]\nVorschau=1\nSpeichern=1\n"
                                              "[#Gruss#]\n-!-Auswahl-!-=1\nKurz=Tschuess\n");
    };
    w.cmdTexte_Click();
    waitForPage();
    // The new file has no #Titel# section, so one pair is left of the two; the old pairs must not
    // linger.
    ASSERT_EQ(w.colTexte().size(), 1);
    EXPECT_EQ(bodyText(), "<p id=\"p\">A Tschuess und Tschuess</p>");
}

TEST_F(Viewer, ResizeAndDragMoveTheBorder)
{
    frmMain& w = start();
    const Frames f = w.frames();
    // A pixel is 15 twips here: 1000 pixels are 15000 twips, which gives a width of 4913, or 327
    // whole pixels on the screen.
    EXPECT_EQ(f.fraAuswahl.width, (1000 * 15 - 260) / 3);
    EXPECT_EQ(w.fraAuswahl()->geometry().width(), f.fraAuswahl.width / 15);
    // Over the tree the border lands 100 twips left of the mouse.
    const QPoint overTree = w.trvTree()->mapTo(&w, w.trvTree()->rect().center());
    // The tree's centre lies near twip 2531, so the border at about 2431 stays above the lower
    // limit of 2000 in dragBorder.
    w.dragBarTo(overTree);
    EXPECT_EQ(w.frames().picDivider.left, overTree.x() * 15 - 100);
    // Over the preview it lands at the mouse; over the standard-texts button nothing moves.
    const QPoint overPreview = w.WebBrowser()->mapTo(&w, QPoint(40, 40));
    w.dragBarTo(overPreview);
    EXPECT_EQ(w.frames().picDivider.left, overPreview.x() * 15);
    const Frames before = w.frames();
    w.dragBarTo(w.cmdTexte()->mapTo(&w, QPoint(2, 2)));
    EXPECT_EQ(w.frames().picDivider.left, before.picDivider.left);
    w.resize(1100, 700);
    // A resize computes the frames afresh and drops the dragged border: (16500 - 260) / 3 = 5413.
    EXPECT_EQ(w.frames().fraAuswahl.width, (1100 * 15 - 260) / 3);
}

// Each procedure a path of the window runs through stands once in the error
// report's call-stack rows, its helpers' steps included.
TEST_F(Viewer, EachProcedureOfAPathStandsOnceInTheCallStack)
{
    // Built by hand instead of with start, so that Form_Load itself runs under the call-stack
    // check below.
    m_window = std::make_unique<frmMain>();
    m_window->resize(1000, 700);
    m_window->show();
    frmMain& w = *m_window;
    // The cases share one window and run in this order; the export needs the template that the
    // start case has put on show.
    const struct
    {
        const char* name;
        std::function<void()> run;
        const char* once;
        int pages; // the loads it starts
    } cases[] = {
        {"start", [&] { w.Form_Load(); }, "[frmMain] Private Sub Form_Load()", 1},
        {"resize", [&] { w.resize(1100, 750); }, "[frmMain] Private Sub Form_Resize()", 0},
        // The working copy, then the template again.
        {"export", [&] { w.cmdSave_Click(); }, "[frmMain] Private Sub cmdSave_Click()", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorded call ends before the pages do, so their loads are awaited afterwards and
        // the next case finds the window idle.
        const QStringList rows = velmora::test::callStackRowsOf(c.run);
        EXPECT_EQ(velmora::test::timesListed(rows, c.once), 1)
            << rows.join(QLatin1Char('\n')).toStdString();
        if (c.pages > 0)
            waitForPage(c.pages);
    }
}
