/*
 * Checks StandardTexts, the logic behind choosing and editing texts, without a window. Each test
 * starts from a fresh ini file, loads it and then compares the object's state with the file. The
 * order of calls matters: load() comes first, and the text calls act on the placeholder and text
 * chosen last. Edits to texts are written at once, but choices wait in memory until ok().
 */
#include "template-viewer/core/GlintavoGlobal.h"
#include "template-viewer/core/StandardTexts.h"

#include "testsupport/TempSuite.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace velmora::glintavo;

namespace {

class Texte : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sections differ on purpose: a choice line between the texts, no texts at all, and no
        // choice line.
        m_suite.writeFile("bin/Glintavo.ini",
                          "[Ersetzen]\nVorschau=1\nSpeichern=1\n"
                          "[#Versand#]\nBrief=Als Brief\n-!-Auswahl-!-=2\nPaket=Als Paket\n"
                          "[#Nur#]\n-!-Auswahl-!-=0\n"
                          "[#Ohne#]\nA=a\n");
    }
    QString file() const { return m_suite.binDir() + "/Glintavo.ini"; }
    QString read() const
    {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    velmora::test::TempSuite m_suite;
};

} // namespace

TEST_F(Texte, OpensOnTheStoredChoices)
{
    StandardTexts t(ini(), file());
    t.load();
    EXPECT_EQ(t.placeholders(), QStringList({"#Versand#", "#Nur#", "#Ohne#"}));
    // A missing choice line counts as 0. The 2 means "Paket", because the choice line in between
    // is not a text.
    EXPECT_EQ(t.selections(), QList<qint32>({2, 0, 0}));
    EXPECT_EQ(t.textList(), QStringList({"<nicht ersetzen>", "Brief", "Paket"}));
    EXPECT_EQ(t.currentText(), 2);
    EXPECT_EQ(t.text(), "Als Paket");
    EXPECT_TRUE(t.textEnabled());

    t.choosePlaceholder(1);
    EXPECT_EQ(t.textList(), QStringList({"<nicht ersetzen>"}));
    EXPECT_FALSE(t.textEnabled());
    EXPECT_EQ(t.text(), "");
}

TEST_F(Texte, NewSaveDeleteAndOk)
{
    StandardTexts t(ini(), file());
    t.load();
    EXPECT_EQ(t.newText("Brief"), StandardTexts::NewResult::Duplicate);
    // The label of entry 0 is taken as well, so no text can be confused with it.
    EXPECT_EQ(t.newText("<nicht ersetzen>"), StandardTexts::NewResult::Duplicate);
    // Same letters in another case would empty the stored text.
    EXPECT_EQ(t.newText("BRIEF"), StandardTexts::NewResult::Duplicate);
    EXPECT_EQ(t.newText(""), StandardTexts::NewResult::Nothing);
    // An equals sign would end the key early in the ini line, so such a name is turned down like
    // an empty one.
    EXPECT_EQ(t.newText("a=b"), StandardTexts::NewResult::Nothing);
    EXPECT_EQ(t.textList().size(), 3);
    EXPECT_TRUE(read().contains("Brief=Als Brief\n"));

    EXPECT_EQ(t.newText("Express"), StandardTexts::NewResult::Added);
    EXPECT_EQ(t.textList().last(), "Express");
    EXPECT_EQ(t.currentText(), 3);
    EXPECT_TRUE(t.textEnabled());
    EXPECT_EQ(t.saveText("Zeile 1\r\nZeile 2"), "Zeile 1<br>Zeile 2");
    EXPECT_TRUE(read().contains("Paket=Als Paket\nExpress=Zeile 1<br>Zeile 2\n"));

    t.choosePlaceholder(2);
    t.chooseText(1);
    // Deletes "A", the only text of #Ohne#, which leaves the entry for no replacement.
    t.deleteText();
    EXPECT_EQ(t.currentText(), 0);
    EXPECT_EQ(t.textList(), QStringList({"<nicht ersetzen>"}));
    EXPECT_FALSE(read().contains("[#Ohne#]\nA=a"));

    t.choosePlaceholder(0);
    // The choice of "Express" was kept while another placeholder was shown, although the file
    // still holds 2.
    EXPECT_EQ(t.currentText(), 3);
    // Saves the text given for the chosen entry, then the choices of all three placeholders and
    // both switches.
    t.ok("Zeile 1\r\nZeile 3", false, true);
    const QString after = read();
    EXPECT_TRUE(after.contains("Express=Zeile 1<br>Zeile 3\n"));
    EXPECT_TRUE(after.contains("[#Versand#]\nBrief=Als Brief\n-!-Auswahl-!-=3\n"));
    EXPECT_TRUE(after.contains("[#Nur#]\n-!-Auswahl-!-=0\n"));
    // The section had no choice line before; ok() adds it.
    EXPECT_TRUE(after.contains("[#Ohne#]\n-!-Auswahl-!-=0\n"));
    EXPECT_TRUE(after.contains("[Ersetzen]\nVorschau=0\nSpeichern=1\n"));
    EXPECT_FALSE(global().gbVorschauErsetzen);
    EXPECT_TRUE(global().gbSpeichernErsetzen);
    // The switch is global, so it is set back for later tests.
    global().gbVorschauErsetzen = true;
}

TEST_F(Texte, ChoicesWithoutOkAreNotWritten)
{
    const QString before = read();
    StandardTexts t(ini(), file());
    t.load();
    t.chooseText(1);
    t.choosePlaceholder(2);
    t.chooseText(1);
    // The whole file is compared, so any write at all would show.
    EXPECT_EQ(read(), before);
}
