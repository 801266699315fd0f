/*
 * Keeps a program's one shared database connection, compacts database files and converts between
 * stored values and German texts. InitDB() reads the settings, opens the file and either publishes
 * the connection or sets the unavailable flag and shows the message; sharedConnection() then lends
 * out the pointer until CloseDB() or the next InitDB(). DBCompact() does not use that connection:
 * it works on a path, under an exclusive file lock, with short-lived connections of its own. The
 * date and number conversions run inside errors::converted, so that bad input reaches callers as
 * an errors::Error.
 */
#include "common/db/modData.h"

#include "platform/Clock.h"
#include "common/db/DbSettings.h"
#include "common/errors/Conversion.h"
#include "common/errors/ErrorReporter.h"
#include "common/errors/WriteLock.h"
#include "common/db/FileLock.h"
#include "common/db/Schema.h"

#include <QFileInfo>
#include <QLocale>
#include <QtDebug>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>

namespace velmora::db {

namespace {

// This and the next accessors keep their state in function-local statics, which are built at first
// use and so do not depend on the order in which source files are initialized. Until a program
// installs a handler, the message goes to the log.
MessageHandler& messageHandler()
{
    static MessageHandler handler = [](const QString& text) { qCritical("%s", qUtf8Printable(text)); };
    return handler;
}

std::function<void()>& settingsReader()
{
    static std::function<void()> reader;
    return reader;
}

std::unique_ptr<Database>& shared()
{
    static std::unique_ptr<Database> db;
    return db;
}

bool& unavailable()
{
    static bool flag = false;
    return flag;
}

const QLocale& german()
{
    static const QLocale l(QLocale::German, QLocale::Germany);
    return l;
}

// Puts the month first and uses a 24-hour clock: "24.12.2005 18:05:09" becomes "12/24/2005
// 18:05:09", or "12/24/2005 18:05" without seconds. In the format, MM is the month and mm the
// minute.
QString sqlDate(const QString& Datum, bool withSeconds)
{
    const basic::WallClock w = errors::converted([&] {
        const auto w = basic::wallClockFromText(Datum);
        if (!w)
            basic::failTypeMismatch();
        return *w;
    });
    return w.date.toString(QStringLiteral("MM/dd/yyyy ")) +
           w.time.toString(withSeconds ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
}

// Uses the overload that does not throw; a path that cannot be examined counts as absent.
bool fileThere(const std::filesystem::path& p)
{
    std::error_code ec;
    return std::filesystem::exists(p, ec);
}

// A failed removal is not reported, so a caller that depends on it has to look again.
void removeFile(const std::filesystem::path& p)
{
    std::error_code ec;
    std::filesystem::remove(p, ec);
}

std::filesystem::path fsPath(const QString& p)
{
    return std::filesystem::path(p.toStdString());
}

// Copies the live data of `source` into `target` and checks the copy: every
// table holds as many rows as before and the copy passes the quick check.
bool compactInto(const QString& source, const QString& target, const QString& password)
{
    // DBCompact() already holds the lock file exclusively, and the shared lock of an ordinary open
    // would collide with that.
    OpenOptions noLock;
    noLock.useLockFile = false;
    {
        // ATTACH may not create files on a connection opened without create.
        QFile empty(target);
        // NewOnly refuses a file that already exists, so nothing is overwritten. The empty file
        // counts as an empty database, and it is closed at the end of this block, before ATTACH
        // opens it.
        if (!empty.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return false;
    }
    try {
        Database src;
        if (!src.open(source, password, noLock))
            return false;
        // Path and password are bound as values, so quotes in them need no escaping. The copy gets
        // the same password as the source.
        Statement attach = src.prepare(QStringLiteral("ATTACH DATABASE ?1 AS compacted KEY ?2"));
        attach.bind(1, target).bind(2, password);
        attach.exec();
        Statement exportAll = src.prepare(QStringLiteral("SELECT sqlcipher_export('compacted')"));
        exportAll.exec();

        Statement tables = src.prepare(QStringLiteral(
            "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
        while (tables.step()) {
            // A quote inside a quoted SQL name is written twice: a"b becomes a""b.
            QString name = tables.text(0);
            name.replace(QLatin1Char('"'), QLatin1String("\"\""));
            // Yields one row holding 1 when both counts agree and 0 otherwise. It compares numbers
            // of rows, not their contents.
            Statement cmp = src.prepare(QStringLiteral("SELECT (SELECT count(*) FROM main.\"") + name +
                                        QStringLiteral("\") = (SELECT count(*) FROM compacted.\"") +
                                        name + QStringLiteral("\")"));
            if (!cmp.step() || !cmp.flag(0))
                return false;
        }
        // DETACH fails while a statement still reads the attached file. By now the table list has
        // run to its end and each cmp was released at the end of its pass.
        src.exec(QStringLiteral("DETACH DATABASE compacted"));
        src.close();

        // Opening the copy afresh shows that it can be read by itself with the password, before it
        // may replace the original.
        Database copy;
        if (!copy.open(target, password, noLock))
            return false;
        Statement check = copy.prepare(QStringLiteral("PRAGMA quick_check"));
        if (!check.step() || check.text(0) != QLatin1String("ok"))
            return false;
        // The check has delivered a row and is still in its run, so it is ended before the
        // connection closes.
        check.reset();
        copy.close();
    } catch (const Error& e) {
        qWarning("compaction failed: %s", e.what());
        return false;
    }
    return true;
}

} // namespace

// An empty handler is allowed: InitDB() tests for it and then shows nothing.
MessageHandler setMessageHandler(MessageHandler handler)
{
    MessageHandler old = std::move(messageHandler());
    messageHandler() = std::move(handler);
    return old;
}

QString unavailableText()
{
    return QStringLiteral(" Die Datenbank ist zur Zeit nicht erreichbar.");
}

void setSettingsReader(std::function<void()> reader)
{
    settingsReader() = std::move(reader);
}

// The new connection is built aside and becomes the shared one only when the open succeeds. Either
// outcome destroys the previous connection, so pointers from sharedConnection() must be fetched
// again after this call.
bool InitDB()
{
    VELMORA_PROC("modData", "Public Sub InitDB()");
    // Must come before databasePath() and databasePassword() are asked below, so that they answer
    // from the current settings.
    if (settingsReader())
        settingsReader()();
    VELMORA_LINE;
    auto db = std::make_unique<Database>();
    QString error;
    const bool ok = openSharedDatabase(*db, databasePath(), databasePassword(), &error);
    if (!ok) {
        qWarning("database not opened: %s", qUtf8Printable(error));
        shared().reset();
        unavailable() = true;
        errors::boxOpens("the database message");
        if (messageHandler())
            messageHandler()(unavailableText());
        return false;
    }
    shared() = std::move(db);
    unavailable() = false;
    return true;
}

bool databaseUnavailable()
{
    return unavailable();
}

// Pointers obtained earlier from sharedConnection() dangle afterwards. The unavailable flag keeps
// its value, as closing is not a failure.
void CloseDB()
{
    VELMORA_PROC("modData", "Public Sub CloseDB()");
    shared().reset();
}

Database* sharedConnection()
{
    return shared().get();
}

QString funcCheckNull(const QVariant& vWert)
{
    VELMORA_PROC("modData", "Public Function funcCheckNull(vWert As Variant) As String");
    if (vWert.isNull())
        return QString();
    if (vWert.typeId() == QMetaType::Bool)
        return vWert.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Fifteen digits hide the binary remainder of a double: 0.1 + 0.2 shows as "0,3". A float
    // carries fewer, so it gets 7 below, and 0.1f shows as "0,1" rather than with stray digits.
    if (vWert.typeId() == QMetaType::Double)
        return german().toString(vWert.toDouble(), 'g', 15);
    if (vWert.typeId() == QMetaType::Float)
        return german().toString(vWert.toDouble(), 'g', 7);
    if (vWert.typeId() == QMetaType::QDateTime) {
        // German form, the time left out at midnight, as the programs show dates.
        const QDateTime d = vWert.toDateTime();
        return d.toString(d.time() == QTime(0, 0) ? QStringLiteral("dd.MM.yyyy")
                                                  : QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    }
    if (vWert.typeId() == QMetaType::QDate)
        return vWert.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return vWert.toString();
}

QString toDate(const QString& Datum)
{
    VELMORA_PROC("modData", "Public Function toDate(Datum As String) As String");
    return sqlDate(Datum, true);
}

QString toDate2(const QString& Datum)
{
    VELMORA_PROC("modData", "Public Function toDate2(Datum As String) As String");
    return sqlDate(Datum, false);
}

bool FileExists(const QString& path)
{
    VELMORA_PROC("modData", "Public Function FileExists(path As String) As Boolean");
    const QFileInfo fi(path);
    return !path.isEmpty() && fi.exists() && !fi.isDir();
}

double funCDbl(const QString& Text)
{
    VELMORA_PROC("modData", "Public Function funCDbl(Text As String) As Double");
    return basic::CDblOrZero(Text);
}

// Replaces the file only after the copy has been checked and a backup exists; the order of the
// steps below is what keeps a usable file under the original name throughout.
bool DBCompact(const QString& MDBPath, const QString& Password, float IdleTime)
{
    VELMORA_PROC("modData", "Public Function DBCompact(ByRef MDBPath As String, Optional "
                            "Password As String = \"\", Optional IdleTime As Single = 1) As Boolean");
    const QString backup = MDBPath + QStringLiteral(".bak");
    if (FileExists(backup)) {
        const QDateTime modified = QFileInfo(backup).lastModified();
        // The age in days: 36 hours are 129600000 ms and give 1.5, which is due for an IdleTime of
        // 1, while 12 hours give 0.5 and end here. The backup carries the modification time of the
        // old database file, so the age counts from the last write to that file, not from the
        // compaction.
        const float ageDays =
            float(modified.msecsTo(Clock::instance().now())) / float(24 * 3600 * 1000);
        if (ageDays < IdleTime)
            return true;
    }
    if (!FileExists(MDBPath))
        return false;
    // The old backup goes first, whatever follows; a folder of that name stays
    // and makes the backup step fail below.
    if (!QFileInfo(backup).isDir())
        removeFile(fsPath(backup));

    // Every open connection holds the lock shared; while we hold it alone no
    // program uses the file, and none can open it until we are done.
    FileLock lock;
    // The lock is held until the function returns and so covers the final rename as well.
    if (!lock.openFor(MDBPath) || !lock.tryExclusive())
        return false;

    // The copy lies beside the original so that the rename stays within one file system. Leftovers
    // of an interrupted run go first, side files included, because SQLite could take an old
    // journal or log as belonging to the new file.
    const QString target = MDBPath + QStringLiteral(".tmp");
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        removeFile(fsPath(target + QString::fromLatin1(suffix)));
    // removeFile() reports nothing, so this is where a leftover that could not be deleted stops
    // the run.
    if (fileThere(fsPath(target)))
        return false;

    if (!compactInto(MDBPath, target, Password)) {
        removeFile(fsPath(target));
        return false;
    }
    // A write-ahead log left beside the file would belong to the old file only.
    if (QFileInfo(MDBPath + QStringLiteral("-wal")).size() > 0) {
        removeFile(fsPath(target));
        return false;
    }

    // The old file stays as the backup (same inode, so it keeps its time); the
    // copy then replaces the file in one rename, so the file is never missing.
    std::error_code ec;
    // Gives the old file a second name without copying data. The later rename replaces only the
    // first name, so the backup keeps the old contents.
    std::filesystem::create_hard_link(fsPath(MDBPath), fsPath(backup), ec);
    if (ec) {
        ec.clear();
        // Where a hard link cannot be made, a real copy serves. It is given the original's time,
        // so the age test works the same for both kinds of backup.
        std::filesystem::copy_file(fsPath(MDBPath), fsPath(backup),
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (!ec)
            std::filesystem::last_write_time(fsPath(backup),
                                             std::filesystem::last_write_time(fsPath(MDBPath)), ec);
        if (ec) {
            removeFile(fsPath(target));
            return false;
        }
    }
    // From here on the original name leads to the compacted copy; up to this step a failure leaves
    // the database file in place.
    std::filesystem::rename(fsPath(target), fsPath(MDBPath), ec);
    if (ec) {
        removeFile(fsPath(target));
        return false;
    }
    return true;
}

QDateTime TextToDate(const QString& text)
{
    return errors::converted([&] {
        // The reading trims the text anyway; trimmed first, the common forms
        // (an end text keeps the blank before its zone) take the quick way.
        QDateTime d = basic::dateFromText(text.trimmed());
        // For text after a short date: "24.12.05 abc" is no date as a whole, but its first 8
        // characters, "24.12.05", are.
        if (!d.isValid())
            d = basic::dateFromText(text.left(8));
        if (!d.isValid())
            basic::failTypeMismatch();
        return d;
    });
}

// "24.12.05 17:45:30 MEZ" is cut to "24.12.05 17:45:30 ", and TextToDate() trims the blank. "MESZ"
// does not contain "MEZ", hence the second search. The zone is dropped without shifting the time,
// and the caller's own string stays shortened.
QDateTime funCDate(QString& Text)
{
    qsizetype z = Text.indexOf(QLatin1String("MEZ"));
    if (z >= 0)
        Text.truncate(z);
    z = Text.indexOf(QLatin1String("MESZ"));
    if (z >= 0)
        Text.truncate(z);
    return TextToDate(Text);
}

QString makeboolean(bool flag)
{
    VELMORA_PROC("modGlobal", "Public Function makeboolean(flag As Boolean) As String");
    return flag ? QStringLiteral("True") : QStringLiteral("False");
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
qint64 NullToLong(const QVariant& value)
{
    if (value.isNull())
        return 0;
    return errors::converted([&] { return basic::CLng(value); });
}

} // namespace velmora::db
