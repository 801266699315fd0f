/*
 * Shows the question boxes of DesktopUi one after the other, has a helper press Return in each,
 * and compares the text shown, the button pressed and the answer handed back.
 */
#include "watcher/ui/DesktopUi.h"

#include "testsupport/BoxReturn.h"

#include <gtest/gtest.h>

using namespace velmora::watcher;

namespace {

// The watch window's questions, asked where the desktop lays out "Nein" before
// "Ja": Return still answers Yes.
TEST(DesktopUi, ReturnAnswersEachQuestionWithYesWhereNoComesFirst)
{
    // The line breaks are bare carriage returns, and the text read from the box is compared with
    // them still in it.
    const QChar cr(13);
    struct Case
    {
        MessageIcon icon;
        QString title, text;
    };
    const Case cases[] = {
        {MessageIcon::Information, QStringLiteral("Neue Eigene Auktion(en)"),
         QStringLiteral("Es gibt 2 neue Auktion(en). Möchten Sie diese jetzt einlesen?")},
        {MessageIcon::Critical, QString(),
         QStringLiteral("Sind Sie sicher das die Auktion: 4711") + cr +
             QStringLiteral("Bezeichnung: Lampe") + cr +
             QStringLiteral("unwiederruflich gelöscht werden soll?")},
        {MessageIcon::Question, QString(),
         QStringLiteral("Sind Sie sicher das alle Auktionen neu eingelesen werden sollen? Dies "
                        "kann je nach Menge etwas Zeit in Anspruch nehmen.")},
    };
    ui::DesktopUi desk;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Starts as No, so the final check passes only if ask itself returned Yes.
        bool yes = false;
        const auto boxes =
            velmora::test::answerWithReturn([&] { yes = desk.ask(c.icon, c.title, c.text); });
        // Stops the test here, because the next lines read the first box.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].pressed, QMessageBox::Yes);
        EXPECT_TRUE(yes);
    }
}

} // namespace
