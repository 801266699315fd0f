/*
 * Takes the standard user through storing, refusing and deleting on a test database, with
 * AnsweringOptions giving the answers and recording what was asked or shown. The single test is
 * one continuous story: each block starts from the rows, the global and the settings file that the
 * block before it left, so the blocks cannot be reordered.
 */
#include "launcher/options/UserOptions.h"

#include "common/data/Globals.h"
#include "common/data/tests/ListDb.h"
#include "common/errors/ErrorReporter.h"
#include "platform/profile/Profile.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::data;
using namespace velmora::launcher;

using test::ListDataTest;

namespace {
class AnsweringOptions : public UserOptionsUi
{
public:
    bool askYesNo(const QString& question) override
    {
        questions.append(question);
        return answerYes;
    }
    void showMessage(const QString& text) override { messages.append(text); }
    bool answerYes = true;
    QStringList questions, messages;
};
} // namespace

TEST_F(ListDataTest, OptionsDialogMemberNames)
{
    AnsweringOptions ui;
    // An empty name is refused and nothing is stored.
    EXPECT_FALSE(applyStandardUser(data.db(), QString(), ui));
    EXPECT_EQ(ui.messages,
              QStringList{QStringLiteral("Bitte geben Sie Ihren StandardUser (Ebaynamen) ein")});
    EXPECT_EQ(globals().sStandardUser, QStringLiteral("ich"));
    // Every apply stores the name again.
    for (const char* name : {"O'Brien", "anna", "O'Brien"})
        EXPECT_TRUE(applyStandardUser(data.db(), QString::fromLatin1(name), ui));
    EXPECT_EQ(globals().sStandardUser, QStringLiteral("O'Brien"));
    EXPECT_EQ(profile::getString(data.suite().configIni(), QStringLiteral("User"),
                                 QStringLiteral("Username")),
              QStringLiteral("O'Brien"));
    // Three applies of two different names give three rows, so a repeated name is stored twice;
    // readcmbnew below lists it once.
    EXPECT_EQ(data.count(QStringLiteral("SELECT count(*) FROM tabUser")), 3);
    // A name with a line break would rewrite the settings file: refused, nothing stored.
    EXPECT_THROW(applyStandardUser(data.db(), QStringLiteral("anna\n[Main]\nDatabase=evil.db"), ui),
                 velmora::errors::Error);
    EXPECT_EQ(globals().sStandardUser, QStringLiteral("O'Brien"));
    // The fallback "-" comes back, so the text after the line break did not become an entry of its
    // own.
    EXPECT_EQ(profile::getString(data.suite().configIni(), QStringLiteral("Main"),
                                 QStringLiteral("Database"), QStringLiteral("-")),
              QStringLiteral("-"));
    EXPECT_EQ(readcmbnew(data.db()), (QStringList{"O'Brien", "anna"}));

    // A blank name asks nothing; No keeps the name.
    EXPECT_FALSE(deleteStandardUserAsked(data.db(), QStringLiteral("  "), ui).has_value());
    EXPECT_TRUE(ui.questions.isEmpty());
    ui.answerYes = false;
    // No still returns the full list, unlike the blank name above, which returns no value at all.
    EXPECT_EQ(deleteStandardUserAsked(data.db(), QStringLiteral("O'Brien"), ui),
              (QStringList{"O'Brien", "anna"}));
    EXPECT_EQ(ui.questions, QStringList{QStringLiteral(
                                "Sind Sie sicher das der StandardUser: O'Brien aus der Datenbank "
                                "entfernt werden soll?")});
    // Yes removes every row of the name; the first name left becomes the standard user.
    ui.answerYes = true;
    EXPECT_EQ(deleteStandardUserAsked(data.db(), QStringLiteral("O'Brien"), ui),
              QStringList{"anna"});
    EXPECT_EQ(globals().sStandardUser, QStringLiteral("anna"));
    // The last name can go too, but with no name left to take over, the global keeps "anna".
    EXPECT_EQ(deleteStandardUserAsked(data.db(), QStringLiteral("anna"), ui), QStringList());
    EXPECT_EQ(globals().sStandardUser, QStringLiteral("anna"));
    // Even the refused line break left nothing in reported; it reached the test only as the
    // exception.
    EXPECT_TRUE(reported.isEmpty());
}
