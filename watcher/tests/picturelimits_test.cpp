/*
 * Checks the two bounds on a picture download, its size and its total time. A body of exactly the
 * size limit is stored, while one byte more is refused whether or not the reply announces its
 * length. A refusal shows as the address coming back from getPicture, and the folder listing at
 * the end confirms that nothing else was kept.
 */
#include "watcher/tests/LoaderFixture.h"

#include "watcher/loader/PictureDownload.h"

#include "marketplace-access/clsEbay.h"

#include <QDir>
#include <QFileInfo>

using namespace velmora;
using namespace velmora::watcher;
using namespace velmora::watcher::fakes;

namespace {

// 20 * 1024 * 1024 = 20,971,520 bytes; this is the largest body that is still stored, not the
// first one refused.
constexpr qsizetype kLimit = 20 * 1024 * 1024;

class PictureLimitsTest : public LoaderFixture
{
protected:
    void TearDown() override
    {
        // The limit is static and outlives the fixture, so without this reset the 300 ms set below
        // would also apply to later tests in the same process.
        quellin::clsEbay::setRequestLimitMs(180000);
        LoaderFixture::TearDown();
    }
    QString url(const char* path) const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_market.port()) + QLatin1String(path);
    }
    QString folder() const { return m_suite.programDir() + QStringLiteral("/bilder/"); }
};

// With no Content-Length the body ends where the connection closes, so the receiver can find out
// that it is too long only by counting the bytes as they arrive.
QByteArray withoutLength(const QByteArray& body)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

TEST_F(PictureLimitsTest, OversizedOrEndlessPicturesAreNotStored)
{
    settings().sAuktionsbilder = folder();
    m_market.setReply("/max.jpg",
                      test::FakeMarketplace::httpOk(QByteArray(kLimit, 'p'), "image/jpeg"));
    m_market.setReply("/declared.jpg",
                      test::FakeMarketplace::httpOk(QByteArray(kLimit + 1, 'p'), "image/jpeg"));
    m_market.setReply("/undeclared.jpg", withoutLength(QByteArray(kLimit + 1, 'p')));
    const struct
    {
        const char* name;
        const char* path;
        const char* item;
        bool stored;
    } cases[] = {
        {"exactly the limit", "/max.jpg", "5001", true},
        {"declared one byte over", "/declared.jpg", "5002", false},
        {"one byte over without a length", "/undeclared.jpg", "5003", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString address = url(c.path);
        const QString result = m_driver.getPicture(address, QLatin1String(c.item));
        if (c.stored) {
            EXPECT_EQ(result,
                      QDir(folder()).filePath(QLatin1String(c.item) + QStringLiteral(".jpg")));
            EXPECT_EQ(QFileInfo(result).size(), kLimit);
        } else {
            EXPECT_EQ(result, address);
        }
    }

    // A picture that trickles in is given up after the overall limit.
    quellin::clsEbay::setRequestLimitMs(300);
    m_market.setReply("/slow.jpg", withoutLength(QByteArray(40, 'p')));
    m_market.setPieces(40, 50);
    EXPECT_EQ(m_driver.getPicture(url("/slow.jpg"), QStringLiteral("5004")), url("/slow.jpg"));
    // The refused and the abandoned downloads leave no partial file either.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{QStringLiteral("5001.jpg")});
}
