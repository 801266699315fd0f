/*
 * Plays one session in the main window and saves pictures of it: start, preview with replaced
 * texts, state after the export, and the text window. All input lies in a temporary folder, while
 * pictures and copies of the exported files go to the folder named by the environment variable.
 * Page loads run asynchronously, so each step waits for the window to settle before the next
 * picture or click.
 */
#include "template-viewer/core/GlintavoGlobal.h"
#include "template-viewer/ui/Messages.h"
#include "template-viewer/ui/frmMain.h"
#include "template-viewer/ui/frmTexte.h"

#include "testsupport/TempSuite.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace velmora::glintavo;
using namespace velmora::glintavo::ui;

namespace {

// On the offscreen platform the widget paints itself into the picture; elsewhere grabWindow(0)
// takes the whole screen, including whatever else is visible there.
void shoot(QWidget& w, const QString& path)
{
    QTest::qWait(400); // let the web view paint what it has
    QPixmap shot = QGuiApplication::platformName() == QLatin1String("offscreen")
                       ? w.grab()
                       : w.screen()->grabWindow(0);
    shot.save(path);
}

} // namespace

// Pictures of the windows for a person to look at; runs only when
// GLINTAVO_SHOT_DIR names a folder (best under Xvfb with QT_QPA_PLATFORM=xcb).
TEST(Shots, BrowsePreviewAndExportAsAUserDoes)
{
    const QString dir = qEnvironmentVariable("GLINTAVO_SHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "GLINTAVO_SHOT_DIR not set";
    velmora::test::TempSuite suite;
    suite.writeFile("bin/Glintavo.ini",
                    "[Ersetzen]\nVorschau=1\nSpeichern=1\n"
                    "[#Versand#]\n-!-Auswahl-!-=2\nBrief=Versand als Brief\n"
                    "Paket=<b>Versand als versichertes Paket</b><br>innerhalb von 2 Tagen\n"
                    "[#Zahlung#]\n-!-Auswahl-!-=1\nBank=Zahlung per Überweisung<br>oder bar\n");
    // Two-digit numbers make the order by name the same as the order by number.
    for (int i = 1; i <= 30; ++i) {
        const QByteArray n = QByteArray::number(i).rightJustified(2, '0');
        suite.writeFile(QString::fromLatin1("Vorlagen/Vorlage-" + n + ".html"),
                        "<html><head><meta charset='utf-8'><title>Vorlage " + n +
                            "</title></head><body style='font-family:sans-serif'>"
                            "<h2 style='color:#20406a'>Vorlage " +
                            n +
                            "</h2><p>Schönes Sommerkleid, kaum getragen.</p>"
                            "<p>Versand: #Versand#</p><p>Zahlung: #Zahlung#</p></body></html>");
    }
    suite.writeFile("Vorlagen/Herbst/Jacke.html", "<html><body>Jacke #Versand#</body></html>");
    QDir().mkpath(suite.programDir() + "/VorlagenEditor");
    // Answers messages with OK at once, so no box stops the run.
    const MessageHook old = setMessageHook([](const ShownMessage&) { return QMessageBox::Ok; });

    frmMain w;
    w.resize(1200, 800);
    w.show();
    w.Form_Load();
    // Waits until more loads are done than before and the window and page are at rest. The caller
    // must read loadsDone() ahead of its click, or a quick load would already be counted and the
    // wait would run out.
    const auto settle = [&](int before) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return w.loadsDone() > before && !w.busy() && !w.WebBrowser()->page()->isLoading();
            },
            30000));
    };
    settle(0);
    shoot(w, dir + "/01-start.png");

    QTreeWidgetItem* root = w.trvTree()->topLevelItem(0);
    QTreeWidgetItem* pick = root->child(12);
    // The item's rectangle is in viewport coordinates, so the click goes to the viewport and not
    // to the tree itself.
    const QRect r = w.trvTree()->visualItemRect(pick);
    int before = w.loadsDone();
    QTest::mouseClick(w.trvTree()->viewport(), Qt::LeftButton, {}, r.center());
    settle(before);
    shoot(w, dir + "/02-preview-replaced.png");

    before = w.loadsDone();
    QTest::mouseClick(w.cmdSave(), Qt::LeftButton);
    settle(before);
    // The export is expected to finish two page loads; waiting for the first alone would take the
    // picture too early.
    settle(before + 1);
    shoot(w, dir + "/03-after-export.png");
    QFile list(suite.programDir() + "/VorlagenEditor/template.txt");
    // Without the list the export has not happened, and there would be nothing to copy.
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    QFile(suite.programDir() + "/VorlagenEditor/template.txt").copy(dir + "/template.txt");
    QFile(suite.programDir() + "/VorlagenEditor/" + w.sDatei()).copy(dir + "/exported.html");

    frmTexte texte(w.texteIcon(), &w);
    texte.show();
    QTest::qWait(300);
    texte.grab().save(dir + "/04-standard-texts.png");
    texte.close();
    // Puts the earlier hook back for tests that follow in the same process.
    setMessageHook(old);
}
