#include "common/links/OpenExternalLink.h"

#include <QDesktopServices>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Takes what the desktop would have opened.
class Catcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

TEST(OpenExternalLink, AddressesAndLocalPagesReachTheirHandler)
{
    Catcher catcher;
    for (const char* scheme : {"http", "file"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &catcher, "open");
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("hilfe.htm"));
    QFile(page).open(QIODevice::WriteOnly);

    EXPECT_TRUE(velmora::links::openExternalLink(
        QStringLiteral("http://partner.example/go?loc=http://cgi.ebay.de/x%26item=1")));
    EXPECT_TRUE(velmora::links::openExternalLink(page));
    for (const char* scheme : {"http", "file"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));

    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[0].host(), QStringLiteral("partner.example"));
    EXPECT_TRUE(catcher.urls[0].query(QUrl::FullyEncoded).endsWith(QLatin1String("%26item=1")));
    EXPECT_EQ(catcher.urls[1], QUrl::fromLocalFile(page));
}

} // namespace

#include "openlink_test.moc"
