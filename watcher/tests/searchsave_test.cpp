/*
 * This test checks that a search is saved only if its fields fit the one-line format, in which
 * bars part the fields and line breaks part the entries. It saves one good search, keeps the bytes
 * of the file, then tries one bad field at a time and expects the same refusal message and an
 * untouched file. A line break among the excluded words is the exception, as it is turned into a
 * blank.
 */
#include "watcher/tests/WatcherFakes.h"

#include "watcher/dialogs/frmsuche.h"
#include "watcher/search/SavedSearches.h"

#include "testsupport/TempSuite.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::watcher;
using namespace velmora::watcher::ui;

namespace {

// Reads without text translation, so the CRLF endings stay visible to the comparison. A file that
// cannot be opened gives an empty array, the same as an empty file.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(SearchSave, FieldsThatWouldBreakTheSavedLineAreRefused)
{
    test::TempSuite suite;
    fakes::SettingsReset reset;
    fakes::ListRecorder list;
    fakes::RecordingDesktop desktop;
    const QList<CategoryEntry> kategorien{{QStringLiteral("Antiquitäten"), QStringLiteral("353")}};
    const QString refused = QStringLiteral(
        "Die Suche kann nicht gespeichert werden: Suchbegriff, Preise und ausgeschlossene Wörter "
        "dürfen kein \"|\" und keinen Zeilenumbruch enthalten.");

    frmsuche dlg(kategorien);
    dlg.cmbsuche()->setEditText(QStringLiteral("uhr"));
    QTest::mouseClick(dlg.mdsuchesave(), Qt::LeftButton);
    const QByteArray saved = fileBytes(sucheFile());
    // The later cases compare against these bytes, so the test ends here if the first save went
    // wrong.
    ASSERT_EQ(saved, QByteArray("uhr|0|Alle Kategorien|||0|0|0|0|0||0\r\n"));

    // Each case spoils one field. The functions hold the dialog by reference and must run while it
    // is alive.
    const struct
    {
        const char* name;
        std::function<void()> set;
    } cases[] = {
        {"text with a bar", [&] { dlg.cmbsuche()->setEditText(QStringLiteral("a|b")); }},
        {"text with a line break", [&] { dlg.cmbsuche()->setEditText(QStringLiteral("a\nb")); }},
        {"low price with a bar", [&] { dlg.txtpricelo()->setText(QStringLiteral("1|2")); }},
        {"high price with a line break",
         [&] { dlg.txtpricehi()->setText(QStringLiteral("3\r\nx|1|2|3")); }},
        {"excluded words with a bar", [&] { dlg.txtminus()->setPlainText(QStringLiteral("x|y")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the fields back to good values first, so that a bad text from the case before
        // cannot cause this refusal.
        dlg.cmbsuche()->setEditText(QStringLiteral("uhr"));
        dlg.txtpricelo()->clear();
        dlg.txtpricehi()->clear();
        dlg.txtminus()->clear();
        desktop.messages.clear();
        c.set();
        QTest::mouseClick(dlg.mdsuchesave(), Qt::LeftButton);
        EXPECT_EQ(desktop.texts(), QStringList{refused});
        // Compared byte by byte, so neither a new entry nor a rewritten old one would pass.
        // Written as it stands, the high price "3\r\nx|1|2|3" would have added a second line that
        // reads as a search named "x".
        EXPECT_EQ(fileBytes(sucheFile()), saved);
    }

    // A line break among the excluded words is a blank and may be saved.
    dlg.cmbsuche()->setEditText(QStringLiteral("uhr"));
    dlg.txtpricelo()->clear();
    dlg.txtpricehi()->clear();
    dlg.txtminus()->setPlainText(QStringLiteral("alt\ndefekt"));
    desktop.messages.clear();
    QTest::mouseClick(dlg.mdsuchesave(), Qt::LeftButton);
    EXPECT_TRUE(desktop.messages.isEmpty());
    // The newest search comes first, so index 0 is the one just saved, with "alt\ndefekt" stored
    // as "alt defekt".
    EXPECT_EQ(Read_suche().value(0),
              QStringLiteral("uhr|0|Alle Kategorien|||0|0|0|0|0|alt defekt|0"));
}
