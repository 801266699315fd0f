/*
 * Tests the list editor on three levels against a real database: ListStore on the tables,
 * ListEditor with recorded prompts, and the window driven by keys and mouse. SetUp stores the same
 * names under several users, since the main difference between the two kinds is whose rows a read
 * or a delete touches. Tests read the outcome back with column() or ReadList(), and what the user
 * was told from shown.
 */
#include "list-editors/core/ListEditor.h"
#include "list-editors/ui/frmmain.h"

#include "common/db/Database.h"
#include "common/db/Schema.h"
#include "common/suite/SuiteConfig.h"
#include "testsupport/BoxReturn.h"
#include "testsupport/FormChecks.h"
#include "testsupport/TempSuite.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::listeditors;

namespace {

class ListEditorTest : public ::testing::Test
{
protected:
    // The rows overlap on purpose: anna is watched by ich and du, carl has no user, and item 3
    // belongs to the anna of du. bieter1 is stored by two users as well, so a delete that reaches
    // too far or not far enough shows in the rows left over.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(db::openSharedDatabase(m_db, m_suite.programDir() + QStringLiteral("/v.db"),
                                           QStringLiteral("durmelka"), &error))
            << error.toStdString();
        for (const auto& [seller, user] :
             {std::pair{"anna", "ich"}, {"bert", "ich"}, {"anna", "du"}, {"carl", ""}})
            run("INSERT INTO TabSeller (Seller, StandardUser) VALUES (?, ?)", {seller, user});
        for (const auto& [item, seller, user] :
             {std::tuple{"1", "anna", "ich"}, {"2", "anna", "ich"}, {"3", "anna", "du"}})
            run("INSERT INTO TabSellerArtikel (Artikelnummer, Seller, StandardUser) VALUES (?, ?, ?)",
                {item, seller, user});
        for (const auto& [name, user] : {std::pair{"bieter1", "ich"}, {"bieter1", "du"}, {"x", "du"}})
            run("INSERT INTO TabMorbeku (Morbeku, StandardUser) VALUES (?, ?)", {name, user});
    }

    void run(const char* sql, std::initializer_list<const char*> values)
    {
        auto st = m_db.prepare(QString::fromUtf8(sql));
        // SQL parameters count from 1, so the values must come in the order of the question marks.
        int i = 1;
        for (const char* v : values)
            st.bind(i++, QString::fromUtf8(v));
        st.exec();
    }
    QStringList column(const char* sql)
    {
        auto st = m_db.prepare(QString::fromUtf8(sql));
        QStringList out;
        while (st.step())
            out.append(st.text(0));
        return out;
    }

    // Answers the message boxes and records them.
    ListEditor::Prompts prompts()
    {
        // The prefix tells which of the three callbacks was used, so a refusal cannot pass for a
        // question. The callbacks hold this, so an editor must not outlive its fixture.
        return {[this](const QString& t) { shown.append(QStringLiteral("critical:") + t); },
                [this](const QString& q) {
                    shown.append(QStringLiteral("ask:") + q);
                    return answerYes;
                },
                [this](const QString& t) { shown.append(QStringLiteral("failure:") + t); }};
    }

    // Declared before m_db because members are destroyed in reverse order: the database is closed
    // before the suite that holds its file goes.
    test::TempSuite m_suite;
    db::Database m_db;
    QStringList shown;
    bool answerYes = true;
};

} // namespace

TEST_F(ListEditorTest, SellersAreTheStandardUsersAndDeletingKeepsOtherMembers)
{
    ListStore store(ListKind::Sellers, m_db, QStringLiteral("ich"));
    EXPECT_EQ(store.ReadList(), (QStringList{QStringLiteral("anna"), QStringLiteral("bert")}));
    ListEditor editor(store, prompts());
    editor.readcmbnew();
    editor.choose(0);
    editor.cmddelete_Click();
    EXPECT_EQ(shown, QStringList{QStringLiteral(
                         "ask:Sind Sie sicher das der Verkäufer: anna aus der Datenbank entfernt "
                         "werden soll?")});
    // Of the two rows for anna only the one of ich is gone; carl's row ends in "/" because its
    // user is empty.
    EXPECT_EQ(column("SELECT Seller || '/' || StandardUser FROM TabSeller ORDER BY 1"),
              (QStringList{QStringLiteral("anna/du"), QStringLiteral("bert/ich"),
                           QStringLiteral("carl/")}));
    // Items 1 and 2 went with the seller; item 3 has the same seller but belongs to du.
    EXPECT_EQ(column("SELECT Artikelnummer FROM TabSellerArtikel"), QStringList{QStringLiteral("3")});
    // The remaining entry is chosen: only delete is usable.
    EXPECT_EQ(editor.text(), QStringLiteral("bert"));
    EXPECT_EQ(editor.chosenRow(), 0);
    EXPECT_TRUE(editor.deleteEnabled());
    EXPECT_FALSE(editor.okEnabled());

    // An empty standard user sees the rows stored without a member.
    ListStore nobody(ListKind::Sellers, m_db, QString());
    // The empty user is matched like any other value: it finds carl alone, not the rows of all
    // users.
    EXPECT_EQ(nobody.ReadList(), QStringList{QStringLiteral("carl")});
}

TEST_F(ListEditorTest, BiddersAreEveryMembersAndDeletingRemovesTheNameForAll)
{
    ListStore store(ListKind::Bidders, m_db, QStringLiteral("ich"));
    // bieter1 appears twice, once for each user who stored it; the list does not merge equal
    // names.
    EXPECT_EQ(store.ReadList(), (QStringList{QStringLiteral("bieter1"), QStringLiteral("bieter1"),
                                             QStringLiteral("x")}));
    ListEditor editor(store, prompts());
    editor.readcmbnew();
    editor.choose(0);
    editor.cmddelete_Click();
    EXPECT_EQ(shown.value(0),
              QStringLiteral("ask:Sind Sie sicher das der Morbeku: bieter1 aus der Datenbank "
                             "entfernt werden soll?"));
    // One delete took both rows of bieter1, including the one stored by du.
    EXPECT_EQ(column("SELECT Morbeku FROM TabMorbeku"), QStringList{QStringLiteral("x")});
    // The last entry goes: nothing is chosen afterwards.
    editor.choose(0);
    // Deletes x, the only name left. On an empty list cmddelete_Click makes no new choice, so the
    // cleared state of the read remains.
    editor.cmddelete_Click();
    EXPECT_TRUE(editor.list().isEmpty());
    EXPECT_EQ(editor.chosenRow(), -1);
    EXPECT_EQ(editor.text(), QString());
}

TEST_F(ListEditorTest, NamesAreRefusedOrAddedByTheWindowRules)
{
    struct Case
    {
        ListKind kind;
        const char* typed;
        const char* message; // empty: added
    };
    // The cases share one database and run in this order, so a name added by one is still there
    // for the next.
    const Case cases[] = {
        {ListKind::Sellers, "", "Bitte tragen Sie einen ebay-User in das Feld ein!"},
        {ListKind::Bidders, "   ", "Bitte tragen Sie einen Ebay-User in das Feld ein!"},
        {ListKind::Sellers, " lead", "ebaynamen fürfen keine Leerzeichen enthalten"},
        {ListKind::Bidders, "trail ", "ebaynamen fürfen keine Leerzeichen enthalten"},
        {ListKind::Sellers, "in side", "ebaynamen fürfen keine Leerzeichen enthalten"},
        {ListKind::Sellers, "O'Brien", ""},
        {ListKind::Bidders, "O'Brien", ""},
        {ListKind::Sellers, "bert", ""}, // already listed: not refused, listed twice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        shown.clear();
        ListStore store(c.kind, m_db, QStringLiteral("ich"));
        ListEditor editor(store, prompts());
        editor.readcmbnew();
        // Taken anew for each case, because earlier cases may have added rows to the same table.
        const QStringList before = editor.list();
        // Stands for typing: it makes OK usable and drops any choice, even for the empty text of
        // the first case. The refusal therefore comes from the click and not from a disabled
        // button.
        editor.textEdited(QString::fromUtf8(c.typed));
        EXPECT_TRUE(editor.okEnabled());
        EXPECT_FALSE(editor.deleteEnabled());
        editor.cmdOK_Click();
        if (*c.message) {
            EXPECT_EQ(shown, QStringList{QStringLiteral("critical:") + QString::fromUtf8(c.message)});
            EXPECT_EQ(editor.list(), before);
        } else {
            EXPECT_TRUE(shown.isEmpty());
            // Counts instead of looking for the name: O'Brien goes from 0 to 1, but bert from 1 to
            // 2, which a plain contains would not show.
            EXPECT_EQ(editor.list().count(QString::fromUtf8(c.typed)),
                      before.count(QString::fromUtf8(c.typed)) + 1);
            // A successful add empties the field through the new read; a refusal returns before
            // it.
            EXPECT_EQ(editor.text(), QString());
        }
    }
    // The doubled quote is SQL's way to write one quote inside a text. The bidder keeps the user
    // who added it, although the list is read for all users.
    EXPECT_EQ(column("SELECT StandardUser FROM TabMorbeku WHERE Morbeku = 'O''Brien'"),
              QStringList{QStringLiteral("ich")});
}

TEST_F(ListEditorTest, DeleteAsksFirstAndNeedsAName)
{
    ListStore store(ListKind::Sellers, m_db, QStringLiteral("ich"));
    ListEditor editor(store, prompts());
    editor.readcmbnew();
    // After a read the field is empty, so the click is refused before any question is asked.
    editor.cmddelete_Click();
    EXPECT_EQ(shown, QStringList{QStringLiteral(
                         "critical:Bitte wählen Sie einen Eintrag aus der Liste aus!")});
    shown.clear();
    answerYes = false;
    editor.choose(1);
    editor.cmddelete_Click();
    // The one entry is the question itself; after No there is neither a delete nor a further
    // message.
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(store.ReadList().size(), 2);
}

TEST_F(ListEditorTest, SettingsAreReadWhole)
{
    // Long enough to show a read that cuts its values off. The size is compared first, so a cut
    // shows as a plain number before the two long texts are printed.
    const QString name(300, QLatin1Char('n'));
    ASSERT_TRUE(suite::INISetValue(suite::configFile(), QStringLiteral("User"),
                                   QStringLiteral("Username"), name));
    ASSERT_TRUE(suite::INISetValue(suite::configFile(), QStringLiteral("Main"),
                                   QStringLiteral("Database"), QStringLiteral("bin/x.mdb")));
    const EditorSettings s = fnGetPfadeFaktorFromINI();
    EXPECT_EQ(s.user.size(), name.size());
    EXPECT_EQ(s.user, name);
    EXPECT_EQ(s.database, QStringLiteral("bin/x.mdb"));
}

// The window as a user drives it: typing, choosing, the buttons' states.
TEST_F(ListEditorTest, WindowMirrorsTheEditor)
{
    ListStore store(ListKind::Bidders, m_db, QStringLiteral("ich"));
    ui::frmmain window(ListKind::Bidders, store, prompts());
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Bieterbeobachtung (Morbeku)"));
    // Equal limits mean that the user cannot resize the window.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(velmora::test::clippedCaptions(window), "");
    EXPECT_EQ(velmora::test::cutTitle(window), "");
    // With this hint Qt gives the title bar only the parts that are asked for, so the close button
    // has to be requested explicitly.
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(window.list()->count(), 3);
    // Both buttons start disabled: nothing has been typed and no entry chosen.
    EXPECT_FALSE(window.cmdOK()->isEnabled());
    EXPECT_FALSE(window.cmddelete()->isEnabled());

    // Real key strokes, because a QLineEdit sends textEdited only for input by the user and not
    // for setText.
    QTest::keyClicks(window.field(), QStringLiteral("neu"));
    EXPECT_TRUE(window.cmdOK()->isEnabled());
    EXPECT_FALSE(window.cmddelete()->isEnabled());
    QTest::mouseClick(window.cmdOK(), Qt::LeftButton);
    EXPECT_EQ(window.list()->count(), 4);
    EXPECT_EQ(window.field()->text(), QString());

    // Row 2 is still "x" after the add, so "neu" was put at the end and not in alphabetical order.
    // The rectangle is in viewport coordinates, so the click has to go to the viewport and not to
    // the list widget.
    const QRect row = window.list()->visualItemRect(window.list()->item(2));
    QTest::mouseClick(window.list()->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(window.field()->text(), QStringLiteral("x"));
    EXPECT_TRUE(window.cmddelete()->isEnabled());
    EXPECT_FALSE(window.cmdOK()->isEnabled());
    // Saves a picture into the directory named by the variable; without it the step is left out,
    // and no check depends on it.
    if (qEnvironmentVariableIsSet("VELMORA_SCREENSHOTS"))
        window.grab().save(qEnvironmentVariable("VELMORA_SCREENSHOTS") + QStringLiteral("/morbeku.png"));
}

// Where the desktop lays out "Nein" before "Ja", Return still answers Yes.
TEST_F(ListEditorTest, ReturnInTheDeleteQuestionRemovesTheNameWhereNoComesFirst)
{
    const std::pair<ListKind, QString> cases[] = {
        {ListKind::Sellers, QStringLiteral("Sind Sie sicher das der Verkäufer: anna aus der "
                                           "Datenbank entfernt werden soll?")},
        {ListKind::Bidders, QStringLiteral("Sind Sie sicher das der Morbeku: bieter1 aus der "
                                           "Datenbank entfernt werden soll?")},
    };
    for (const auto& [kind, question] : cases) {
        SCOPED_TRACE(question.toStdString());
        ListStore store(kind, m_db, QStringLiteral("ich"));
        // No prompts are passed here, so the window asks with its own message box, which is what
        // this test is about.
        ui::frmmain window(kind, store);
        window.show();
        // The user works in the window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 60000));
        const QString name = window.editor().list().value(0);
        window.editor().choose(0);
        // The question blocks the click until it is answered, so the click is handed over as a
        // function and Return is pressed while it runs.
        const auto boxes =
            velmora::test::answerWithReturn([&] { window.editor().cmddelete_Click(); });
        // Stops the test if no box came up, since boxes[0] is read next.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, question);
        EXPECT_EQ(boxes[0].pressed, QMessageBox::Yes);
        // For the bidders this needs both rows of bieter1 to be gone, as the list holds the name
        // twice.
        EXPECT_FALSE(store.ReadList().contains(name));
    }
}
