/*
 * Drives the real main window with simulated keys and clicks and reads the results back from its
 * widgets. Widgets are found by the object names that frmMain gives them, so renaming one there
 * breaks the tests here. Input travels from a widget into the form, and the refresh that follows
 * rewrites the other widgets. The tests check that end result across the panels, after a save and
 * a restart, and with the message, link and print actions replaced by recorders.
 */
#include "fee-calculator/ui/frmMain.h"

#include "controls/button/Zuvaro.h"
#include "testsupport/FormChecks.h"
#include "testsupport/TempSuite.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace velmora::presido;
using velmora::controls::Zuvaro;

namespace {

class Window : public testing::Test
{
protected:
    QString ini() const { return m_suite.binDir() + QStringLiteral("/Presido.ini"); }
    // Looks a widget up by type and object name together, and reports the wanted name when there
    // is no match.
    template <typename T> static T* child(QWidget& w, const QString& name)
    {
        T* c = w.findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    // Real key events are needed because the boxes react to textEdited, which QLineEdit does not
    // emit for setText. Selecting everything first makes the new text replace the old one; an
    // empty text is entered by deleting the selection.
    static void type(QWidget& w, const char* box, const QString& text)
    {
        QLineEdit* edit = child<QLineEdit>(w, QString::fromLatin1(box));
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }
    static void click(QWidget* w)
    {
        // Check boxes and radio buttons take clicks only on their indicator and caption, so the
        // point lies near the left edge. The middle of a wide control with a short caption could
        // miss.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
    }
    static void shot(QWidget& w, const char* name)
    {
        // Pictures are written only when PRESIDO_SHOTS names a folder; otherwise the call does
        // nothing.
        const QByteArray dir = qgetenv("PRESIDO_SHOTS");
        if (!dir.isEmpty())
            w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') +
                          QString::fromLatin1(name) + QStringLiteral(".png"));
    }

    velmora::test::TempSuite m_suite;
};

TEST_F(Window, TypingRecomputesAndTabsSwitchPanels)
{
    frmMain w(ini());
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Zuzarazirudid"));
    EXPECT_TRUE(child<Zuvaro>(w, QStringLiteral("cmdTab_0"))->Value());
    EXPECT_TRUE(child<QGroupBox>(w, QStringLiteral("fraKosten_0"))->isVisible());
    EXPECT_FALSE(child<QGroupBox>(w, QStringLiteral("fraKosten_2"))->isVisible());

    type(w, "txtStartpreis", QStringLiteral("1,00"));
    type(w, "txtSofortKaufenPreis", QStringLiteral("100"));
    type(w, "txtAnzahlFotos", QStringLiteral("5"));
    // The total of 0,95 is the 0,25 listing fee plus the 0,70 of options, which come from the
    // photos and the buy-it-now price.
    EXPECT_EQ(child<QGroupBox>(w, QStringLiteral("fraKosten_0"))->title(),
              QStringLiteral("Angebotsgebühr:  0,25 €     Gesamtgebühr:  0,95 €"));
    // No click ticked this box; typing the buy-it-now price did.
    EXPECT_TRUE(child<QCheckBox>(w, QStringLiteral("chkZusatzoptionen_14"))->isChecked());
    // The bar's position is not the number of photos itself: five photos stand at 8.
    EXPECT_EQ(child<QScrollBar>(w, QStringLiteral("vsbAnzahlFotos"))->value(), 8);
    EXPECT_EQ(child<QLabel>(w, QStringLiteral("labZusatzoptionen"))->text(),
              QStringLiteral("Zusatzoptionen:  0,70 €"));
    shot(w, "fees");

    click(child<QCheckBox>(w, QStringLiteral("chkNetto")));
    EXPECT_EQ(child<QLabel>(w, QStringLiteral("labKosten_5"))->text(), QStringLiteral("0,86 €"));
    // Net divides by 1.16, so 0.25 becomes 0.2155 and 0.95 becomes 0.8190.
    EXPECT_EQ(child<QGroupBox>(w, QStringLiteral("fraKosten_0"))->title(),
              QStringLiteral("Angebotsgebühr:  0,22 €     Gesamtgebühr:  0,82 €"));
    shot(w, "fees-net");

    click(child<Zuvaro>(w, QStringLiteral("cmdTab_2")));
    EXPECT_EQ(w.currentPanel(), 2);
    EXPECT_FALSE(child<Zuvaro>(w, QStringLiteral("cmdTab_0"))->Value());
    EXPECT_TRUE(child<QGroupBox>(w, QStringLiteral("fraKosten_2"))->isVisible());
    // The selling price was not typed; it took over the buy-it-now price.
    EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("txtVerkaufspreis"))->text(), QStringLiteral("100"));
    // The tab toggles like a check box, so a second click alone would release it; showPanel
    // presses it again.
    click(child<Zuvaro>(w, QStringLiteral("cmdTab_2")));
    EXPECT_TRUE(child<Zuvaro>(w, QStringLiteral("cmdTab_2"))->Value()) << "a pressed tab stays pressed";
    EXPECT_EQ(w.currentPanel(), 2);
    shot(w, "revenue");
}

TEST_F(Window, SavedInputsAreThereAtTheNextStart)
{
    {
        // This window is destroyed at the end of the block, so the next one can know the inputs
        // only from the file.
        frmMain w(ini());
        w.show();
        type(w, "txtStartpreis", QStringLiteral("9,99 Euro"));
        click(child<QRadioButton>(w, QStringLiteral("optArtikel_1")));
        click(child<Zuvaro>(w, QStringLiteral("cmdTab_1")));
        click(child<QRadioButton>(w, QStringLiteral("optVersandart_3")));
        shot(w, "postage");
        click(child<Zuvaro>(w, QStringLiteral("cmdSpeichern")));
    }
    frmMain w(ini());
    w.show();
    // The text comes back as typed, not reformatted as a price.
    EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("txtStartpreis"))->text(), QStringLiteral("9,99 Euro"));
    EXPECT_TRUE(child<QRadioButton>(w, QStringLiteral("optArtikel_1"))->isChecked());
    EXPECT_FALSE(child<QRadioButton>(w, QStringLiteral("optArtikel_0"))->isChecked());
    // Choosing the small parcel kind had selected its first product, which returns together with
    // its price.
    EXPECT_TRUE(child<QRadioButton>(w, QStringLiteral("optPaeckchenOption_0"))->isChecked());
    EXPECT_EQ(child<QGroupBox>(w, QStringLiteral("fraKosten_1"))->title(),
              QStringLiteral("Versandkosten:  4,10 €"));
    // The inputs were saved with the postage panel open, but a new window still starts on the
    // first panel.
    EXPECT_EQ(w.currentPanel(), 0);
    shot(w, "reopened");

    click(child<Zuvaro>(w, QStringLiteral("cmdLoeschen")));
    EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("txtStartpreis"))->text(), QString());
    EXPECT_TRUE(child<QRadioButton>(w, QStringLiteral("optArtikel_0"))->isChecked());
    EXPECT_FALSE(child<QRadioButton>(w, QStringLiteral("optPaeckchenOption_0"))->isChecked());
}

TEST_F(Window, PostagePanelChecksProductsAndOpensRatePages)
{
    frmMain w(ini());
    QString title, text;
    // The default would open a modal box and wait for a user, so all three outside actions are
    // replaced by recorders. They write to this test's locals by reference.
    w.showMessage = [&](const QString& t, const QString& m) {
        title = t;
        text = m;
    };
    QStringList opened;
    w.openLink = [&](QString& address) { opened << address; };
    int printed = 0;
    w.printStatement = [&] { ++printed; };
    w.show();
    click(child<Zuvaro>(w, QStringLiteral("cmdTab_1")));

    type(w, "txtLaenge", QStringLiteral("400"));
    type(w, "txtBreite", QStringLiteral("250"));
    type(w, "txtHoehe", QStringLiteral("100"));
    type(w, "txtGewicht", QStringLiteral("1500"));
    click(child<Zuvaro>(w, QStringLiteral("cmdVersand")));
    EXPECT_EQ(title, QStringLiteral("Versandart prüfen"));
    EXPECT_EQ(text, QStringLiteral("Mögliche Versandarten:\n- Päckchen\n- Paket bis 5kg"));
    // The check does more than report: it has selected the small parcel, the first entry of its
    // list, and the price follows.
    EXPECT_TRUE(child<QRadioButton>(w, QStringLiteral("optVersandart_3"))->isChecked());
    EXPECT_TRUE(child<QRadioButton>(w, QStringLiteral("optPaeckchenOption_0"))->isChecked());
    EXPECT_EQ(child<QGroupBox>(w, QStringLiteral("fraKosten_1"))->title(),
              QStringLiteral("Versandkosten:  4,10 €"));

    // Clicking a letter product also switches the shipping kind back to letter.
    click(child<QRadioButton>(w, QStringLiteral("optBriefOption_0")));
    EXPECT_TRUE(child<QRadioButton>(w, QStringLiteral("optVersandart_0"))->isChecked());
    click(child<QCheckBox>(w, QStringLiteral("chkVersandoptionen_6")));
    EXPECT_FALSE(child<QCheckBox>(w, QStringLiteral("chkVersandoptionen_6"))->isChecked())
        << "own hands needs registered mail";
    // The refused extra 6 adds nothing: the letter's 0,55 plus 3,85 for extras 4 and 7 gives 4,40.
    click(child<QCheckBox>(w, QStringLiteral("chkVersandoptionen_4")));
    click(child<QCheckBox>(w, QStringLiteral("chkVersandoptionen_7")));
    EXPECT_EQ(child<QGroupBox>(w, QStringLiteral("fraKosten_1"))->title(),
              QStringLiteral("Versandkosten:  4,40 €"));
    EXPECT_EQ(child<QLabel>(w, QStringLiteral("labAbmessungen"))->text(),
              QStringLiteral("min.: 140 x 90 mm\nmax.: 235 x 125 x 5 mm\nGewicht bis 20 g"));
    shot(w, "postage-letter");


    // Ticking this extra moves the selection from the letter to the first parcel product.
    click(child<QCheckBox>(w, QStringLiteral("chkVersandoptionen_2")));
    EXPECT_TRUE(child<QRadioButton>(w, QStringLiteral("optPaketOption_0"))->isChecked());
    EXPECT_FALSE(child<QCheckBox>(w, QStringLiteral("chkVersandoptionen_3"))->isEnabled());
    EXPECT_EQ(child<QLabel>(w, QStringLiteral("labVersandkosten_8"))->text(),
              QStringLiteral("20,00 €"));

    // Typing a manual price ticks the manual box by itself. That price then replaces the
    // product's, on the revenue panel as well.
    type(w, "txtManuell", QStringLiteral("7,5"));
    EXPECT_TRUE(child<QCheckBox>(w, QStringLiteral("chkManuell"))->isChecked());
    EXPECT_EQ(child<QGroupBox>(w, QStringLiteral("fraKosten_1"))->title(),
              QStringLiteral("Versandkosten:  7,50 €"));
    click(child<Zuvaro>(w, QStringLiteral("cmdTab_2")));
    EXPECT_EQ(child<QLabel>(w, QStringLiteral("labVersKaeufer"))->text(), QStringLiteral("7,50 €"));

    click(child<Zuvaro>(w, QStringLiteral("cmdTab_1")));
    for (const char* button : {"cmdPost", "cmdUPS", "cmdPosttip"})
        click(child<Zuvaro>(w, QString::fromLatin1(button)));
    // ASSERT rather than EXPECT, because the lines below index the list.
    ASSERT_EQ(opened.size(), 3);
    EXPECT_TRUE(opened[0].startsWith(QStringLiteral("http://")));
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("/dpag/app?xmlFile=67197")));
    EXPECT_TRUE(opened[1].endsWith(QStringLiteral("/calTimeCost?loc=de_DE")));
    EXPECT_TRUE(opened[2].endsWith(QStringLiteral("/besttarif.asp?content=paket")));

    click(child<Zuvaro>(w, QStringLiteral("cmdDrucken")));
    EXPECT_EQ(printed, 1);
}

} // namespace

TEST_F(Window, EveryCaptionFitsItsControl)
{
    frmMain w(ini());
    w.show();
    // Net prices and two categories give the price column its longest texts.
    click(child<QCheckBox>(w, QStringLiteral("chkNetto")));
    click(child<QCheckBox>(w, QStringLiteral("chkZusatzoptionen_13")));
    for (int panel = 0; panel < 3; ++panel) {
        // showPanel hides the other two frames, so each panel is opened before its captions are
        // measured. An empty result means that none is clipped.
        click(child<Zuvaro>(w, QStringLiteral("cmdTab_%1").arg(panel)));
        EXPECT_EQ(velmora::test::clippedCaptions(w), "") << panel;
    }
}
