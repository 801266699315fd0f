/*
 * Checks how the button's properties travel through a property bag, a map from short keys to
 * values. WriteProperties fills the map and ReadProperties applies one to a button, using defaults
 * for keys that are missing. The tests cover an empty bag, a full round trip through a bag with
 * changed key case, a bag with only a few keys, and the separate path for a newly placed button,
 * InitProperties. The pictures are pixmaps and the buttons are widgets, so a QApplication has to
 * exist before any test runs.
 */
#include "controls/button/Zuvaro.h"

#include <QApplication>
#include <QPainter>
#include <gtest/gtest.h>

using namespace velmora::controls;

namespace {

// The keys as they are saved, in upper case. The names are the storage format: renaming one makes
// the value under the old name unreadable, and the button then falls back to its default.
const char* const kKeys[] = {"BTYPE", "TX",    "ENAB", "FONT",  "COLTYPE", "FOCUSR",
                             "BCOL",  "BCOLO", "FCOL", "FCOLO", "MCOL",    "MPTR",
                             "MICON", "PICN",  "PICH", "UMCOL", "SOFT",    "PICPOS",
                             "NGREY", "FX",    "HAND", "CHECK", "VALUE"};

QPixmap smallPicture()
{
    // Width and height differ, so a swap of the two would show in the size checks.
    QPixmap p(5, 3);
    p.fill(Qt::red);
    return p;
}

} // namespace

TEST(ZuvaroBag, SavesEveryKeyAndLoadsDefaults)
{
    Zuvaro fresh;
    const QVariantMap saved = fresh.WriteProperties();
    // The count together with the loop below proves that the bag holds exactly the listed keys,
    // including those whose value is still the default.
    EXPECT_EQ(saved.size(), 23);
    for (const char* k : kKeys)
        EXPECT_TRUE(saved.contains(QLatin1String(k))) << k;

    Zuvaro loaded;
    loaded.setFontBold(true); // the surface's font stands when FONT is missing
    loaded.ReadProperties(QVariantMap());
    EXPECT_EQ(loaded.ButtonType(), 2);
    EXPECT_EQ(loaded.Caption(), QString());
    EXPECT_TRUE(loaded.Enabled());
    EXPECT_TRUE(loaded.FontBold());
    EXPECT_EQ(loaded.ColorScheme(), 1);
    EXPECT_TRUE(loaded.ShowFocusRect());
    EXPECT_EQ(loaded.BackColor(), SysColor(SysButtonFace));
    EXPECT_EQ(loaded.BackOver(), SysColor(SysButtonFace));
    EXPECT_EQ(loaded.ForeColor(), SysColor(SysButtonText));
    EXPECT_EQ(loaded.ForeOver(), SysColor(SysButtonText));
    // 12632256 is 0xC0C0C0 in decimal, the same light grey that a new instance gets.
    EXPECT_EQ(loaded.MaskColor(), 12632256u);
    EXPECT_EQ(loaded.MousePointer(), 1); // the hand setting decides
    EXPECT_TRUE(loaded.MouseIcon().isNull());
    EXPECT_TRUE(loaded.PictureNormal().isNull());
    EXPECT_TRUE(loaded.PictureOver().isNull());
    EXPECT_TRUE(loaded.UseMaskColor());
    EXPECT_FALSE(loaded.SoftBevel());
    EXPECT_EQ(loaded.PicturePosition(), 0);
    EXPECT_FALSE(loaded.UseGreyscale());
    EXPECT_EQ(loaded.SpecialEffect(), 0);
    EXPECT_FALSE(loaded.HandPointer());
    EXPECT_FALSE(loaded.CheckBoxBehaviour());
    EXPECT_FALSE(loaded.Value());
}

// Sets properties away from their defaults, so that a key that is not saved or not read shows up
// as a default on the second button. The bag passes through lower-case keys on the way, which
// reading has to accept.
TEST(ZuvaroBag, RoundTripAndKeysWithoutCase)
{
    Zuvaro a;
    a.setButtonType(14);
    a.setCaption(QStringLiteral("&Speichern"));
    a.setColorScheme(Custom);
    a.setShowFocusRect(false);
    a.setBackColor(0x0000C0);
    // The high bit marks a system colour index instead of a plain colour; the value must come back
    // in that form and not resolved to the colour it currently stands for.
    a.setBackOver(0x8000000F);
    a.setForeColor(0xFFFFFF);
    a.setForeOver(0x123456);
    a.setMaskColor(0xFF00FF);
    a.setPictureNormal(smallPicture());
    a.setPictureOver(smallPicture());
    a.setUseMaskColor(false);
    a.setSoftBevel(true);
    a.setPicturePosition(zvTop);
    a.setUseGreyscale(true);
    a.setSpecialEffect(zvEngraved);
    a.setHandPointer(true);
    a.setCheckBoxBehaviour(true);
    a.setValue(true);
    a.setFontName(QStringLiteral("Liberation Sans"));
    a.setFontBold(true);
    a.setEnabledProperty(false);

    // The suite's hosts keep the keys in lower case.
    QVariantMap lower;
    const QVariantMap saved = a.WriteProperties();
    // The value does not fit a signed 32-bit integer as a positive number. Masking the 64-bit
    // value to its low 32 bits accepts it whether it was stored as signed (-2147483633) or
    // unsigned.
    EXPECT_EQ(saved.value(QStringLiteral("BCOLO")).toLongLong() & 0xFFFFFFFF, 0x8000000Fll);
    for (auto it = saved.constBegin(); it != saved.constEnd(); ++it)
        lower.insert(it.key().toLower(), it.value());

    Zuvaro b;
    b.ReadProperties(lower);
    EXPECT_EQ(b.ButtonType(), 14);
    EXPECT_EQ(b.Caption(), QStringLiteral("&Speichern"));
    // The access key is not a bag entry; it is derived again from the letter after the ampersand
    // when the caption is loaded, and reported in lower case.
    EXPECT_EQ(b.AccessKey(), QLatin1Char('s'));
    EXPECT_EQ(b.ColorScheme(), Custom);
    EXPECT_FALSE(b.ShowFocusRect());
    EXPECT_EQ(b.BackColor(), 0x0000C0u);
    EXPECT_EQ(b.BackOver(), 0x8000000Fu);
    EXPECT_EQ(b.ForeColor(), 0xFFFFFFu);
    EXPECT_EQ(b.ForeOver(), 0x123456u);
    EXPECT_EQ(b.MaskColor(), 0xFF00FFu);
    EXPECT_EQ(b.PictureNormal().size(), QSize(5, 3));
    // Loading also has to refresh the size used for layout, not just store the pixmap.
    EXPECT_EQ(b.pictureSize(), QSize(5, 3));
    EXPECT_EQ(b.PictureOver().size(), QSize(5, 3));
    EXPECT_FALSE(b.UseMaskColor());
    EXPECT_TRUE(b.SoftBevel());
    EXPECT_EQ(b.PicturePosition(), zvTop);
    EXPECT_TRUE(b.UseGreyscale());
    EXPECT_EQ(b.SpecialEffect(), zvEngraved);
    EXPECT_TRUE(b.HandPointer());
    // The hand setting decides the pointer: 99 stands with the hand on, 1 with it off.
    EXPECT_EQ(b.MousePointer(), 99);
    EXPECT_TRUE(b.CheckBoxBehaviour());
    EXPECT_TRUE(b.Value());
    EXPECT_TRUE(b.FontBold());
    EXPECT_EQ(b.FontName(), QStringLiteral("Liberation Sans"));
    EXPECT_FALSE(b.Enabled());
    // Saving the loaded button must give the same bag again, which also catches properties without
    // a check of their own above. The keys come back in upper case although they were read in
    // lower case.
    const QVariantMap again = b.WriteProperties();
    EXPECT_EQ(again.keys(), saved.keys());
    for (const QString& k : saved.keys()) {
        // QPixmap has no equality operator, so comparing the variants would say nothing about the
        // pixels; the images are compared instead.
        if (again.value(k).typeId() == QMetaType::QPixmap)
            EXPECT_EQ(again.value(k).value<QPixmap>().toImage(),
                      saved.value(k).value<QPixmap>().toImage());
        else
            EXPECT_EQ(again.value(k), saved.value(k)) << k.toStdString();
    }
}

// When only the base colours are in the bag, the hover colours take the values just read, not the
// system defaults. The base colours therefore have to be read before their hover partners.
TEST(ZuvaroBag, MissingColoursFollowTheOnesRead)
{
    Zuvaro b;
    QVariantMap bag;
    bag.insert(QStringLiteral("bcol"), 0x00112233);
    bag.insert(QStringLiteral("fcol"), 0x00445566);
    // A stored pointer of 2 has no effect here: with the hand off the button reports 1.
    bag.insert(QStringLiteral("mptr"), 2);
    bag.insert(QStringLiteral("hand"), false);
    b.ReadProperties(bag);
    EXPECT_EQ(b.BackOver(), 0x00112233u);
    EXPECT_EQ(b.ForeOver(), 0x00445566u);
    EXPECT_EQ(b.MousePointer(), 1);
    EXPECT_TRUE(b.surface().isNull()); // loading paints nothing
}

TEST(ZuvaroBag, NewInstanceTakesTheDisplayName)
{
    Zuvaro b;
    // The path for a button without any saved bag: the host's display name becomes the caption and
    // the rest starts from the same defaults that an empty bag gives.
    b.InitProperties(QStringLiteral("Zuvaro1"));
    EXPECT_EQ(b.Caption(), QStringLiteral("Zuvaro1"));
    EXPECT_EQ(b.ButtonType(), 2);
    EXPECT_EQ(b.ColorScheme(), 1);
    EXPECT_EQ(b.BackColor(), SysColor(SysButtonFace));
    EXPECT_EQ(b.ForeOver(), SysColor(SysButtonText));
    EXPECT_EQ(b.MaskColor(), 0xC0C0C0u);
    // The default is the system colour resolved to a plain value, unlike a system index set
    // explicitly, which is kept as it is.
    EXPECT_FALSE(isSystemColor(b.BackColor()));
}
