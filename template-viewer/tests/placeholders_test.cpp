/*
 * Checks the replacement of placeholders in a text, the reading of placeholder and text pairs from
 * the ini file, and the list of visited addresses. The replacement is held against a plain
 * reference that runs one replace per pair, first on chosen cases and then on random texts. The
 * ini tests also look at the file afterwards, because reading the pairs can write corrected
 * choices back.
 */
#include "template-viewer/core/GlintavoGlobal.h"
#include "template-viewer/core/Placeholders.h"

#include "testsupport/TempSuite.h"

#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace velmora::glintavo;

namespace {

// The reference for replacePlaceholders: pairs apply in their order, each to the whole result of
// the one before. An empty placeholder is skipped, since QString::replace would find it at every
// position.
QString oneReplacePerPair(QString text, const Pairs& pairs)
{
    for (const Pair& p : pairs)
        if (!p.placeholder.isEmpty())
            text.replace(p.placeholder, p.text, Qt::CaseSensitive);
    return text;
}

} // namespace

TEST(Replacement, CasesOfOrderOverlapAndChains)
{
    struct Case
    {
        const char* text;
        Pairs pairs;
        const char* expected;
    };
    // Two traces: "#A#B#" becomes "##B#" after the first pair, which the second turns into "ok".
    // "x#ab#cd" becomes "x#ab1", where "#ab#c" no longer occurs.
    const Case cases[] = {
        {"a #Name# b #Name# c #name#", {{"#Name#", "X"}}, "a X b X c #name#"},
        // The first text holds the second placeholder: it is replaced too.
        {"<p>#A#</p>", {{"#A#", "1 #B#"}, {"#B#", "2"}}, "<p>1 2</p>"},
        // A later placeholder does not reach back into an earlier pair.
        {"#B# #A#", {{"#B#", "#A#"}, {"#A#", "x"}}, "x x"},
        {"#A#", {{"#B#", "x"}, {"#A#", "#B#"}}, "#B#"},
        // Left to right, not overlapping.
        {"#aa#aa#aa", {{"#aa#aa", "Y"}}, "Y#aa"},
        {"###", {{"##", "+"}}, "+#"},
        // A later placeholder that only forms across an earlier replacement.
        {"#A#B#", {{"#A", "#"}, {"##B#", "ok"}}, "ok"},
        // An earlier pair takes letters a later one would start on.
        {"x#ab#cd", {{"#cd", "1"}, {"#ab#c", "2"}}, "x#ab1"},
        {"", {{"#A#", "x"}}, ""},
        {"ohne", {}, "ohne"},
        {"#A#<br>", {{"#A#", ""}}, "<br>"},
        {"#A#", {{"", "nie"}, {"#A#", "a"}}, "a"},
        // Pairs that start with different characters.
        {"#A# und $B$", {{"#A#", "1"}, {"$B$", "2"}}, "1 und 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(replacePlaceholders(QString::fromUtf8(c.text), c.pairs),
                  QString::fromUtf8(c.expected));
        // The reference runs on the same case, so the table proves it as well before the random
        // test relies on it.
        EXPECT_EQ(replacePlaceholders(QString::fromUtf8(c.text), c.pairs),
                  oneReplacePerPair(QString::fromUtf8(c.text), c.pairs));
    }
}

// The fixed seed repeats the same 2 x 3000 rounds in every run, so a reported round number can be
// found again.
TEST(Replacement, AgreesWithOneReplacePerPairOnRandomTexts)
{
    // A small alphabet makes overlaps, chains and boundary matches frequent.
    QRandomGenerator rng(47);
    for (const QString& alphabet : {QStringLiteral("#ab"), QStringLiteral("#$a")}) {
        const auto word = [&](int minLen, int maxLen) {
            QString s;
            // bounded() leaves out its upper end; the + 1 makes maxLen itself possible.
            const int n = minLen + int(rng.bounded(maxLen - minLen + 1));
            for (int i = 0; i < n; ++i)
                s += alphabet[int(rng.bounded(alphabet.size()))];
            return s;
        };
        for (int round = 0; round < 3000; ++round) {
            Pairs pairs;
            const int n = 1 + int(rng.bounded(4));
            // The leading character keeps placeholders from being empty, at 1 to 4 characters. It
            // comes from the first two letters of the alphabet, so pairs may start alike or
            // differently. The text may be empty, which deletes the placeholder.
            for (int i = 0; i < n; ++i)
                pairs.append({alphabet[int(rng.bounded(2))] + word(0, 3), word(0, 4)});
            const QString text = word(0, 30);
            ASSERT_EQ(replacePlaceholders(text, pairs), oneReplacePerPair(text, pairs))
                << "text " << text.toStdString() << " round " << round;
        }
    }
}

class TexteFile : public ::testing::Test
{
protected:
    QString file() const { return m_suite.binDir() + QStringLiteral("/Glintavo.ini"); }
    void write(const char* text) const
    {
        m_suite.writeFile(QStringLiteral("bin/Glintavo.ini"), text);
    }
    QString read() const
    {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    velmora::test::TempSuite m_suite;
};

TEST_F(TexteFile, PairsFollowTheChoicesAndMendChoicesPastTheEnd)
{
    // Two of the six sections give a pair. #Versand# takes its second text, split only at the
    // first equals sign. #Gruss# asks for text 3 of 2 and gets the last; its choice line between
    // the texts is not counted. #Zahlung# has no choice, #Leer# has no texts, #Aus# is set to 0,
    // and the last name lacks the # signs.
    write("[Ersetzen]\nVorschau=1\n"
          "[#Versand#]\n-!-Auswahl-!-=2\nBrief=Als Brief\nPaket=Als Paket: a=b\n"
          "[#Zahlung#]\nBar=bar\nUeberweisung=per Bank\n"
          "[#Gruss#]\nKurz=MfG\n-!-Auswahl-!-=3\nLang=Mit freundlichen<br>Gruessen\n"
          "[#Leer#]\n-!-Auswahl-!-=4\n"
          "[#Aus#]\n-!-Auswahl-!-=0\nX=y\n"
          "[Kein Platzhalter]\n-!-Auswahl-!-=1\nA=b\n");
    const Pairs pairs = subGetTexte(ini(), file());
    ASSERT_EQ(pairs.size(), 2);
    EXPECT_EQ(pairs[0].placeholder, "#Versand#");
    EXPECT_EQ(pairs[0].text, "Als Paket: a=b");
    EXPECT_EQ(pairs[1].placeholder, "#Gruss#");
    EXPECT_EQ(pairs[1].text, "Mit freundlichen<br>Gruessen");
    // Choices past the end are mended in the file too: 3 becomes 2 here, and 4 becomes 0 where
    // there is no text. A valid choice stays as it was.
    EXPECT_TRUE(read().contains("[#Gruss#]\nKurz=MfG\n-!-Auswahl-!-=2\n"));
    EXPECT_TRUE(read().contains("[#Leer#]\n-!-Auswahl-!-=0\n"));
    EXPECT_TRUE(read().contains("[#Versand#]\n-!-Auswahl-!-=2\n"));
}

TEST_F(TexteFile, NoFileOrNoSectionGivesNoPairs)
{
    // Nothing has been written yet, so the file does not exist here.
    EXPECT_TRUE(subGetTexte(ini(), file()).isEmpty());
    write("; nur ein Kommentar\n");
    EXPECT_TRUE(subGetTexte(ini(), file()).isEmpty());
}

TEST(History, KeepsEightAddressesNewestFirstAndLeerLast)
{
    HistoryList h;
    EXPECT_EQ(h.entries(), QStringList{"leer"});
    EXPECT_TRUE(h.leerSelected());
    // Nine addresses go in but eight are kept, so the oldest, /v/1.html, drops out.
    for (int i = 1; i <= 9; ++i)
        h.add(QStringLiteral("/v/%1.html").arg(i));
    QStringList expected;
    for (int i = 9; i >= 2; --i)
        expected << QStringLiteral("/v/%1.html").arg(i);
    expected << "leer";
    EXPECT_EQ(h.entries(), expected);
    EXPECT_EQ(h.selected(), 0);

    // An address already in the list moves to the front instead of appearing twice, so the size
    // stays at eight plus "leer".
    h.add(QStringLiteral("/v/5.html"));
    EXPECT_EQ(h.entries().size(), 9);
    EXPECT_EQ(h.entries().first(), "/v/5.html");
    EXPECT_EQ(h.entries().count("/v/5.html"), 1);
    EXPECT_EQ(h.entries().last(), "leer");
    h.selectLeer();
    EXPECT_TRUE(h.leerSelected());
    EXPECT_EQ(h.selectedText(), "leer");
}
