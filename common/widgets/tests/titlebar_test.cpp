#include "common/widgets/TitleBar.h"

#include <QDialog>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace velmora::widgets;

namespace {

// Seen on screen: openbox showed the item-number dialog, 271 pixels wide, as
// "Auktions- / … ikelnummer". These are the least widths at which its default
// theme (Clearlooks, sans 8 pt bold) showed each caption whole on a 100 dpi
// X screen; the estimate must never fall short of them.
TEST(TitleBar, EstimateCoversOpenboxsDefaultTheme)
{
    if (QFontInfo(titleBarFont()).family() != QLatin1String("DejaVu Sans"))
        GTEST_SKIP() << "measured with the sans that fontconfig names DejaVu Sans";
    const std::pair<const char*, int> measured[] = {
        {"Einstellungen", 196},
        {"Bewertungen auslesen", 254},
        {"Auktions- / Artikelnummer", 276},
        {"ACHTUNG ! Ein Fehler ist aufgetreten ...", 362},
    };
    for (const auto& [caption, least] : measured) {
        SCOPED_TRACE(caption);
        EXPECT_GE(titleBarWidth(QString::fromUtf8(caption)), least);
        // Not by a width that would make every small dialog needlessly broad.
        EXPECT_LE(titleBarWidth(QString::fromUtf8(caption)), least + 40);
    }
}

// A dialog whose caption fits keeps its size; a wider one grows by what the
// caption lacks and its controls keep their places to one another, centred.
TEST(TitleBar, FixedDialogSizeWidensOnlyForTheCaption)
{
    struct Case
    {
        const char* caption;
        bool widened;
    };
    const Case cases[] = {
        {"Info", false},
        {"Auktions- / Artikelnummer", true},
        {"Eine Überschrift, die für diesen kleinen Dialog viel zu lang ist", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        QDialog dialog;
        dialog.setWindowTitle(QString::fromUtf8(c.caption));
        auto* label =
            new QLabel(QStringLiteral("Bitte geben Sie hier die Auktionsnummer ein:"), &dialog);
        label->setGeometry(9, 4, 253, 32);
        auto* ok = new QPushButton(QStringLiteral("Einlesen"), &dialog);
        ok->setGeometry(10, 72, 81, 25);
        auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), &dialog);
        cancel->setGeometry(180, 72, 81, 25);

        setFixedDialogSize(dialog, QSize(271, 106));

        const int width = dialog.width();
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
        EXPECT_EQ(dialog.height(), 106);
        EXPECT_EQ(width, c.widened ? titleBarWidth(dialog.windowTitle()) : 271);
        EXPECT_GE(width, titleBarWidth(dialog.windowTitle()));
        const int shift = label->x() - 9;
        EXPECT_EQ(ok->geometry(), QRect(10 + shift, 72, 81, 25));
        EXPECT_EQ(cancel->geometry(), QRect(180 + shift, 72, 81, 25));
        EXPECT_EQ(label->geometry(), QRect(9 + shift, 4, 253, 32));
        // The margins left and right of the controls stay alike (within a pixel).
        EXPECT_LE(std::abs((width - cancel->geometry().right() - 1) - ok->x()), 1);
    }
}

} // namespace
