/*
 * Checks the about window's title, version label and default button, the message behind its system
 * information button, the addresses its links lead to, and that the picker runs it modally.
 * Buttons are looked up by their exact caption, so a changed text shows up as a null button. A
 * message presenter and a URL catcher take the place of the message box and the browser, and a
 * timer closes the modal window from inside its own event loop.
 */
#include "controls/colour-picker/AboutWindow.h"
#include "controls/colour-picker/ColorPicker.h"

#include "testsupport/UrlCatcher.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

using namespace velmora::tintaro;

namespace {

// Stands in for the default browser.
QPushButton* buttonWithText(QWidget* parent, const QString& text)
{
    for (QPushButton* b : parent->findChildren<QPushButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

} // namespace

TEST(TintaroAbout, WindowShowsTitleVersionAndNoCloseBox)
{
    AboutWindow about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Info"));
    EXPECT_FALSE(about.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    auto* version = about.findChild<QLabel*>(QStringLiteral("lblVersion"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), QStringLiteral("Version %1.%2.%3")
                                   .arg(VELMORA_VERSION_MAJOR)
                                   .arg(VELMORA_VERSION_MINOR)
                                   .arg(VELMORA_VERSION_PATCH));
    QPushButton* ok = buttonWithText(&about, QStringLiteral("OK"));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());
}

TEST(TintaroAbout, SystemInfoSaysItIsNotAvailable)
{
    QStringList shown;
    AboutWindow::setMessagePresenter([&](QWidget*, const QString& text) { shown << text; });
    AboutWindow about;
    about.show();
    QPushButton* sysInfo = buttonWithText(&about, QStringLiteral("&System-Info..."));
    ASSERT_NE(sysInfo, nullptr);
    QTest::mouseClick(sysInfo, Qt::LeftButton);
    EXPECT_EQ(shown,
              QStringList{QStringLiteral("Systeminformationsprogramm zur Zeit nicht verfügbar.")});
    // The presenter belongs to the class, not to one window, and its lambda refers to the local
    // list, so it is cleared before that list goes out of scope.
    AboutWindow::setMessagePresenter({});
}

TEST(TintaroAbout, LinksOpenInTheDefaultBrowser)
{
    velmora::test::UrlCatcher catcher({QStringLiteral("http"), QStringLiteral("mailto")});
    const std::pair<const char*, const char*> cases[] = {
        {"www.velmora.example", "http://www.velmora.example"},
        {"http://a.example/x", "http://a.example/x"},
        {"mailto:support@velmora.example", "mailto:support@velmora.example"},
    };
    for (const auto& [link, url] : cases) {
        SCOPED_TRACE(link);
        catcher.urls.clear();
        AboutWindow::subLink(QString::fromLatin1(link));
        ASSERT_EQ(catcher.urls.size(), 1);
        EXPECT_EQ(catcher.urls.at(0), QUrl(QString::fromLatin1(url)));
    }

    // A click on the picture or on the maker's lines opens the product page.
    AboutWindow about;
    about.show();
    const QList<QLabel*> labels = about.findChildren<QLabel*>();
    catcher.urls.clear();
    for (QLabel* label : labels) {
        if (!label->pixmap().isNull() || label->text().contains(QLatin1String("velmora.example")))
            QTest::mouseClick(label, Qt::LeftButton);
    }
    EXPECT_EQ(catcher.urls.size(), 2);
    for (const QUrl& u : catcher.urls)
        EXPECT_EQ(u.scheme(), QStringLiteral("http"));
}

TEST(TintaroAbout, PickerShowsItModally)
{
    ColorPicker picker;
    bool sawAbout = false;
    QTimer closer;
    const QDeadlineTimer giveUp(60000);
    // picker.About() returns only once the window is closed, so this timer has to be running
    // before the call. It looks every 10 ms for the active modal window and stops itself after 60
    // seconds without one.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* about = qobject_cast<AboutWindow*>(QApplication::activeModalWidget());
        if (!about) {
            if (giveUp.hasExpired())
                closer.stop();
            return;
        }
        closer.stop();
        sawAbout = true;
        QTest::keyClick(about, Qt::Key_Escape);
    });
    closer.start(10);
    picker.About();
    EXPECT_TRUE(sawAbout);
}
