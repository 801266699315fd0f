/*
 * Tests how a picture's address and an item number become a file name, and how the loader fetches
 * the picture from a local fake marketplace into the picture folder. The name rule is checked on
 * its own, without fixture or network. The download tests set the folder in the settings, register
 * replies by path, call getPicture and then look at the disk. The returned string tells the
 * outcome: the path of the stored file, or the unchanged address when nothing was stored.
 */
#include "watcher/tests/LoaderFixture.h"

#include "watcher/loader/PictureDownload.h"

#include <QDir>
#include <QFile>

using namespace velmora;
using namespace velmora::watcher;
using namespace velmora::watcher::fakes;

namespace {

class PictureTest : public LoaderFixture
{
protected:
    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_market.port()) + path;
    }
    QString folder() const { return m_suite.programDir() + QStringLiteral("/bilder/"); }
    QByteArray readFile(const QString& path) const
    {
        // A file that cannot be opened yields a marker instead of an empty array, so a missing
        // file is not mistaken for an empty one.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
};

TEST(PictureFileName, StaysInsideThePictureFolder)
{
    struct Case
    {
        const char* url;
        const char* item;
        const char* name; // empty: refused
    };
    // The name is the item number, a dot and what follows the last dot of the last path part, with
    // query and fragment cut off: "bild.jpeg?size=2#top" gives "4711.jpeg". A dot in a folder
    // ("a.b/bild") does not count, and without an extension the dot stays, as in "4711.". An
    // escaped backslash in the extension refuses the name, as does an item number that is empty,
    // dots only or holds a separator.
    const Case cases[] = {
        {"http://i.example.de/03/4711_1.JPG", "4711", "4711.JPG"},
        {"http://i.example.de/a.b/bild", "4711", "4711."},
        {"http://i.example.de/bild.jpeg?size=2#top", "4711", "4711.jpeg"},
        {"http://i.example.de/x.tar.gz", "4711", "4711.gz"},
        {"http://i.example.de/a%2F..%2F..%2Fb.png", "4711", "4711.png"},
        {"http://i.example.de/bild.p%5Cng", "4711", ""},
        {"http://i.example.de/bild.", "4711", "4711."},
        {"---", "4711", "4711."},
        {"http://i.example.de/b.jpg", "../../etc/x", ""},
        {"http://i.example.de/b.jpg", "", ""},
        {"http://i.example.de/b", "..", ""},
        {"http://i.example.de/b.jpg", "a\\b", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(pictureFileName(QLatin1String(c.url), QLatin1String(c.item)),
                  QLatin1String(c.name));
    }
}

TEST_F(PictureTest, DownloadsIntoThePictureFolder)
{
    settings().sAuktionsbilder = folder();
    // The length 19 takes in the literal's terminating zero after its 18 written bytes, so the
    // later comparison also covers a zero byte.
    const QByteArray jpeg("\xff\xd8\xff\xe0 picture bytes", 19);
    m_market.setReply("/pics/4711_1.JPG", test::FakeMarketplace::httpOk(jpeg, "image/jpeg"));
    m_market.setReply("/PICS/UPPER.Jpg", test::FakeMarketplace::httpOk(jpeg, "image/jpeg"));
    m_market.setReply("/pics/one.jpg", test::FakeMarketplace::httpOk("x", "image/jpeg"));
    m_market.setReply("/pics/none.jpg", test::FakeMarketplace::httpOk("", "image/jpeg"));
    m_market.setReply("/pics/noext", test::FakeMarketplace::httpOk(jpeg, "image/jpeg"));
    // Paths without a reply of their own get this 404, whose nine-byte body must not end up on
    // disk as a picture.
    m_market.setDefaultReply("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: "
                             "close\r\n\r\nnot there");
    struct Case
    {
        const char* name;
        QString address;
        QString item;
        QString file; // empty: the address comes back and nothing is written
    };
    const Case cases[] = {
        {"picture", url(QStringLiteral("/pics/4711_1.JPG")), QStringLiteral("4711"),
         QStringLiteral("4711.JPG")},
        {"upper-case address",
         QStringLiteral("HTTP://127.0.0.1:%1/PICS/UPPER.Jpg").arg(m_market.port()),
         QStringLiteral("4712"), QStringLiteral("4712.Jpg")},
        {"no extension", url(QStringLiteral("/pics/noext")), QStringLiteral("4713"),
         QStringLiteral("4713.")},
        {"one byte", url(QStringLiteral("/pics/one.jpg")), QStringLiteral("4714"), {}},
        {"no bytes", url(QStringLiteral("/pics/none.jpg")), QStringLiteral("4715"), {}},
        {"missing", url(QStringLiteral("/pics/gone.jpg")), QStringLiteral("4716"), {}},
        {"no picture at all", QStringLiteral("---"), QStringLiteral("4717"), {}},
        {"item number that leaves the folder",
         url(QStringLiteral("/pics/4711_1.JPG")),
         QStringLiteral("../4718"),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared on each pass, so the check below proves that this call set the caption and not
        // the one before. Even the address "---" sets it.
        watcherState().setCaption(QString());
        const QString result = m_driver.getPicture(c.address, c.item);
        EXPECT_EQ(watcherState().caption(), QStringLiteral("Info: Bild wird aus dem Web geladen!"));
        if (c.file.isEmpty()) {
            EXPECT_EQ(result, c.address);
        } else {
            EXPECT_EQ(result, QDir(folder()).filePath(c.file));
            EXPECT_EQ(readFile(result), jpeg);
        }
    }
    // Nothing but the three pictures was written, nothing beside the folder.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("4711.JPG"), QStringLiteral("4712.Jpg"),
                           QStringLiteral("4713.")}));
    // From inside the picture folder, "../4718" would land one level up, in the program directory.
    EXPECT_FALSE(QFile::exists(m_suite.programDir() + QStringLiteral("/4718.JPG")));
}

// The old file has 100 bytes and the new picture three, so writing over it without truncating
// would leave 97 old bytes behind "new".
TEST_F(PictureTest, ALongerOldFileIsReplacedWhole)
{
    settings().sAuktionsbilder = folder();
    QDir().mkpath(folder());
    QFile old(folder() + QStringLiteral("4711.jpg"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100, 'o'));
    old.close();
    m_market.setReply("/b.jpg", test::FakeMarketplace::httpOk("new", "image/jpeg"));
    EXPECT_EQ(m_driver.getPicture(url(QStringLiteral("/b.jpg")), QStringLiteral("4711")),
              folder() + QStringLiteral("4711.jpg"));
    EXPECT_EQ(readFile(folder() + QStringLiteral("4711.jpg")), QByteArray("new"));
}

} // namespace
