/*
 * Checks that German button texts and the German default locale are both in place after
 * installGermanQtTexts.
 */
#include "common/program/Program.h"

#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(ProgramTexts, QtButtonsSpeakGerman)
{
    // Fails where Qt's German translation is not installed, and the button checks are then not
    // reached.
    ASSERT_TRUE(velmora::program::installGermanQtTexts(*qApp));
    QMessageBox box(QMessageBox::Question, QStringLiteral("Frage"), QStringLiteral("Entfernen?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("&Nein"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(QLocale().name(), QStringLiteral("de_DE"));
    // Month names come from the default locale, not from the translation.
    EXPECT_EQ(QLocale().monthName(3), QStringLiteral("März"));
}
