/*
 * Keeps a tree of typed values in one INI file per hive: a key path becomes a section name and
 * each value a text with a type prefix. Reads go through loadStore, which reuses a parsed copy as
 * long as the file's stamp is unchanged. Writes go through modify, which takes a lock file, loads
 * the store anew, saves it, sets a fresh modification time and then refreshes the cached copy.
 * cacheMutex guards the cache between threads, while the lock file orders writers in different
 * processes.
 */
#include "platform/registry/Registry.h"

#include "platform/profile/IniFile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <QSet>
#include <QStandardPaths>

#include <cstdio>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>

namespace velmora::registry {

namespace {

// Stored forms: "sz:<text>", "dword:<number>", "hex:<bytes>". Text is escaped so
// line breaks and surrounding blanks survive the INI form.
QString encodeText(const QString& s)
{
    QString out;
    out.reserve(s.size());
    // The backslash must be doubled too, or the path C:\new would come back with a line break in
    // it.
    for (QChar c : s) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else
            out += c;
    }
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QString decodeText(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('\\') && i + 1 < s.size()) {
            // Any character but n and r stands for itself, which turns a doubled backslash into
            // one. A single backslash at the very end is kept.
            const QChar n = s[++i];
            out += n == QLatin1Char('n') ? QChar(QLatin1Char('\n'))
                   : n == QLatin1Char('r') ? QChar(QLatin1Char('\r'))
                                           : n;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Booleans and integers share one form, so true is stored as dword:1 and read back as a 64-bit
// number. Types not named here are stored as their text and come back as text.
QString encode(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QByteArray:
        return QStringLiteral("hex:") + QString::fromLatin1(v.toByteArray().toHex());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return QStringLiteral("dword:") + QString::number(v.toLongLong());
    default:
        return QStringLiteral("sz:") + encodeText(v.toString());
    }
}

std::optional<QVariant> decode(const QString& stored)
{
    if (stored.startsWith(QLatin1String("hex:")))
        return QVariant(QByteArray::fromHex(stored.mid(4).toLatin1()));
    if (stored.startsWith(QLatin1String("dword:"))) {
        bool ok = false;
        const qint64 n = stored.mid(6).toLongLong(&ok);
        if (ok)
            return QVariant(n);
        // A damaged number reads as if the value were missing.
        return std::nullopt;
    }
    // The stored form starts with sz, not with a quote, so its quotes are still there and are cut
    // off here: sz:"ab" has 7 characters, and mid(4, 2) leaves ab.
    if (stored.startsWith(QLatin1String("sz:"))) {
        // The INI reader already took the surrounding quotes off.
        return QVariant(decodeText(stored.mid(4, stored.size() - 5)));
    }
    // An entry without a known prefix, such as one typed by hand, is taken as plain text.
    return QVariant(stored);
}

// Brings the spellings of a path to one form: /Software/App/ becomes Software\App. Letter case
// stays, since IniFile compares without it.
QString sectionName(const QString& keyPath)
{
    QString k = keyPath;
    k.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (k.endsWith(QLatin1Char('\\')))
        k.chop(1);
    while (k.startsWith(QLatin1Char('\\')))
        k.remove(0, 1);
    return k;
}

// What tells one state of a store file from another. Every write replaces the
// file and stamps it with the precise time, so a change shows even within one
// tick of the file system's clock and at an equal size.
struct Stamp
{
    bool exists = false;
    qint64 size = 0;
    qint64 mtimeSec = 0;
    qint64 mtimeNsec = 0;
    quint64 inode = 0;
    quint64 device = 0;

    bool operator==(const Stamp&) const = default;
};

// A file that cannot be examined gets the same stamp as a missing one.
Stamp stampOf(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {true,
            qint64(st.st_size),
            qint64(st.st_mtim.tv_sec),
            qint64(st.st_mtim.tv_nsec),
            quint64(st.st_ino),
            quint64(st.st_dev)};
}

// The stores as last read or written by this process, one per file.
struct Cached
{
    Stamp stamp;
    IniFile ini;
};
QMutex cacheMutex;
// Hold cacheMutex for as long as the returned reference or an iterator from it is in use.
QHash<QString, Cached>& cache()
{
    static QHash<QString, Cached> c;
    return c;
}

void remember(const QString& path, const Stamp& stamp, const IniFile& ini)
{
    QMutexLocker lock(&cacheMutex);
    cache().insert(path, Cached{stamp, ini});
}

IniFile readStore(const QString& path)
{
    IniFile ini = IniFile::load(path);
    if (ini.malformedLines() > 0) {
        // The message appears once per path and process, however often the file changes and is
        // read again.
        static QMutex mutex;
        static QSet<QString> reported;
        QMutexLocker lock(&mutex);
        if (!reported.contains(path)) {
            reported.insert(path);
            std::fprintf(stderr, "velmora: registry file %s is not a valid INI file; read as empty\n",
                         qPrintable(path));
        }
        return IniFile();
    }
    return ini;
}

// The file is read again only when its stamp changed. The stamp is taken
// before the read, so what is kept is never older than its stamp says.
IniFile loadStore(Hive hive)
{
    const QString path = storeFile(hive);
    const Stamp stamp = stampOf(path);
    {
        // Held only for the lookup, not while the file is read, so two threads may both load the
        // same store and the later one's copy is kept.
        QMutexLocker lock(&cacheMutex);
        const auto it = cache().constFind(path);
        if (it != cache().constEnd() && it->stamp == stamp)
            return it->ini;
    }
    // A missing file is cached as an empty store under its own stamp, so asking again costs one
    // stat.
    const IniFile ini = stamp.exists ? readStore(path) : IniFile();
    remember(path, stamp, ini);
    return ini;
}

// Sets the modification time to now, to the nanosecond, and past the
// replaced file's, which a coarse file-system clock may not have done.
void stampWrite(const QString& path, const Stamp& before)
{
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (before.exists && (qint64(now.tv_sec) < before.mtimeSec ||
                          (qint64(now.tv_sec) == before.mtimeSec &&
                           qint64(now.tv_nsec) <= before.mtimeNsec))) {
        // If the old time is 100 s and 999999999 ns and the clock is not past it, one more
        // nanosecond overflows and the new time is 101 s and 0 ns.
        now.tv_sec = time_t(before.mtimeSec);
        now.tv_nsec = long(before.mtimeNsec + 1);
        if (now.tv_nsec >= 1000000000L) {
            now.tv_sec += 1;
            now.tv_nsec = 0;
        }
    }
    // The first entry is the access time, which is left as it is.
    const timespec times[2] = {{0, UTIME_OMIT}, now};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

// Returns true when the change was saved or there was none to make, and false when the lock, the
// load check or the save failed.
template <typename Change>
bool modify(Hive hive, Change change)
{
    const QString path = storeFile(hive);
    QDir().mkpath(storeDir());
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(5000))
        return false;
    const Stamp before = stampOf(path);
    // Loaded directly and not through readStore, which would hand out a malformed file as an empty
    // store and so hide the damage from the check below.
    IniFile ini = IniFile::load(path);
    if (ini.malformedLines() > 0)
        return false; // never overwrite a store we cannot read
    if (!change(ini)) {
        remember(path, before, ini);
        return true;
    }
    if (!ini.save(path))
        return false;
    stampWrite(path, before);
    // The stamp is taken after stampWrite has set the final time; an earlier one would not match,
    // and the next read would load the file again.
    remember(path, stampOf(path), ini);
    return true;
}

} // namespace

QString storeDir()
{
    // Looked up at every call. The cache is keyed by path, so stores from different folders do not
    // mix.
    const QString dir = qEnvironmentVariable("VELMORA_REGISTRY_DIR");
    if (!dir.isEmpty())
        return dir;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/velmora");
}

QString storeFile(Hive hive)
{
    return storeDir() + (hive == Hive::LocalMachine ? QStringLiteral("/local-machine.ini")
                                                    : QStringLiteral("/current-user.ini"));
}

// Nothing is returned both for a missing value and for one that decode rejects.
std::optional<QVariant> read(Hive hive, const QString& keyPath, const QString& name)
{
    const std::optional<QString> stored = loadStore(hive).value(sectionName(keyPath), name);
    if (!stored)
        return std::nullopt;
    return decode(*stored);
}

bool write(Hive hive, const QString& keyPath, const QString& name, const QVariant& value)
{
    const QString section = sectionName(keyPath);
    const QString stored = encode(value);
    // Checked here because modify would report a refused entry as success. Line breaks in a text
    // value are already escaped, so what fails is a break or "]" in the key path, or a break or
    // "=" in the name.
    if (!IniFile::canWrite(section, name, stored))
        return false;
    return modify(hive, [&](IniFile& ini) { return ini.setValue(section, name, stored); });
}

bool deleteValue(Hive hive, const QString& keyPath, const QString& name)
{
    return modify(hive, [&](IniFile& ini) { return ini.removeKey(sectionName(keyPath), name); });
}

bool deleteKey(Hive hive, const QString& keyPath)
{
    // The key and every key below it.
    const QString key = sectionName(keyPath);
    return modify(hive, [&](IniFile& ini) {
        bool changed = false;
        // sections returns a copy, so removing while looping is fine. It lists a repeated section
        // once per header and removeSection takes one each time, so all of them go.
        for (const QString& s : ini.sections()) {
            // The added backslash keeps neighbours apart: deleting A\B also takes A\B\C but leaves
            // A\Bc. removeSection stands before changed in the expression, or it would be skipped
            // after the first hit.
            if (s.compare(key, Qt::CaseInsensitive) == 0 ||
                s.startsWith(key + QLatin1Char('\\'), Qt::CaseInsensitive))
                changed = ini.removeSection(s) || changed;
        }
        return changed;
    });
}

// Looks for the key's own section only: a store that holds just A\B has no key A.
bool keyExists(Hive hive, const QString& keyPath)
{
    return loadStore(hive).hasSection(sectionName(keyPath));
}

// Names come in file order and as spelled there; a missing key gives an empty list.
QStringList valueNames(Hive hive, const QString& keyPath)
{
    return loadStore(hive).keys(sectionName(keyPath));
}

} // namespace velmora::registry
