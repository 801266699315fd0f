/*
 * Drives NoticePoster through hooks that a fixture fills with recording doubles, and compares what
 * arrives there with exact texts, tags and picture keys. A notice enters by AddCenterMessage,
 * which hands it to the window, keeps it in a pending list keyed by tag and raises
 * enableMessageButton. A fake clock fixes the stamp at the head of each text. The last test works
 * on SoundEffectPlayer alone, with a small sound file in a temporary folder.
 */
#include "launcher/messagecentre/NoticePoster.h"
#include "launcher/messagecentre/SoundEffectPlayer.h"

#include "testsupport/FakeClock.h"

#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::launcher;

namespace {

struct RecordingWindow : NoticeWindow
{
    struct Add
    {
        // The picture is reduced to "was there one", since QPixmap has no comparison operator.
        QString text, tag;
        bool picture;
        bool update;
    };
    QList<Add> adds;
    long funAddMessage(const QString& text, const QPixmap& picture, const QString& tag,
                       bool update) override
    {
        adds.append({text, tag, !picture.isNull(), update});
        // The result is the number of messages so far, so it starts at 1 again after a test clears
        // adds.
        return adds.size();
    }
};

struct RecordingSound : NoticeSound
{
    QStringList played;
    // Runs inside play(), so a test can call back into the poster or throw while a sound is still
    // in progress. Left empty, play() just records.
    std::function<void()> during;
    void play(const QString& path) override
    {
        played << path;
        if (during)
            during();
    }
};

// The hooks capture this and the address of sound, so poster is declared last: the members it
// reaches are built before it and destroyed after it.
struct Poster : ::testing::Test
{
    test::FakeClock clock{QDateTime(QDate(2005, 11, 20), QTime(20, 15, 37))};
    RecordingWindow window;
    RecordingSound sound;
    QStringList pictures;
    int enabled = 0;
    bool soundOn = true;
    NoticePoster poster{NoticePoster::Hooks{
        [this] { return &window; },
        [this](const QString& key) {
            // The key is recorded whatever comes back. QKmessage gives a null pixmap, so the kind
            // 6 row also shows that a notice without a picture still reaches the window.
            pictures << key;
            QPixmap p(16, 16);
            return key == QStringLiteral("QKmessage") ? QPixmap() : p;
        },
        [this] { return soundOn; }, &sound, [] { return QStringLiteral("/suite/bin/show.wav"); }}};

    Poster()
    {
        QObject::connect(&poster, &NoticePoster::enableMessageButton, &poster,
                         [this] { ++enabled; });
    }
};

} // namespace

TEST_F(Poster, EveryKindBuildsItsTextTagAndPicture)
{
    const QString n = QStringLiteral("20.11.2005 20:15:37");
    struct Case
    {
        long kind;
        // Kinds 5 and 6 put t1 straight behind the stamp, so the caller brings the separator; kind
        // 99 gets its ": " from the poster. Kind 8 ignores t2, here "x".
        QString t1, t2, t3;
        // Kinds 7 and 8 build the same tag from t1, QT_#_555, so the end of an auction takes the
        // place of its earlier warning. Kind 2 has no value in its tag, so a new count replaces
        // the old one.
        QString text, tag, key;
    } cases[] = {
        {1,
         QStringLiteral("123"),
         QStringLiteral("bieter"),
         {},
         n + QStringLiteral(": Der Höchstbietende auf die Auktion:123 ist ein User aus der "
                            "Morbeku-Liste (bieter)"),
         QStringLiteral("QM_#_123"),
         QStringLiteral("QMmessage")},
        {2,
         QStringLiteral("4"),
         {},
         {},
         n + QStringLiteral(": Sie haben 4 neue Bewertungen bekommen."),
         QStringLiteral("QR_#_"),
         QStringLiteral("QRmessage")},
        {5,
         QStringLiteral(": Uhr gestellt"),
         {},
         {},
         n + QStringLiteral(": Uhr gestellt"),
         QStringLiteral("TM_#_"),
         QStringLiteral("TMmessage")},
        {6,
         QStringLiteral(" anna hat 2 neue Auktion(en)"),
         QStringLiteral("anna"),
         {},
         n + QStringLiteral(" anna hat 2 neue Auktion(en)"),
         QStringLiteral("QK_#_anna"),
         QStringLiteral("QKmessage")},
        {7, QStringLiteral("555"), QStringLiteral("15"), QStringLiteral(" - Lampe"),
         n + QStringLiteral(": Die Auktion: 555  - Lampe läuft in 15 Minuten aus"),
         QStringLiteral("QT_#_555"), QStringLiteral("QTmessage")},
        {8, QStringLiteral("555"), QStringLiteral("x"), QStringLiteral(" - Lampe"),
         n + QStringLiteral(": Die Auktion: 555  - Lampe ist beendet!"), QStringLiteral("QT_#_555"),
         QStringLiteral("QTmessage")},
        {99,
         QStringLiteral("Fehler 10060"),
         {},
         {},
         n + QStringLiteral(": Fehler 10060"),
         QStringLiteral("ER_#_Fehler 10060"),
         QStringLiteral("ERmessage")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        window.adds.clear();
        pictures.clear();
        poster.AddCenterMessage(c.t1, c.kind, c.t2, c.t3);
        ASSERT_EQ(window.adds.size(), 1);
        EXPECT_EQ(window.adds[0].text, c.text);
        EXPECT_EQ(window.adds[0].tag, c.tag);
        EXPECT_TRUE(window.adds[0].update);
        EXPECT_EQ(pictures, QStringList{c.key});
        EXPECT_TRUE(poster.isPending(c.tag));
    }
    // One signal for each of the seven rows; the kind 8 notice counts too, although it replaces
    // the kind 7 entry.
    EXPECT_EQ(enabled, 7);
    window.adds.clear();
    // Kinds 3 and 0 produce no notice: nothing reaches the window and the signal count stays at 7.
    poster.AddCenterMessage(QStringLiteral("x"), 3, {}, {});
    poster.AddCenterMessage(QStringLiteral("x"), 0, {}, {});
    EXPECT_TRUE(window.adds.isEmpty());
    EXPECT_EQ(enabled, 7);
}

TEST_F(Poster, ASameTagReplacesItsPendingEntryAndMovesToTheEnd)
{
    // After the first five calls the order is QR, QT, ER A, ER B. The second QR entry moves behind
    // them, then the second QT entry, which leaves ER A, ER B, QR, QT.
    poster.AddCenterMessage(QStringLiteral("2"), 2, {}, {});
    poster.AddCenterMessage(QStringLiteral("555"), 7, QStringLiteral("15"), QStringLiteral(" - L"));
    poster.AddCenterMessage(QStringLiteral("Fehler A"), 99, {}, {});
    poster.AddCenterMessage(QStringLiteral("Fehler A"), 99, {}, {});
    poster.AddCenterMessage(QStringLiteral("Fehler B"), 99, {}, {});
    // Moves the stamp from 20:15:37 to 20:16:37, so the check below can tell the new QR text from
    // the old one.
    clock.advanceSecs(60);
    poster.AddCenterMessage(QStringLiteral("3"), 2, {}, {});
    poster.AddCenterMessage(QStringLiteral("555"), 8, {}, QStringLiteral(" - L"));
    // A copy, so it can still be compared after showMessageBox() has run.
    const auto p = poster.pending();
    QStringList tags;
    for (const auto& e : p)
        tags << e.tag;
    EXPECT_EQ(tags, (QStringList{QStringLiteral("ER_#_Fehler A"), QStringLiteral("ER_#_Fehler B"),
                                 QStringLiteral("QR_#_"), QStringLiteral("QT_#_555")}));
    EXPECT_TRUE(p[2].text.startsWith(QStringLiteral("20.11.2005 20:16:37: Sie haben 3")));
    EXPECT_TRUE(p[3].text.endsWith(QStringLiteral("ist beendet!")));

    // The message button shows them all again, in order, with their stamps.
    window.adds.clear();
    poster.showMessageBox();
    ASSERT_EQ(window.adds.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(window.adds[i].tag, p[i].tag);
        EXPECT_EQ(window.adds[i].text, p[i].text);
    }
    // The result is false while other notices remain, even though this tag was pending. It turns
    // true with QT_#_555, the last one left.
    EXPECT_FALSE(poster.removePending(QStringLiteral("QR_#_")));
    EXPECT_FALSE(poster.removePending(QStringLiteral("nicht da")));
    poster.removePending(QStringLiteral("ER_#_Fehler A"));
    poster.removePending(QStringLiteral("ER_#_Fehler B"));
    EXPECT_TRUE(poster.removePending(QStringLiteral("QT_#_555")));
}

TEST_F(Poster, AFailingWindowStillLeavesTheNoticePending)
{
    // Both the window and the picture hook throw and the sound hooks are unset. AddCenterMessage
    // must swallow the exceptions and still store the notice and raise the signal.
    NoticePoster failing{NoticePoster::Hooks{
        []() -> NoticeWindow* { throw std::runtime_error("no window"); },
        [](const QString&) -> QPixmap { throw std::runtime_error("no picture"); },
        {},
        nullptr,
        {}}};
    QObject::connect(&failing, &NoticePoster::enableMessageButton, &failing, [this] { ++enabled; });
    failing.AddCenterMessage(QStringLiteral("7"), 2, {}, {});
    EXPECT_TRUE(failing.isPending(QStringLiteral("QR_#_")));
    EXPECT_EQ(enabled, 1);
}

TEST_F(Poster, TheSoundPlaysOnlyWhenSwitchedOnAndNeverTwiceAtOnce)
{
    poster.Play_Ton();
    EXPECT_EQ(sound.played, QStringList{QStringLiteral("/suite/bin/show.wav")});
    soundOn = false;
    poster.Play_Ton();
    EXPECT_EQ(sound.played.size(), 1);
    soundOn = true;
    // The inner call arrives while the first sound is running and must be turned away; otherwise
    // it would call itself without end. The count rises from 1 to 2, not further.
    sound.during = [this] { poster.Play_Ton(); };
    poster.Play_Ton();
    EXPECT_EQ(sound.played.size(), 2);
    // This call is recorded as the third before it throws, and Play_Ton() must not let the
    // exception out.
    sound.during = [] { throw std::runtime_error("no device"); };
    poster.Play_Ton();
    sound.during = nullptr;
    poster.Play_Ton(); // the running flag was cleared after the failure
    EXPECT_EQ(sound.played.size(), 4);
}

// The player comes from the sound module with the first sound, not before;
// a missing file loads nothing.
TEST(SoundEffect, ThePlayerIsLoadedWithTheFirstSound)
{
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("show.wav"));
    QFile f(wav);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 8-bit mono at 8 kHz, 8 samples of silence.
    f.write(QByteArray("RIFF", 4) + QByteArray::fromHex("2c000000") + "WAVEfmt " +
            QByteArray::fromHex("1000000001000100401f0000401f000001000800") + "data" +
            QByteArray::fromHex("08000000") + QByteArray(8, char(0x80)));
    // Closing flushes QFile's buffer, so the whole file is on disk before its path goes to the
    // player.
    f.close();
    launcher::SoundEffectPlayer player;
    player.play(dir.filePath(QStringLiteral("missing.wav")));
    EXPECT_EQ(player.effect(), nullptr);
    player.play(wav);
    ASSERT_NE(player.effect(), nullptr);
    // Class name and source are read through the meta-object, so the test needs no header from the
    // multimedia module.
    EXPECT_STREQ(player.effect()->metaObject()->className(), "QSoundEffect");
    EXPECT_EQ(player.effect()->property("source").toUrl(), QUrl::fromLocalFile(wav));
}
