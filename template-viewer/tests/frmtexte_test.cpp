/*
 * Drives the text window frmTexte with mouse clicks against a temporary ini file and checks three
 * things together: what the widgets show, what stands in the file, and the global replace
 * switches. The fixture puts hooks in place of the message and input boxes. They record what would
 * have been shown and answer with m_answer and m_typed, so a test has to set these before the
 * click that asks. Edits to texts reach the file through the new, save and delete buttons, while
 * the choices and the switches are written by OK.
 */
#include "template-viewer/core/GlintavoGlobal.h"
#include "template-viewer/ui/Messages.h"
#include "template-viewer/ui/frmTexte.h"

#include "common/widgets/chbox.h"
#include "testsupport/BoxReturn.h"
#include "testsupport/CallStackRows.h"
#include "testsupport/TempSuite.h"
#include "testsupport/FormChecks.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace velmora::glintavo;
using namespace velmora::glintavo::ui;

namespace {

class TexteWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The choice number counts the texts from 1, and 0 means no replacement. So #Versand#
        // opens on "Brief", and #Nur# has no text at all.
        m_suite.writeFile("bin/Glintavo.ini",
                          "[Ersetzen]\nVorschau=1\nSpeichern=0\n"
                          "[#Versand#]\n-!-Auswahl-!-=1\nBrief=Als Brief\nPaket=Als Paket\n"
                          "[#Nur#]\n-!-Auswahl-!-=0\n");
        global().gsIniDatei = m_suite.binDir() + "/Glintavo.ini";
        global().gbVorschauErsetzen = true;
        global().gbSpeichernErsetzen = false;
        // Both hooks capture this, so they must not outlive the fixture. TearDown puts the earlier
        // ones back for that reason.
        m_oldMessage = setMessageHook([this](const ShownMessage& m) {
            m_messages << m.text;
            return m_answer;
        });
        m_oldInput = setInputHook([this](const QString& prompt, const QString& title) {
            m_prompts << prompt + "|" + title;
            return m_typed;
        });
    }
    void TearDown() override
    {
        setMessageHook(m_oldMessage);
        setInputHook(m_oldInput);
        // Both switches end as true, whatever the test did, so the false set for
        // gbSpeichernErsetzen in SetUp does not leak into later tests.
        global().gbVorschauErsetzen = global().gbSpeichernErsetzen = true;
    }
    // Gives an empty string when the file cannot be opened.
    QString read() const
    {
        QFile f(global().gsIniDatei);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

    velmora::test::TempSuite m_suite;
    MessageHook m_oldMessage;
    InputHook m_oldInput;
    QStringList m_messages;
    QStringList m_prompts;
    // Yes is the default, so a delete goes through unless the test sets No first.
    QMessageBox::StandardButton m_answer = QMessageBox::Yes;
    QString m_typed;
};

} // namespace

TEST_F(TexteWindow, OpensWithChoicesAndSwitchesAndKeepsThemOnCancel)
{
    const QString before = read();
    {
        // The inner scope destroys the window before the file is compared, so a write made while
        // closing would be noticed too.
        frmTexte w(QIcon{});
        EXPECT_EQ(w.windowTitle(), "Standardtexte auswählen");
        // Only the two sections whose names stand between # signs are offered; [Ersetzen] is not a
        // placeholder.
        EXPECT_EQ(w.cboPlatzhalter()->count(), 2);
        EXPECT_EQ(w.cboText()->currentText(), "Brief");
        EXPECT_EQ(w.txtText()->toPlainText(), "Als Brief");
        EXPECT_TRUE(w.chkVorschau()->Value());
        EXPECT_FALSE(w.chkSpeichern()->Value());

        w.cboPlatzhalter()->setCurrentIndex(1);
        // The one entry left is the one for no replacement. It has no text behind it, so editing,
        // saving and deleting are switched off.
        EXPECT_EQ(w.cboText()->count(), 1);
        EXPECT_FALSE(w.txtText()->isEnabled());
        EXPECT_FALSE(w.cmdSave()->isEnabled());
        EXPECT_FALSE(w.cmdLoeschen()->isEnabled());

        // The labels toggle their boxes.
        QTest::mouseClick(w.labSpeichern(), Qt::LeftButton);
        EXPECT_TRUE(w.chkSpeichern()->Value());
        w.cboPlatzhalter()->setCurrentIndex(0);
        // Entry 0 is no replacement, 1 is "Brief" and 2 is "Paket", so the choice now differs from
        // the stored 1 when the window is cancelled.
        w.cboText()->setCurrentIndex(2);
        click(w.cmdAbbrechen());
    }
    EXPECT_EQ(read(), before);
    // The box was switched on above, but Cancel must not carry that over to the global switch.
    EXPECT_FALSE(global().gbSpeichernErsetzen);
}

TEST_F(TexteWindow, NewTextTypedOverTwoLinesAndOk)
{
    frmTexte w(QIcon{});
    m_typed = "Brief";
    click(w.cmdNeu());
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_EQ(m_messages[0],
              "Der Text ist bereits in der Liste vorhanden und kann daher nicht angelegt werden!");
    EXPECT_EQ(m_prompts[0],
              "Geben Sie die Bezeichnung für den neuen Standardtext ein:|neuer Standardtext");
    // No replacement, "Brief" and "Paket": the refused name has added nothing.
    EXPECT_EQ(w.cboText()->count(), 3);

    m_typed = "Express";
    click(w.cmdNeu());
    EXPECT_EQ(w.cboText()->currentText(), "Express");
    EXPECT_TRUE(w.txtText()->isEnabled());
    // An ini value has to fit on one line, so saving turns the line break into <br>, and the edit
    // field then shows the stored form.
    w.txtText()->setPlainText("Schnell\nmit DHL");
    click(w.cmdSave());
    EXPECT_EQ(w.txtText()->toPlainText(), "Schnell<br>mit DHL");

    w.chkVorschau()->setValue(false);
    click(w.cmdOK());
    const QString after = read();
    EXPECT_TRUE(after.contains("Paket=Als Paket\nExpress=Schnell<br>mit DHL\n"))
        << after.toStdString();
    // "Express" is the third text of the section, so OK moves the stored choice from 1 to 3.
    EXPECT_TRUE(after.contains("[#Versand#]\n-!-Auswahl-!-=3\n"));
    // Only the box that was changed differs from the start: Vorschau goes from 1 to 0, Speichern
    // stays 0.
    EXPECT_TRUE(after.contains("[Ersetzen]\nVorschau=0\nSpeichern=0\n"));
    EXPECT_FALSE(global().gbVorschauErsetzen);
}

TEST_F(TexteWindow, DeleteAsksFirst)
{
    frmTexte w(QIcon{});
    m_answer = QMessageBox::No;
    click(w.cmdLoeschen());
    EXPECT_EQ(m_messages.value(0), "Wollen Sie diesen Standardtext wirklich komplett löschen?");
    EXPECT_TRUE(read().contains("Brief=Als Brief"));
    m_answer = QMessageBox::Yes;
    click(w.cmdLoeschen());
    EXPECT_FALSE(read().contains("Brief=Als Brief"));
    // With the chosen text gone, the window falls back to no replacement instead of moving on to
    // "Paket".
    EXPECT_EQ(w.cboText()->currentIndex(), 0);
    click(w.cmdOK());
    // The delete itself removed the line; OK then stores the choice 0.
    EXPECT_TRUE(read().contains("[#Versand#]\n-!-Auswahl-!-=0\nPaket=Als Paket\n"));
}

// Where the desktop lays out "Nein" before "Ja", Return still deletes.
TEST_F(TexteWindow, ReturnInTheDeleteQuestionDeletesWhereNoComesFirst)
{
    frmTexte w(QIcon{});
    w.show();
    // Key presses go to the active window, so wait for that before the question opens.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 60000));
    // An empty hook lets the real message box appear, which the helper then answers with the
    // Return key. The fixture's hook is kept and put back afterwards.
    const MessageHook fixtureHook = setMessageHook({});
    const auto boxes = velmora::test::answerWithReturn([&] { click(w.cmdLoeschen()); });
    setMessageHook(fixtureHook);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Wollen Sie diesen Standardtext wirklich komplett löschen?");
    EXPECT_EQ(boxes[0].pressed, QMessageBox::Yes);
    EXPECT_FALSE(read().contains("Brief=Als Brief"));
}

TEST_F(TexteWindow, CheckBoxesSitOnTheFormsOwnGrey)
{
    frmTexte w(QIcon{});
    w.show();
    // Both helpers return a description of what they find, so an empty string means that nothing
    // is cut off.
    EXPECT_EQ(velmora::test::clippedCaptions(w), "");
    EXPECT_EQ(velmora::test::cutTitle(w), "");
    const QImage shot = w.grab().toImage();
    for (QWidget* box :
         {static_cast<QWidget*>(w.chkVorschau()), static_cast<QWidget*>(w.chkSpeichern())}) {
        // Right of the caption inside the box, and just left of the box on the form.
        const QPoint inside = box->geometry().topRight() + QPoint(-2, box->height() / 2);
        const QPoint beside = box->geometry().topLeft() + QPoint(-3, box->height() / 2);
        // Equal colours on both sides of the box's edge show that the box paints no background of
        // its own that stands out from the form.
        EXPECT_EQ(shot.pixelColor(inside), shot.pixelColor(beside));
    }
}

// Each procedure a path of the window runs through stands once in the error
// report's call-stack rows; OK saves the chosen text through the save button's.
TEST_F(TexteWindow, EachProcedureOfAPathStandsOnceInTheCallStack)
{
    // The cases share this window and depend on their order: the first creates it, the later ones
    // click in it. It is declared before them because their lambdas hold it by reference.
    std::unique_ptr<frmTexte> w;
    m_typed = QStringLiteral("Neu");
    const struct
    {
        const char* name;
        std::function<void()> run;
        std::vector<const char*> once;
    } cases[] = {
        {"open",
         [&] { w = std::make_unique<frmTexte>(QIcon{}); },
         {"[frmTexte] Private Sub Form_Load()"}},
        {"new text", [&] { click(w->cmdNeu()); }, {"[frmTexte] Private Sub cmdNeu_Click()"}},
        {"save text", [&] { click(w->cmdSave()); }, {"[frmTexte] Private Sub cmdSave_Click()"}},
        {"delete text",
         [&] { click(w->cmdLoeschen()); },
         {"[frmTexte] Private Sub cmdLoeschen_Click()"}},
        {"OK",
         [&] {
             // The delete case removed "Neu" and left entry 0 chosen. Entry 1 is "Brief", so OK
             // has a text to save again.
             w->cboText()->setCurrentIndex(1);
             // Drops rows left by choosing the entry, so that only those of the OK click are
             // counted.
             velmora::errors::clearCallStack();
             click(w->cmdOK());
         },
         {"[frmTexte] Private Sub cmdOK_Click()", "[frmTexte] Private Sub cmdSave_Click()"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList rows = velmora::test::callStackRowsOf(c.run);
        for (const char* signature : c.once)
            EXPECT_EQ(velmora::test::timesListed(rows, signature), 1)
                << signature << "\n"
                << rows.join(QLatin1Char('\n')).toStdString();
    }
}
