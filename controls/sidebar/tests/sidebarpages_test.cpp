/*
 * Tests the property pages, the dialog that holds them and the About dialog against a real bar. A
 * page is filled by SelectionChanged, edited through its fields and written back by ApplyChanges,
 * after which the tests read the bar. File chooser and link opener are replaced by functions, so
 * no system dialog or browser takes part.
 */
#include "controls/sidebar/LaminoBar.h"
#include "controls/sidebar/SidebarPages.h"
#include "controls/sidebar/tests/SidebarTestSupport.h"
#include "testsupport/FormChecks.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace faltari;
using faltari::testing::MessageLog;

namespace {

class SidebarPages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bar.resize(120, 400);
        bar.InitProperties();
    }
    // The chooser is static and would outlive the test that set it, so it is reset after each one.
    void TearDown() override { MenuItemObjectsPage::setFileChooser({}); }
    MessageLog log;
    LaminoBar bar;
};

TEST_F(SidebarPages, MenuesPageGrowsTheMenusBeforeOpeningOne)
{
    MenuesPage page(&bar);
    page.SelectionChanged();
    EXPECT_EQ(page.txtMenusMax->text(), QStringLiteral("1"));
    // Filling the fields from the bar must not count as an edit.
    EXPECT_FALSE(page.Changed());
    page.txtMenusMax->setText(QStringLiteral("3"));
    // Menu 2 exists only once MenusMax has grown to 3, so the page has to apply the count first.
    // The "x" is not a number and leaves MenuStartup at 1 without a message.
    page.txtMenuCur->setText(QStringLiteral("2"));
    page.txtMenuStartup->setText(QStringLiteral("x"));
    page.ApplyChanges();
    EXPECT_EQ(bar.MenusMax(), 3);
    EXPECT_EQ(bar.MenuCur(), 2);
    EXPECT_EQ(bar.MenuStartup(), 1);
    EXPECT_TRUE(log.messages.isEmpty());
}

TEST_F(SidebarPages, ARefusedValueStillLetsTheOtherFieldsApply)
{
    MenuObjectsPage page(&bar);
    page.SelectionChanged();
    // One above the limit of 10: the bar refuses it with a message and keeps 1, and the caption
    // below is still applied.
    page.txtMenuItemsMax->setText(QStringLiteral("11"));
    page.txtMenuCaption->setText(QStringLiteral("Werkzeuge"));
    page.ApplyChanges();
    EXPECT_EQ(log.messages, QStringList{QStringLiteral("MenuItemsMax must be between 0 and 10")});
    EXPECT_EQ(bar.MenuItemsMax(), 1);
    EXPECT_EQ(bar.MenuCaption(), QStringLiteral("Werkzeuge"));
}

TEST_F(SidebarPages, BrowsingSetsThePictureUnlessCancelled)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pic.png"));
    QPixmap red(32, 32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(file));
    MenuItemObjectsPage page(&bar);
    page.SelectionChanged();
    const qint64 before = bar.MenuItemIcon().cacheKey();

    // A chooser returning an empty path stands for a cancelled dialog: the page stays unchanged
    // and applying keeps the same icon, as the cache key shows.
    MenuItemObjectsPage::setFileChooser([](QWidget*) { return QString(); });
    page.cmdBrowse->click();
    EXPECT_FALSE(page.Changed());
    page.ApplyChanges();
    EXPECT_EQ(bar.MenuItemIcon().cacheKey(), before);

    MenuItemObjectsPage::setFileChooser([file](QWidget*) { return file; });
    page.cmdBrowse->click();
    EXPECT_TRUE(page.Changed());
    page.txtMenuItemKey->setText(QStringLiteral("k"));
    page.ApplyChanges();
    EXPECT_EQ(bar.MenuItemIcon().toImage().pixelColor(4, 4), QColor(Qt::red));
    EXPECT_EQ(bar.MenuItemKey(), QStringLiteral("k"));
}

TEST_F(SidebarPages, AboutDialogShowsTitleVersionAndTheMissingSystemInformation)
{
    dlgAbout about(&bar);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Info"));
    EXPECT_EQ(about.lblTitle->text(), QStringLiteral("Faltari"));
    EXPECT_EQ(about.lblVersion->text(), QStringLiteral("Version %1.%2.%3")
                                            .arg(VELMORA_VERSION_MAJOR)
                                            .arg(VELMORA_VERSION_MINOR)
                                            .arg(VELMORA_VERSION_PATCH));
    about.cmdSysInfo->click();
    EXPECT_EQ(log.messages,
              QStringList{QStringLiteral("Systeminformationsprogramm zur Zeit nicht verfügbar.")});
    QUrl opened;
    // The opener refers to a local variable, so it has to be removed again before the test ends.
    dlgAbout::setLinkOpener([&](const QUrl& url) { opened = url; });
    about.Picture1_Click();
    dlgAbout::setLinkOpener({});
    EXPECT_TRUE(opened.toString().startsWith(QStringLiteral("http://")));
}

// In a larger desktop font the About dialog keeps its own font: its fixed
// buttons show their captions whole.
TEST_F(SidebarPages, AboutDialogCaptionsStayWholeInALargerDesktopFont)
{
    for (const QFont& font : velmora::test::largerDesktopFonts()) {
        SCOPED_TRACE(font.toString().toStdString());
        // Must exist before the dialog is built, so that the dialog is created and shown under the
        // larger font.
        const velmora::test::DesktopFont desktop(font);
        dlgAbout about(&bar);
        about.show();
        EXPECT_EQ(velmora::test::clippedCaptions(about), "");
    }
}

TEST_F(SidebarPages, DialogAppliesOnlyChangedPages)
{
    LaminoBarPropertyPages dialog(&bar);
    auto* menus = static_cast<MenuesPage*>(dialog.page(0));
    // QLineEdit sends textEdited for user input but not for setText, so the dialog does not see
    // this as an edit and the first apply leaves the bar alone.
    menus->txtMenusMax->setText(QStringLiteral("4"));
    dialog.apply();
    EXPECT_EQ(bar.MenusMax(), 1); // not edited by the user, so not changed
    menus->txtMenusMax->setText(QStringLiteral("4"));
    // Sent by hand to imitate typing; the same text is now applied.
    emit menus->txtMenusMax->textEdited(QStringLiteral("4"));
    dialog.apply();
    EXPECT_EQ(bar.MenusMax(), 4);
    // The caption shown belongs to the open menu 1 and not to one of the menus just added.
    EXPECT_EQ(static_cast<MenuObjectsPage*>(dialog.page(1))->txtMenuCaption->text(),
              QStringLiteral("Menu1"));
}

} // namespace
