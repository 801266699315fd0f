/*
 * Checks that openExternalLink passes web addresses and local pages on as the right kind of URL,
 * using a catcher that records what was opened.
 */
#include "common/links/OpenExternalLink.h"

#include "testsupport/UrlCatcher.h"

#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

TEST(OpenExternalLink, AddressesAndLocalPagesReachTheirHandler)
{
    velmora::test::UrlCatcher catcher({QStringLiteral("http"), QStringLiteral("file")});
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("hilfe.htm"));
    // The file must exist: an absolute path counts as a local page only then.
    QFile(page).open(QIODevice::WriteOnly);

    EXPECT_TRUE(velmora::links::openExternalLink(
        QStringLiteral("http://partner.example/go?loc=http://cgi.ebay.de/x%26item=1")));
    EXPECT_TRUE(velmora::links::openExternalLink(page));

    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[0].host(), QStringLiteral("partner.example"));
    // The %26 must stay encoded; as a plain "&" it would split item=1 off into a parameter of its
    // own.
    EXPECT_TRUE(catcher.urls[0].query(QUrl::FullyEncoded).endsWith(QLatin1String("%26item=1")));
    EXPECT_EQ(catcher.urls[1], QUrl::fromLocalFile(page));
}

} // namespace
