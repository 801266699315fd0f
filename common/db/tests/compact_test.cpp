/*
 * Runs compaction and multi-process access against real encrypted files in temporary directories.
 * A compaction test fills a file, calls DBCompact and judges the outcome from the file system by
 * inode, bytes, size or modification time, then reopens the file to check its rows. The
 * concurrency tests start the db_peer program and go by its exit code before they count the rows
 * themselves. File times come from the real clock, so a FakeClock is moved relative to them to
 * make a backup look old.
 */
#include "common/db/Schema.h"
#include "common/db/modData.h"

#include "testsupport/FakeClock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace velmora::db;

namespace {

const QString kPw = QStringLiteral("durmelka");

// Looks beside the running test binary, so both programs must be built into one directory. Qt
// needs an application object before it can answer this path.
QString peerProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/db_peer");
}

// A file that cannot be opened reads as empty, just like an empty one; whether a file exists is
// asked of QFileInfo instead.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A rename keeps the inode while a newly written file beside it has another, so two calls tell
// whether a path still names the same file. 0 when stat fails.
ino_t inodeOf(const QString& path)
{
    struct stat st = {};
    return ::stat(path.toLocal8Bit().constData(), &st) == 0 ? st.st_ino : 0;
}

// A database with 300 rows of which 200 were deleted again, so there is room to win.
void fill(const QString& path)
{
    Database db;
    ASSERT_TRUE(openSharedDatabase(db, path, kPw));
    Transaction tx(db);
    Statement ins = db.prepare(QStringLiteral(
        "INSERT INTO TabAuktionenWatcher (Artikelnummer, Bezeichnung, StandardUser) VALUES (?, ?, ?)"));
    for (int i = 0; i < 300; ++i) {
        // Bound, the quotes and the DROP TABLE stay plain text. The 400 filler characters make the
        // 200 rows deleted below free some 90,000 bytes, enough for the size check after
        // compaction to see.
        ins.bind(1, QString::number(4000000000LL + i))
            .bind(2, QStringLiteral("O'Brien's Uhr '; DROP TABLE TabAuktionenWatcher; -- ") +
                         QString(400, QLatin1Char('x')))
            .bind(3, QStringLiteral("Kaeufer"));
        ins.exec();
    }
    // Leaves tabid 1 to 100, while the AutoNumber counter stays at 300.
    db.exec(QStringLiteral("DELETE FROM TabAuktionenWatcher WHERE tabid > 100"));
    tx.commit();
}

// Rows and the AutoNumber counter as they were filled.
void expectIntact(const QString& path)
{
    Database db;
    // Opened without the create option, so a file lost in compaction fails here instead of being
    // set up anew and empty.
    ASSERT_TRUE(db.open(path, kPw));
    // The rows hold 'Kaeufer', so the match also proves that the column still compares without
    // regard to case.
    Statement s = db.prepare(QStringLiteral(
        "SELECT count(*), min(Bezeichnung), max(tabid) FROM TabAuktionenWatcher WHERE StandardUser = 'KAEUFER'"));
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.number(0), 100);
    EXPECT_TRUE(s.text(1).startsWith(QStringLiteral("O'Brien's Uhr '; DROP TABLE")));
    EXPECT_EQ(s.number(2), 100);
    s.reset();
    db.exec(QStringLiteral("INSERT INTO TabAuktionenWatcher (Artikelnummer) VALUES ('neu')"));
    EXPECT_EQ(db.lastInsertId(), 301); // AutoNumber never reuses a number
    // Brings the count back to 100 but not the counter: a second call on the same file would get
    // 302 above, so call this once per file.
    db.exec(QStringLiteral("DELETE FROM TabAuktionenWatcher WHERE Artikelnummer = 'neu'"));
}

} // namespace

TEST(DbCompactTest, CompactsOnlyWhenDueAndNeverLosesTheFile)
{
    enum Setup { NoBackup, YoungBackup, OldBackup, LeftoverTarget, HeldOpen, WrongPassword };
    struct Case
    {
        const char* name;
        Setup setup;
        bool oldBackup; // a backup a day old stands beside the file
        // What DBCompact must return: true also when nothing was due, as with the young backup,
        // and false when the file is held open or the password is wrong.
        bool result;
        bool compacted;
    };
    const Case cases[] = {
        {"no backup", NoBackup, false, true, true},
        {"backup half a day old", YoungBackup, true, true, false},
        {"backup a day old", OldBackup, true, true, true},
        {"leftover target", LeftoverTarget, false, true, true},
        {"held open by another process", HeldOpen, false, false, false},
        {"held open, old backup", HeldOpen, true, false, false},
        {"compaction fails", WrongPassword, false, false, false},
        {"compaction fails, old backup", WrongPassword, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("velmora.db"));
        const QString backup = path + QStringLiteral(".bak");
        const QString target = path + QStringLiteral(".tmp");
        fill(path);
        velmora::test::FakeClock clock(QDateTime::currentDateTime());

        QByteArray oldBackup;
        if (c.oldBackup) {
            QFile f(backup);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("old backup");
            f.close();
            oldBackup = bytesOf(backup);
            const QDateTime made = QFileInfo(backup).lastModified();
            // The limit passed below is 1 day: 12 hours after the backup was made is too early,
            // and exactly 24 hours already counts as due.
            clock.set(made.addSecs(c.setup == YoungBackup ? 12 * 3600 : 24 * 3600));
        }
        if (c.setup == LeftoverTarget) {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("half-written");
        }
        QProcess holder;
        if (c.setup == HeldOpen) {
            holder.start(peerProgram(), {QStringLiteral("hold"), path, kPw});
            // The peer prints its line after it has opened the file. Without this wait DBCompact
            // could run first and find nobody holding it.
            ASSERT_TRUE(holder.waitForReadyRead(60000))
                << holder.readAllStandardError().toStdString();
            ASSERT_EQ(holder.readLine().trimmed(), "ready");
        }
        const QByteArray before = bytesOf(path);
        const ino_t inode = inodeOf(path);
        const qint64 sizeBefore = QFileInfo(path).size();
        const QDateTime writtenBefore = QFileInfo(path).lastModified();

        const bool ok = DBCompact(path, c.setup == WrongPassword ? QStringLiteral("falsch") : kPw, 1);

        if (c.setup == HeldOpen) {
            // End of input ends the peer's read loop, so it closes the database and exits with 0.
            // That has to happen before the file is reopened below.
            holder.closeWriteChannel();
            ASSERT_TRUE(holder.waitForFinished(60000));
            EXPECT_EQ(holder.exitCode(), 0);
        }
        EXPECT_EQ(ok, c.result);
        if (c.compacted) {
            EXPECT_NE(inodeOf(path), inode);
            EXPECT_EQ(inodeOf(backup), inode); // the old file is the backup
            // with the time of the last write before, which gates the next compaction
            EXPECT_EQ(QFileInfo(backup).lastModified(), writtenBefore);
            EXPECT_LT(QFileInfo(path).size(), sizeBefore);
            // A plain SQLite file starts with this text, so the compacted copy must have been
            // written encrypted too.
            EXPECT_FALSE(bytesOf(path).startsWith("SQLite format 3"));
        } else {
            EXPECT_EQ(inodeOf(path), inode);
            if (c.setup != HeldOpen) {
                EXPECT_EQ(bytesOf(path), before);
            }
            // Past the day rule the old backup is gone, whatever happens next.
            if (c.setup == YoungBackup) {
                EXPECT_EQ(bytesOf(backup), oldBackup);
            } else {
                // Cases that began without a backup come here as well: a failed compaction must
                // not leave one behind.
                EXPECT_FALSE(QFileInfo::exists(backup));
            }
        }
        EXPECT_FALSE(QFileInfo::exists(target));
        expectIntact(path);
    }
}

TEST(DbCompactTest, BackupOfACompactionGatesTheNextOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("velmora.db"));
    fill(path);
    velmora::test::FakeClock clock(QDateTime::currentDateTime());
    ASSERT_TRUE(DBCompact(path, kPw));
    const ino_t inode = inodeOf(path);
    EXPECT_TRUE(DBCompact(path, kPw)); // the backup is fresh: nothing happens
    EXPECT_EQ(inodeOf(path), inode);
    // The backup carries the time of the last write before the first compaction. Two days past it
    // the next one is due, and it has to replace a backup that already stands there.
    clock.set(QFileInfo(path + QStringLiteral(".bak")).lastModified().addDays(2));
    EXPECT_TRUE(DBCompact(path, kPw));
    EXPECT_NE(inodeOf(path), inode);
    expectIntact(path);
}

TEST(DbConcurrencyTest, TwoProcessesWriteAndReadOneFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("velmora.db"));
    {
        Database db;
        // Creates the tables and closes again before the peers start, so that they compete over
        // rows and not over creating the file.
        ASSERT_TRUE(openSharedDatabase(db, path, kPw));
    }
    QProcess writer, reader;
    writer.start(peerProgram(), {QStringLiteral("insert"), path, kPw, QStringLiteral("2000")});
    // The reader polls until it sees 2000 rows and gives up with exit code 3 after 60 seconds, so
    // the 90 second wait below lets it report that itself.
    reader.start(peerProgram(), {QStringLiteral("count"), path, kPw, QStringLiteral("2000")});
    ASSERT_TRUE(writer.waitForFinished(90000));
    ASSERT_TRUE(reader.waitForFinished(90000));
    EXPECT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();

    Database db;
    ASSERT_TRUE(db.open(path, kPw));
    Statement s = db.prepare(QStringLiteral("SELECT count(*), count(DISTINCT Morbeku) FROM TabMorbeku"));
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.number(0), 2000);
    // The writer numbers its names from 0 to 1999, so an equal distinct count rules out a row
    // stored twice in place of a lost one.
    EXPECT_EQ(s.number(1), 2000);
}

TEST(DbConcurrencyTest, ProgramsStartedAtOnceCreateOneGoodFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("neu.db"));
    QProcess peers[4];
    // All four are started before the first is waited for, so they meet while the file is still
    // missing.
    for (QProcess& p : peers)
        p.start(peerProgram(), {QStringLiteral("insert"), path, kPw, QStringLiteral("5")});
    for (QProcess& p : peers) {
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    Database db;
    ASSERT_TRUE(db.open(path, kPw));
    Statement s = db.prepare(QStringLiteral(
        "SELECT (SELECT count(*) FROM TabMorbeku), (SELECT MF_Info FROM Version), "
        "(SELECT count(*) FROM Version)"));
    ASSERT_TRUE(s.step());
    // 4 programs with 5 rows each. Their names repeat from one program to the next, so the plain
    // count is what can be checked.
    EXPECT_EQ(s.number(0), 20);
    EXPECT_EQ(s.number(1), launcherVersion());
    // A second version row would mean that two programs had both set up the tables.
    EXPECT_EQ(s.number(2), 1);
}
