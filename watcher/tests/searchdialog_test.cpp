/*
 * These tests drive the search dialog through its own widgets and check what it hands on: the
 * address opened for a search, the lines kept in Suche.txt and the fields restored from them. The
 * fixture sets the search addresses and the platform and supplies two categories, while a
 * recording desktop collects messages and opened addresses. A saved search is one line of twelve
 * fields parted by bars; makeoptionstring builds it from the widgets, and activating a list entry
 * puts a line back into them.
 */
#include "watcher/tests/WatcherFakes.h"

#include "watcher/dialogs/frmsuche.h"
#include "watcher/search/SavedSearches.h"

#include "testsupport/TempSuite.h"
#include "testsupport/FormChecks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::watcher;
using namespace velmora::watcher::ui;
using velmora::watcher::fakes::shoot;

namespace {

class SearchDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings().sURLSuche = QStringLiteral("http://s.example/search/");
        settings().sURLSucheBeendet = QStringLiteral("http://s.example/completed/");
        settings().sPlattform = QStringLiteral("ebay.de");
    }
    QStringList entries(const frmsuche& dlg) const
    {
        QStringList list;
        for (int i = 0; i < dlg.cmbsuche()->count(); ++i)
            list.append(dlg.cmbsuche()->itemText(i));
        return list;
    }
    void type(QWidget* w, const QString& text) { QTest::keyClicks(w, text); }
    // A click on the box itself, left of its caption.
    void tick(QCheckBox* box)
    {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }

    // The dialog lists "Alle Kategorien" ahead of these, so index 1 in its category box is number
    // 353 and index 2 is number 281.
    const QList<CategoryEntry> m_kategorien{
        {QStringLiteral("Antiquitäten"), QStringLiteral("353")},
        {QStringLiteral("Uhren & Schmuck"), QStringLiteral("281")}};
    // Members are built in this order and destroyed in reverse, so the temporary suite exists
    // before the other helpers and outlasts them.
    test::TempSuite m_suite;
    fakes::SettingsReset m_reset;
    fakes::ListRecorder m_list;
    fakes::RecordingDesktop m_desktop;
};

TEST_F(SearchDialogTest, OpensWithItsListsAndStartsASearch)
{
    m_suite.writeFile(
        QStringLiteral("bin/Suche.txt"),
        "neu|0|Alle Kategorien||||0|0|0|0||0\r\nalt|1|Alle Kategorien||||0|0|0|0||0\r\n");
    frmsuche dlg(m_kategorien);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Ebay Suche...."));
    EXPECT_EQ(dlg.size(), QSize(603, 398));
    EXPECT_EQ(velmora::test::clippedCaptions(dlg), "");
    EXPECT_EQ(velmora::test::cutTitle(dlg), "");
    EXPECT_EQ(dlg.cmbsuchoption()->currentText(), QStringLiteral("Alle Wörter"));
    EXPECT_EQ(dlg.cmbKat()->currentText(), QStringLiteral("Alle Kategorien"));
    EXPECT_EQ(dlg.cmbKat()->count(), 3);
    // The first field of each line becomes the entry's text, in file order.
    EXPECT_EQ(entries(dlg), (QStringList{QStringLiteral("neu"), QStringLiteral("alt")}));
    EXPECT_TRUE(dlg.cmbsuche()->currentText().isEmpty());
    shoot(dlg, "frmsuche");

    // Without a word nothing is opened.
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    EXPECT_EQ(m_desktop.texts(), QStringList{QStringLiteral(
                                     "Bitte tragen Sie in das Suchfeld einen Suchbegriff ein.")});
    EXPECT_TRUE(m_desktop.opened.isEmpty());

    type(dlg.cmbsuche()->lineEdit(), QStringLiteral("alte uhr"));
    type(dlg.txtminus(), QStringLiteral("kette"));
    dlg.cmbKat()->setCurrentIndex(2);
    type(dlg.txtpricelo(), QStringLiteral("10,5"));
    tick(dlg.chkSofort());
    tick(dlg.chknurAuktion());
    QTest::mouseClick(dlg.cmdOK(), Qt::LeftButton);
    // The two boxes exclude each other: ticking the second cleared the first, though both were
    // clicked.
    EXPECT_FALSE(dlg.chkSofort()->isChecked());
    EXPECT_TRUE(dlg.chknurAuktion()->isChecked());
    // An assertion that ends the test here, because the next check indexes the first opened
    // address.
    ASSERT_EQ(m_desktop.opened.size(), 1);
    // The excluded word is joined to the search text: "alte uhr" and "kette" give alte-uhr-kette
    // in the path and alteQ20uhrQ20Q2dkette in the title field, where Q20 is the blank and Q2d the
    // minus sign. Category index 2 arrives as 281, and the price keeps its decimal comma.
    EXPECT_EQ(m_desktop.opened[0],
              QStringLiteral("http://s.example/search/alte-uhr-kette_W0QQfromZR6QQ"
                             "salocatedincountryZ77QQsacategoryZ281QQsapriceloZ10,5QQ"
                             "sasaleclassZ1QQsatitleZalteQ20uhrQ20Q2dketteQQ"
                             "sorecordsperpageZ1000"));
    // The dialog stays open with its settings.
    EXPECT_EQ(dlg.cmbsuche()->currentText(), QStringLiteral("alte uhr"));
    // The exclusion works in the other direction too.
    tick(dlg.chkSofort());
    EXPECT_FALSE(dlg.chknurAuktion()->isChecked());
    EXPECT_TRUE(dlg.chkSofort()->isChecked());
}

TEST_F(SearchDialogTest, SavesAtMostTenNewestFirstAndRestores)
{
    frmsuche dlg(m_kategorien);
    QTest::mouseClick(dlg.mdsuchesave(), Qt::LeftButton);
    EXPECT_EQ(m_desktop.texts(), QStringList{QStringLiteral(
                                     "Bitte tragen Sie in das Suchfeld einen Suchbegriff ein.")});
    EXPECT_FALSE(QFile::exists(sucheFile()));

    for (int i = 1; i <= 11; ++i) {
        type(dlg.cmbsuche()->lineEdit(), QStringLiteral("suche %1").arg(i));
        QTest::mouseClick(dlg.mdsuchesave(), Qt::LeftButton);
        // A successful save empties the text field, so the next round can type without clearing it
        // first.
        EXPECT_TRUE(dlg.cmbsuche()->currentText().isEmpty());
    }
    QStringList expected;
    // Eleven saves meet a limit of ten: "suche 11" stands first, "suche 2" last, and "suche 1" has
    // dropped out.
    for (int i = 11; i >= 2; --i)
        expected.append(QStringLiteral("suche %1").arg(i));
    EXPECT_EQ(entries(dlg), expected);
    EXPECT_EQ(Read_suche().size(), kMaxSavedSearches);

    // One with every field set, saved twice.
    dlg.cmbsuche()->lineEdit()->insert(QStringLiteral("Größe"));
    dlg.cmbsuchoption()->setCurrentIndex(2);
    dlg.cmbKat()->setCurrentIndex(1);
    type(dlg.txtpricelo(), QStringLiteral("1"));
    type(dlg.txtpricehi(), QStringLiteral("2,50"));
    for (QCheckBox* b :
         {dlg.chkArtikelBez(), dlg.chkNeu(), dlg.chkSofort(), dlg.chkPayPal(), dlg.chkbeendet()})
        tick(b);
    type(dlg.txtminus(), QStringLiteral("defekt"));
    const QString line = dlg.makeoptionstring();
    // Field order: text, mode index, category name, low price, high price, five boxes, excluded
    // words, ended box. The single 0 belongs to the one box left unticked.
    EXPECT_EQ(line, QStringLiteral("Größe|2|Antiquitäten|1|2,50|1|1|1|0|1|defekt|1"));
    QTest::mouseClick(dlg.mdsuchesave(), Qt::LeftButton);
    // The save emptied the text alone; the other fields kept their state, so putting the word back
    // yields the same line again.
    dlg.cmbsuche()->lineEdit()->insert(QStringLiteral("Größe"));
    QTest::mouseClick(dlg.mdsuchesave(), Qt::LeftButton);
    // Equal searches are not merged. Each save takes a place of its own among the ten.
    EXPECT_EQ(Read_suche().mid(0, 2), (QStringList{line, line}));

    // A fresh dialog restores the newest from the list.
    frmsuche again(m_kategorien);
    ASSERT_EQ(again.cmbsuche()->count(), 10);
    again.cmbsuche()->showPopup();
    again.cmbsuche()->setCurrentIndex(0);
    // Setting the index from code does not emit activated, which Qt reserves for a user's choice,
    // so the signal is sent by hand to trigger the restore.
    emit again.cmbsuche()->activated(0);
    EXPECT_EQ(again.makeoptionstring(), line);
    EXPECT_EQ(again.cmbsuche()->currentText(), QStringLiteral("Größe"));
    shoot(again, "frmsuche_restored");
}

TEST_F(SearchDialogTest, RestoresWhatALineHolds)
{
    m_suite.writeFile(QStringLiteral("bin/Suche.txt"), "kurz|1|Uhren & Schmuck|5\r\n"
                                                       "\r\n"
                                                       "fremd|x|Elektronik|||2|1|0|0|0|a b|1\r\n");
    frmsuche dlg(m_kategorien);
    // The blank line is no entry; each entry restores its own line.
    ASSERT_EQ(entries(dlg), (QStringList{QStringLiteral("kurz"), QStringLiteral("fremd")}));
    // Puts known values in place first, so the checks can tell a field that was restored from one
    // that was left alone.
    dlg.cmbKat()->setCurrentIndex(1);
    tick(dlg.chkPayPal());
    // Index 1 is the third line of the file, as the blank line takes up no index.
    emit dlg.cmbsuche()->activated(1);
    // Mode and category do not apply, the first box holds no state: those stay.
    EXPECT_EQ(dlg.makeoptionstring(), QStringLiteral("fremd|0|Antiquitäten|||0|1|0|0|0|a b|1"));
    // This line ends after its fourth field. Text, mode, category and low price are replaced,
    // while the later fields keep what the entry before left there, such as "a b" and the final 1.
    emit dlg.cmbsuche()->activated(0);
    EXPECT_EQ(dlg.makeoptionstring(), QStringLiteral("kurz|1|Uhren & Schmuck|5||0|1|0|0|0|a b|1"));
}

} // namespace
