#include "updater/core/TransferTexts.h"
#include "updater/core/UpdateRun.h"
#include "updater/tests/UpdaterTestSupport.h"
#include "updater/ui/frmSplash.h"
#include "updater/ui/frmStatus.h"
#include "updater/ui/frmmain.h"

#include "controls/button/ZuvaroButtons.h"
#include "testsupport/FontSweep.h"
#include "testsupport/FormChecks.h"
#include "testsupport/TempSuite.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QLabel>
#include <gtest/gtest.h>

namespace velmora::updater {

namespace {

// The main window half way through a download of several programs: the
// table's rows, the transfer lines and the remaining time shown.
void showDownload(frmmain& w)
{
    const char* const names[][4] = {{"Programm", "2.0.7", "2.1.0", "<"},
                                    {"Velmora", "2.0.7", "2.1.0", "<"},
                                    {"Holvento", "1.4.2", "1.4.2", "="},
                                    {"Rezumo Bewertungsanalyse", "1.0.12", "1.1.0", "<"}};
    for (int r = 0; r < 4; ++r) {
        const frmmain::Row& row = w.row(r);
        QLabel* labels[] = {row.labName, row.lblversionpc, row.lblinternetversion, row.lblvergleich};
        for (int c = 0; c < 4; ++c) {
            labels[c]->setText(QString::fromUtf8(names[r][c]));
            labels[c]->setVisible(true);
        }
    }
    w.lblstatus()->setText(QStringLiteral("Download: Velmora_Vorlagen_2_1_0.zip"));
    w.lblanzahl()->setText(QStringLiteral("2 von 3"));
    w.lblkb()->setText(QStringLiteral("12.345 KB"));
    w.labGeschwindigkeit()->setText(speedText(1234.56));
    w.label2()->setVisible(true);
    w.labZeit()->setText(QStringLiteral("00:12:34"));
    w.labZeit()->setVisible(true);
}

// Delivers the layout requests that a font change or a first show posts.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// From the end of heading `column`'s text to the start of the next one's.
int headingGap(const frmmain& w, int column)
{
    const QLabel* left = w.heading(column);
    const QLabel* right = w.heading(column + 1);
    const int leftEnd = left->mapTo(&w, left->contentsRect().topLeft()).x() +
                        left->fontMetrics().horizontalAdvance(left->text());
    return right->mapTo(&w, right->contentsRect().topLeft()).x() - leftEnd;
}

} // namespace

// The version table's headings stand apart as columns, not as one phrase a
// word space apart: an em of their font at least between one and the next,
// and as far apart in a window that was open when the desktop font was set.
TEST(Fonts, VersionHeadingsStandAnEmApart)
{
    controls::installZuvaroButtons();
    velmora::test::TempSuite suite;
    test::RecordingPorts ports;
    UpdateRun run(ports, suite.programDir());
    frmmain openBefore(run);
    openBefore.show();
    for (const velmora::test::FontCase& font : velmora::test::desktopFontCases()) {
        SCOPED_TRACE(font.name);
        const velmora::test::DesktopFont desktop(font.font);
        frmmain w(run);
        w.show();
        settle();
        for (int c = 0; c < 2; ++c) {
            const QLabel* h = w.heading(c);
            const int gap = headingGap(w, c);
            EXPECT_GE(gap, QFontInfo(h->font()).pixelSize())
                << '"' << h->text().toStdString() << "\" to \"" << w.heading(c + 1)->text().toStdString()
                << "\"; a word space is " << h->fontMetrics().horizontalAdvance(QLatin1Char(' '));
            EXPECT_EQ(headingGap(openBefore, c), gap) << "in the window open before, after \""
                                                      << h->text().toStdString() << '"';
        }
    }
}

TEST(Fonts, EveryWindowShowsItsTextsWhole)
{
    controls::installZuvaroButtons();
    velmora::test::TempSuite suite;
    test::RecordingPorts ports;
    UpdateRun run(ports, suite.programDir());

    velmora::test::sweepFonts({
        {"frmSplash (skip button shown)",
         [] {
             auto w = std::make_unique<frmSplash>([] {});
             w->cmdAbbrechen()->setVisible(true);
             return w;
         }},
        {"frmSplash (checking)", [] { return std::make_unique<frmSplash>([] {}); }},
        {"frmmain", [&] { return std::make_unique<frmmain>(run); }},
        {"frmmain (downloading)",
         [&] {
             auto w = std::make_unique<frmmain>(run);
             showDownload(*w);
             return w;
         }},
        {"frmStatus",
         [] {
             auto w = std::make_unique<frmStatus>(QString(), QString(), QString());
             w->showEntry(QStringLiteral("Vorlagen/Standard/Angebotsvorlage mit Bildergalerie.htm"), 40);
             return w;
         }},
    });
}

} // namespace velmora::updater
