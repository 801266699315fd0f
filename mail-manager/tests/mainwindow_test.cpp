/*
 * Drives the main window, the mail reader, the template editor and the other dialogs over a
 * temporary suite. Sales get there through the real mail parser, and the main window then lists
 * them from the database. Links are recorded instead of opened, and questions go to the recording
 * prompter `prompts`, except in the one test that shows real boxes. Answers must be set before the
 * command that asks, and the recorded prompts pile up until a test clears them. The link ways, the
 * prompter, the save chooser and the template path are shared by the process, so they are put back
 * after use.
 */
#include "mail-manager/core/Auktionen.h"
#include "mail-manager/core/Details.h"
#include "mail-manager/core/Einlesen.h"
#include "mail-manager/core/Kunden.h"
#include "mail-manager/core/Settings.h"
#include "mail-manager/tests/PosteloFixture.h"
#include "mail-manager/ui/SalesListView.h"
#include "mail-manager/ui/frmEinlesen.h"
#include "mail-manager/ui/frmMain.h"
#include "mail-manager/ui/frmchange.h"
#include "mail-manager/ui/frmMail.h"
#include "mail-manager/ui/frmOptionen.h"
#include "mail-manager/ui/UiPrompter.h"
#include "testsupport/BoxReturn.h"
#include "testsupport/FormChecks.h"
#include "mail-manager/core/Vorlagen.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "common/db/DbSettings.h"
#include "common/widgets/MenuAdapter.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace velmora::postelo;
using namespace velmora::postelo::ui;
using velmora::postelo::test::fixture;
using velmora::postelo::test::PosteloFixture;
namespace db = velmora::db;

namespace {

// Saves the window as a picture when $POSTELO_SHOTS names a folder.
void shot(QWidget& w, const char* name)
{
    const QByteArray dir = qgetenv("POSTELO_SHOTS");
    if (!dir.isEmpty())
        w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name));
}

class MainWindowTest : public PosteloFixture
{
protected:
    // The launcher way records the command and returns false, so the program goes on to the
    // desktop way, which records the address and reports success. One click on a link therefore
    // leaves an entry in both lists.
    MainWindowTest()
    {
        useShippedDefinitions();
        LinkWays ways;
        ways.launcher = [this](const QString& c) { launcherCommands << c; return false; };
        ways.desktop = [this](const QString& a) { opened << a; return true; };
        setLinkWays(ways);
    }
    // The two ways hold `this`, so they are taken out before the fixture is gone.
    ~MainWindowTest() override { setLinkWays({}); }

    // Reads a mail as the reader window does and stores it.
    void store(const QString& mail)
    {
        // A failed ASSERT leaves only this helper, not the test that called it: the test is marked
        // as failed but runs on.
        Einlesen r;
        ASSERT_NE(r.cmdEinlesen(mail), Einlesen::Kind::None);
        ASSERT_TRUE(r.cmdUebernehmen());
    }
    // Reads the list's model in its present row order. The tests use column 2 for the user's name,
    // 4 for the title, 5 for the end date and 6 for the state. `c` and the index into the result
    // both count from 0.
    QStringList column(frmMain& w, int c)
    {
        QStringList out;
        for (const SaleRow& r : w.list()->listModel()->rows())
            out << r.column(c);
        return out;
    }
    QStringList launcherCommands;
    QStringList opened;
};

TEST_F(MainWindowTest, ListButtonsFilterOpenSalesPurchasesAndClosedOnes)
{
    // kauf.txt brings haendler_x, verkauf.txt kaeufer_y and sofortkauf.txt kaeufer_z. The list
    // must show them in the reverse of this order, so it cannot pass by keeping the order of
    // storing.
    store(fixture("kauf.txt"));
    store(fixture("verkauf.txt"));
    store(fixture("sofortkauf.txt"));
    frmMain w;
    EXPECT_TRUE(w.cmdListe(Alle)->isChecked());
    // Newest end date first.
    EXPECT_EQ(column(w, 2), (QStringList{QStringLiteral("kaeufer_z"), QStringLiteral("kaeufer_y"),
                                         QStringLiteral("haendler_x")}));
    EXPECT_EQ(column(w, 5).value(0), QStringLiteral("12.12.2026 09:15:00"));
    EXPECT_EQ(w.currentSale().AuktionsNr, QStringLiteral("555000111"));
    EXPECT_EQ(w.fraKunde()->title(), QStringLiteral("Käuferdaten"));
    EXPECT_TRUE(w.cmdAuktion()->isEnabled());

    w.cmdListe_Click(Verkauf);
    EXPECT_EQ(column(w, 2), (QStringList{QStringLiteral("kaeufer_z"), QStringLiteral("kaeufer_y")}));
    w.cmdListe_Click(Einkauf);
    EXPECT_EQ(column(w, 2), QStringList{QStringLiteral("haendler_x")});
    // The caption follows the kind of the sale shown: the other party of a purchase is the seller.
    EXPECT_EQ(w.fraKunde()->title(), QStringLiteral("Verkäuferdaten"));
    w.cmdListe_Click(Abgeschlossen);
    // With no row left, nothing of the sale shown before may remain: the buttons are barred, the
    // fields empty, the states unticked and their dates barred.
    EXPECT_TRUE(column(w, 2).isEmpty());
    EXPECT_FALSE(w.cmdSpeichern()->isEnabled());
    EXPECT_FALSE(w.cmdSenden()->isEnabled());
    EXPECT_FALSE(w.cmdAuktion()->isEnabled());
    EXPECT_TRUE(w.field(QStringLiteral("txtName"))->text().isEmpty());
    for (int i = 0; i < kStateCount; ++i) {
        EXPECT_FALSE(w.chkStatus(i)->isChecked());
        EXPECT_FALSE(w.dtpStatus(i)->isEnabled());
    }
}

TEST_F(MainWindowTest, TickingStatesMovesTheSaleAndKeepsTheRowPosition)
{
    store(fixture("verkauf.txt"));
    store(fixture("sofortkauf.txt"));
    frmMain w;
    w.resize(1100, 700);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 60000));
    // The second row, clicked.
    w.list()->selectRow1(2);
    // Does by hand what a click on the row does. selectRow1, idOfRow and lCurrentRow count from 1,
    // so 2 is the same row as index 1 in column().
    w.subListeClick(w.list()->idOfRow(2));
    w.lCurrentRow = 2;
    EXPECT_EQ(w.currentSale().AuktionsNr, QStringLiteral("987654321"));

    w.chkStatus(2)->click(); // Bezahlt with the picker's date, today
    EXPECT_EQ(column(w, 6).value(1), QStringLiteral("Bezahlt"));
    EXPECT_EQ(w.currentSale().AuktionsNr, QStringLiteral("987654321"));
    EXPECT_TRUE(w.dtpStatus(2)->isEnabled());
    // The fixture's clock stands on 12.12.2026, and that day must be stored with the state.
    EXPECT_EQ(w.currentSale().StatusDatum[2].date(), QDate(2026, 12, 12));
    shot(w, "postelo-main.png");

    w.chkStatus(6)->click(); // closed: leaves "Alle", row 1 fills its place
    EXPECT_EQ(w.list()->dataRows(), 1);
    EXPECT_EQ(w.currentSale().AuktionsNr, QStringLiteral("555000111"));
    w.cmdListe_Click(Abgeschlossen);
    EXPECT_EQ(column(w, 6), QStringList{QStringLiteral("Abgeschlossen")});
    // Taking the tick away moves the sale out of the closed list at once, which leaves it empty.
    w.chkStatus(6)->click();
    EXPECT_EQ(w.list()->dataRows(), 0);
    w.cmdListe_Click(Alle);
    // The sale is back in "Alle" with "Bezahlt": closing and reopening it did not lose the earlier
    // state.
    EXPECT_EQ(column(w, 6).value(1), QStringLiteral("Bezahlt"));
}

TEST_F(MainWindowTest, CommandsShowTheirMessagesAndOpenTheItemPage)
{
    store(fixture("verkauf.txt"));
    frmMain w;
    // Shipping total from price, quantity and the shipping box.
    EXPECT_EQ(w.field(QStringLiteral("txtBetrag"))->text(), QStringLiteral("95,90"));
    // The stored shipping text already carries the cost; the pane appends it again.
    EXPECT_EQ(w.field(QStringLiteral("txtVersandinfos"))->text(), QStringLiteral("EUR 5,905,90"));

    w.cmdAuktion_Click(); // ended one day ago
    ASSERT_EQ(opened.size(), 1);
    // %26 is an escaped ampersand: rd=1 stays part of the value it stands in and does not start a
    // parameter of its own.
    EXPECT_TRUE(opened[0].contains(QStringLiteral("item=987654321%26rd=1")));
    EXPECT_EQ(launcherCommands.size(), 1); // tried the launcher first
    EXPECT_TRUE(launcherCommands[0].startsWith(QStringLiteral("QLQS:http://")));

    clock.set(QDateTime(QDate(2027, 3, 12), QTime(8, 0))); // 91 days after 11.12.2026
    w.cmdAuktion_Click();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].title, QStringLiteral("Diese Auktion ist seit 91 Tagen ausgelaufen!"));
    // From 11.12.2026 it is 20 days to the end of December, then 31, 28 and 11: 90 in all, and the
    // page still opens. The limit thus lies between 90 and 91 days. A count of 2 also shows that
    // the refused click before opened nothing.
    clock.set(QDateTime(QDate(2027, 3, 11), QTime(8, 0)));
    w.cmdAuktion_Click();
    EXPECT_EQ(opened.size(), 2);

    // Save: asks, then stores party and sale.
    w.field(QStringLiteral("txtOrt"))->setText(QStringLiteral("Lyon"));
    prompts.answers = {true};
    w.cmdSpeichern_Click();
    tKunde k;
    // Read back from the database, since the window would show the typed town even if nothing had
    // been stored.
    ASSERT_TRUE(funLoadKunde(k, QStringLiteral("kaeufer_y")));
    EXPECT_EQ(k.Ort, QStringLiteral("Lyon"));
    EXPECT_TRUE(k.Kunde);
    // The end keeps its time of day through the save.
    EXPECT_EQ(row(QStringLiteral("SELECT EndeDatum FROM Auktionen")).value(0), QStringLiteral("2026-12-11 19:30:15"));

    // Delete asks under its own title and reloads.
    prompts.shown.clear();
    prompts.answers = {false};
    w.runMenuCommand(QStringLiteral("keydelete"));
    // A "no" gives two prompts, the question and then the notice that the deletion was called off.
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[0].title, QStringLiteral("Emaileintrag wird unwiderruflich gelöscht."));
    EXPECT_EQ(prompts.shown[0].text,
              QStringLiteral("Aus Sicherheitsgründen kann nur immer ein Eintrag gelöscht werden.\r"
                             "Sind Sie sicher das der Emaileintrag: 987654321 - Kinder's Spielzeugeisenbahn"
                             " - von dem ebayuser - kaeufer_y gelöscht werden soll?"));
    EXPECT_EQ(prompts.shown[1].text, QStringLiteral("Löschvorgang abgebrochen!"));
    prompts.answers = {true};
    w.runMenuCommand(QStringLiteral("keydelete"));
    EXPECT_EQ(w.list()->dataRows(), 0);
    prompts.shown.clear();
    // On an empty list the command asks nothing and only reports, so no answer has to be set here.
    w.runMenuCommand(QStringLiteral("keydelete"));
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Keine Einträge in der Liste enthalten!")});
    prompts.shown.clear();
    w.cmdSenden_Click();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Es sind keine Emails in der Liste vorhanden!")});
}

// The program's questions in its own boxes, where the desktop lays out "Nein"
// before "Ja": Return still answers Yes.
TEST_F(MainWindowTest, ReturnAnswersEachQuestionWithYesWhereNoComesFirst)
{
    store(fixture("verkauf.txt"));
    store(fixture("kauf.txt"));
    // Names the file that WriteRTF writes to. The first write creates it while the fixture's
    // prompter is still in place, so the write among the cases below finds it there and has to
    // ask.
    sVorlagenDatei() = suite.programDir() + QStringLiteral("/eigen.datV");
    ASSERT_TRUE(WriteRTF(QStringLiteral("alt")));
    frmMain w;
    w.show();
    ui::UiPrompter boxes;
    setPrompter(&boxes);
    tAuktion bought;
    // The number is looked up under the seller's name. It is all that `bought` carries, and enough
    // for checkAuktionnew to find the stored purchase.
    bought.AuktionsNr = row(QStringLiteral("SELECT AuktionsNr FROM Auktionen WHERE ebayName = ?"),
                            {QStringLiteral("haendler_x")})
                            .value(0);
    bool known = false;
    // Kept now, because once the sale is deleted the window no longer shows it.
    const QString deleted = w.currentSale().AuktionsNr;

    // One question: its full text, the command that raises it, and a check that sees what a "yes"
    // does. The check looks at the effect and not at the button.
    struct Case
    {
        QString question;
        std::function<void()> ask;
        std::function<bool()> answeredYes;
    };
    // The order counts. The delete question is put together here, before any case runs, from the
    // sale shown now, and it comes last because saving needs that sale. The cases before it must
    // not change which sale the window shows.
    const Case cases[] = {
        {QStringLiteral("Es wurden noch Auktionen gefunden die von dem gleichen ebayuser sind und "
                        "noch nicht bezahlt worden sind.. Sollen die Auktionen gruppiert werden?"),
         [&] {
             // The same mail under another number makes a second unpaid sale to the same buyer,
             // which is what raises the question about grouping. The group is then looked up by a
             // key that ends in the first sale's number.
             Einlesen second;
             QString mail = fixture("verkauf.txt");
             mail.replace(QStringLiteral("987654321"), QStringLiteral("111222333"));
             ASSERT_EQ(second.cmdEinlesen(mail), Einlesen::Kind::Verkauf);
             second.cmdUebernehmen();
         },
         [&] { return checkgruppierteMails(QStringLiteral("20261212987654321")); }},
        {QStringLiteral("Diese Auktionsnummer existiert schon in der Datenbank, soll diese Email "
                        "trotzdem gespeichert werden?"),
         [&] { known = checkAuktionnew(bought); }, [&] { return known; }},
        {QStringLiteral("Die Datei exisitiert schon, soll die Datei überschrieben werden?"),
         [&] { WriteRTF(QStringLiteral("neu")); },
         [&] { return readRTF() == QStringLiteral("neu\r\n"); }},
        {QStringLiteral("Sollen die Daten jetzt gespeichert werden?"),
         [&] {
             // A new town gives the save something that can be recognised in the database
             // afterwards.
             w.field(QStringLiteral("txtOrt"))->setText(QStringLiteral("Lyon"));
             w.cmdSpeichern_Click();
         },
         [&] {
             tKunde k;
             return funLoadKunde(k, w.currentSale().ebayName) && k.Ort == QStringLiteral("Lyon");
         }},
        {QStringLiteral("Aus Sicherheitsgründen kann nur immer ein Eintrag gelöscht werden.\n"
                        "Sind Sie sicher das der Emaileintrag: ") +
             w.currentSale().AuktionsNr + QStringLiteral(" - ") + w.currentSale().Titel +
             QStringLiteral(" - von dem ebayuser - ") + w.currentSale().ebayName +
             QStringLiteral(" gelöscht werden soll?"),
         [&] { w.runMenuCommand(QStringLiteral("keydelete")); },
         [&] {
             // Asks for the one number only, since the purchase and the second sale remain in the
             // table.
             return count(QStringLiteral("SELECT count(*) FROM Auktionen WHERE AuktionsNr = ?"),
                          {deleted}) == 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question.toStdString());
        // The user works in the window, which has the keyboard back after a box.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 60000));
        // Runs the command and answers the boxes it opens with Return, then returns what they
        // showed and which button was pressed.
        const auto shown = velmora::test::answerWithReturn(c.ask);
        ASSERT_FALSE(shown.empty());
        // The text as the box showed it. The delete question breaks its line with \n here, while
        // the recording prompter receives it with \r.
        EXPECT_EQ(shown[0].text, c.question);
        // Return must hit Yes itself. A button chosen by its place would be No, which is laid out
        // first.
        EXPECT_EQ(shown[0].pressed, QMessageBox::Yes);
        EXPECT_TRUE(c.answeredYes());
    }
    // `boxes` ends with this test, while `w` was made before it and lives longer, so the fixture's
    // prompter is put back first.
    setPrompter(&prompts);
}

TEST_F(MainWindowTest, MenusCarryTheirKeysAndASecondClickWhilePendingIsLost)
{
    store(fixture("verkauf.txt"));
    store(fixture("sofortkauf.txt"));
    frmMain w;
    auto* bar = w.menuBarAdapter();
    for (const char* key : {"keyOptionen", "keyInfo", "keyHelp", "keyExit", "keyEmaileinlesen",
                            "keyEmailversenden", "keyrefresh", "keyBewertungen", "keydelete",
                            "keysort2", "keysort0", "keyallemark", "keyalledemark"})
        EXPECT_TRUE(bar->contains(QString::fromUtf8(key))) << key;
    EXPECT_EQ(bar->caption(QStringLiteral("keyOptionen")), QStringLiteral("&Optionen"));
    EXPECT_TRUE(w.popupAdapter()->contains(QStringLiteral("keyzurauktion")));

    // A click while another one's command is pending is lost, and the pending
    // command runs once: the link opens once and the list keeps its order.
    const auto selected = [&] { return w.list()->selectionModel()->selectedRows().size(); };
    // The starting state has to differ from what the commands below lead to: keysort2 would put
    // kaeufer_y first and keyallemark selects two rows. Otherwise a lost command could not be told
    // from one that ran.
    ASSERT_EQ(column(w, 2).value(0), QStringLiteral("kaeufer_z"));
    ASSERT_EQ(selected(), 1);
    // menuClicked only schedules the command. The next click comes before control is back in the
    // event loop, so this one is still pending then.
    w.menuClicked(false, bar->idOf(QStringLiteral("keyBewertungen")));
    w.menuClicked(false, bar->idOf(QStringLiteral("keysort2"))); // lost
    // Qt Test's own macros report nothing to GoogleTest: a wait that ran out passed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 60000));
    // A later click comes through the same timer: by the time its command has
    // run, so would have a second run of the first command or a run of the lost one.
    w.menuClicked(false, bar->idOf(QStringLiteral("keyallemark")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return selected() == 2; }, 60000));
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.value(0).contains(QStringLiteral("feedback.ebay.de/ws1/")));
    // kaeufer_z is still first, so the lost sort never ran.
    EXPECT_EQ(column(w, 2).value(0), QStringLiteral("kaeufer_z"));

    // Sorting by name, then the first row is shown.
    w.menuClicked(false, bar->idOf(QStringLiteral("keysort2")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return column(w, 2).value(0) == QStringLiteral("kaeufer_y"); }, 60000))
        << column(w, 2).value(0).toStdString();
    EXPECT_EQ(w.currentSale().ebayName, QStringLiteral("kaeufer_y"));
    // runMenuCommand runs the command at once, so no wait is needed here, unlike after
    // menuClicked. keysort21 sorts by the same column the other way round.
    w.runMenuCommand(QStringLiteral("keysort21"));
    EXPECT_EQ(column(w, 2).value(0), QStringLiteral("kaeufer_z"));
    EXPECT_EQ(w.currentSale().ebayName, QStringLiteral("kaeufer_z"));

    w.runMenuCommand(QStringLiteral("keyallemark"));
    EXPECT_EQ(selected(), 2);
    // Marking every row leaves the pane on the sale it showed before.
    EXPECT_EQ(w.currentSale().ebayName, QStringLiteral("kaeufer_z"));
    w.runMenuCommand(QStringLiteral("keyalledemark"));
    EXPECT_EQ(selected(), 1);
}

TEST_F(MainWindowTest, ReaderWindowReadsTheClipboardAndStores)
{
    frmMain w;
    for (const char* mail : {"kauf.txt", "verkauf.txt"}) {
        SCOPED_TRACE(mail);
        QApplication::clipboard()->setText(fixture(mail));
        frmEinlesen reader(&w);
        reader.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&reader, 60000));
        // Nothing can be taken over before a mail has been read.
        EXPECT_FALSE(reader.cmdUebernehmen()->isEnabled());
        reader.cmdEinlesen_Click();
        EXPECT_TRUE(reader.cmdUebernehmen()->isEnabled());
        EXPECT_FALSE(reader.box(QStringLiteral("txtArtikelNr"))->text().isEmpty());
        // Turns kauf.txt into postelo-reader-kauf.png.
        shot(reader, QByteArray("postelo-reader-") .append(mail).replace(".txt", ".png").constData());
        // A title that is not in the mail: if the list shows it later, the corrected box was
        // stored and not the text as first read.
        reader.box(QStringLiteral("txtTitel"))->setText(QStringLiteral("Korrigiert ") + QString::fromUtf8(mail));
        reader.cmdUebernehmen_Click();
        EXPECT_EQ(reader.result(), QDialog::Accepted);
    }
    // The main window was built before the two mails were stored, so its list has to be read
    // again.
    w.subRefreshListe();
    EXPECT_EQ(column(w, 4), (QStringList{QStringLiteral("Korrigiert verkauf.txt"),
                                         QStringLiteral("Korrigiert kauf.txt")}));
    EXPECT_TRUE(w.cmdSenden()->isEnabled());
    EXPECT_TRUE(w.cmdSpeichern()->isEnabled());
    w.resize(1100, 700);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 60000));
    shot(w, "postelo-list.png");

    QApplication::clipboard()->clear();
    frmEinlesen empty(&w);
    empty.cmdEinlesen_Click();
    // Only the last prompt is looked at, because earlier ones may have been recorded while the
    // mails were stored.
    EXPECT_TRUE(prompts.texts().last().startsWith(QStringLiteral("Kein Text in der Zwischenablage")));
}

TEST_F(MainWindowTest, TemplateEditorInsertsPlaceholdersAndSavesUnderTheChosenKind)
{
    suite.writeFile(QStringLiteral("bin/x0.dat"), "Hallo \r\nGruß");
    // Version 0 loads x0.dat, which then is the current template: the editor opens with its text
    // and suggests its name when saving.
    ASSERT_FALSE(Read_Protokoll_Version(QStringLiteral("0"), false, false).isEmpty());
    int reloads = 0;
    QString askedName;
    int askedFilter = 0;
    // Takes the place of the save dialog: it notes what the editor suggests and returns a path
    // without an ending, together with kind 2. The editor has to add .datV for that kind. The
    // folder's name has a dot of its own, which must not pass for the file's ending.
    frmchange::setSaveChooser([&](const QString&, const QString& name, int filter, QWidget*) {
        askedName = name;
        askedFilter = filter;
        return std::optional<frmchange::Choice>(
            frmchange::Choice{suite.programDir() + QStringLiteral("/Vorlagen.v2/eigen"), 2});
    });
    // The chosen folder has to exist before the editor writes into it.
    QDir(suite.programDir()).mkpath(QStringLiteral("Vorlagen.v2"));
    frmchange editor(nullptr, [&] { ++reloads; });
    EXPECT_EQ(editor.Combo1()->count(), 17);
    EXPECT_EQ(editor.Combo1()->currentText(), QStringLiteral("[#ebaynameto#]"));
    QTextCursor c = editor.rtf1()->textCursor();
    // Position 6 is behind the five letters of "Hallo" and the blank, at the end of the first
    // line. The placeholder must go in there and leave the line break behind it.
    c.setPosition(6);
    editor.rtf1()->setTextCursor(c);
    editor.Zuvaro1_Click();
    EXPECT_TRUE(editor.rtf1()->toPlainText().startsWith(QStringLiteral("Hallo [#ebaynameto#]\n")));
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor, 60000));
    shot(editor, "postelo-editor.png");
    editor.cmdsave_Click();
    EXPECT_TRUE(askedName.endsWith(QStringLiteral("/bin/x0.dat")));
    // The editor suggests kind 1 while the chooser answers 2, so the ending checked below comes
    // from the choice and not from the suggestion.
    EXPECT_EQ(askedFilter, 1);
    EXPECT_EQ(sVorlagenDatei(), suite.programDir() + QStringLiteral("/Vorlagen.v2/eigen.datV"));
    // The text comes back with \r\n between the lines and one at the end, which the file written
    // at the start did not have.
    EXPECT_EQ(readRTF(), QStringLiteral("Hallo [#ebaynameto#]\r\nGruß\r\n"));
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(editor.result(), QDialog::Accepted);

    // Cancelling the dialog writes nothing and keeps the editor open.
    frmchange::setSaveChooser([](const QString&, const QString&, int, QWidget*) {
        // An empty optional stands for a cancelled dialog.
        return std::optional<frmchange::Choice>();
    });
    frmchange again(nullptr, [&] { ++reloads; });
    again.rtf1()->setPlainText(QStringLiteral("nie gespeichert"));
    again.cmdsave_Click();
    // Both editors count into the same variable, so 1 is still the reload of the first save.
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(readRTF(), QStringLiteral("Hallo [#ebaynameto#]\r\nGruß\r\n"));
    // The chooser and the template path outlast this test, so both are put back for those that
    // follow.
    frmchange::setSaveChooser({});
    sVorlagenDatei().clear();
}

TEST_F(MainWindowTest, DialogCaptionsFitTheirControls)
{
    frmOptionen options;
    frmMail mail(MailFields{});
    frmEinlesen reader;
    frmchange editor;
    // The element type is spelled out because the four pointers have different types, from which
    // the list could not deduce one.
    for (QDialog* d : std::initializer_list<QDialog*>{&options, &mail, &reader, &editor}) {
        SCOPED_TRACE(d->windowTitle().toStdString());
        d->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d, 60000));
        // className() carries the namespaces, as in velmora::postelo::ui::frmMail. The piece after
        // the last colon, frmMail, names the picture.
        const QByteArray name = QByteArray(d->metaObject()->className()).split(':').last();
        shot(*d, QByteArray("postelo-dialog-").append(name).append(".png").constData());
        // The helpers return text, so comparing with an empty string prints the captions that do
        // not fit when the check fails.
        EXPECT_EQ(velmora::test::clippedCaptions(*d), "");
        EXPECT_EQ(velmora::test::cutTitle(*d), "");
        d->close();
    }
    // The loop saw the options dialog only as it opens. Here it is measured again in the state
    // that Zuvaro2_Click leaves.
    options.Zuvaro2_Click();
    options.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&options, 60000));
    shot(options, "postelo-dialog-frmOptionen-2.png");
    EXPECT_EQ(velmora::test::clippedCaptions(options), "");
    EXPECT_EQ(velmora::test::cutTitle(options), "");
}

} // namespace
