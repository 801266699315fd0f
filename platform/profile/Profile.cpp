/*
 * Offers INI access by file name, with no state kept between calls: reads load the whole file and
 * pick from it, while writes go through modify, which loads, changes and saves under a lock file.
 * The change passed to modify says whether it altered anything, and false there means there is
 * nothing to save, not that something failed.
 */
#include "platform/profile/Profile.h"

#include "platform/profile/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace velmora::profile {

namespace {

// Serialises read-modify-write between processes; readers need no lock since
// every write replaces the file atomically.
template <typename Change>
bool modify(const QString& file, Change change)
{
    // The lock file lies in the same folder, which must therefore exist before the lock is tried.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QLockFile lock(file + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    // Waits up to five seconds for another process, then gives up with the file untouched.
    if (!lock.tryLock(5000))
        return false;
    // Loaded only once the lock is held; an earlier copy could undo what another process has just
    // written.
    IniFile ini = IniFile::load(file);
    if (!change(ini))
        return true;
    return ini.save(file);
}

} // namespace

QString getString(const QString& file, const QString& section, const QString& key,
                  const QString& def, int buffer)
{
    const std::optional<QString> v = IniFile::load(file).value(section, key);
    QString result = v ? *v : def;
    // The limit leaves room for a terminator: a buffer of 5 turns "abcdef" into "abcd", and 1
    // gives an empty text. The default is cut in the same way.
    if (buffer > 0 && result.size() > buffer - 1)
        result.truncate(buffer - 1);
    return result;
}

bool setString(const QString& file, const QString& section, const QString& key,
               const QString& value)
{
    // An entry that could not be read back as written leaves the file alone.
    if (!IniFile::canWrite(section, key, value))
        return false;
    // A refusal by setValue inside modify would come back as true, which is why canWrite is asked
    // beforehand.
    return modify(file, [&](IniFile& ini) { return ini.setValue(section, key, value); });
}

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool setBool(const QString& file, const QString& section, const QString& key, bool value)
{
    return setString(file, section, key, boolText(value));
}

// Deleting a key that is not there counts as success and does not rewrite the file.
bool deleteKey(const QString& file, const QString& section, const QString& key)
{
    return modify(file, [&](IniFile& ini) { return ini.removeKey(section, key); });
}

bool deleteSection(const QString& file, const QString& section)
{
    return modify(file, [&](IniFile& ini) { return ini.removeSection(section); });
}

QStringList sectionNames(const QString& file)
{
    return IniFile::load(file).sections();
}

QStringList keyNames(const QString& file, const QString& section)
{
    return IniFile::load(file).keys(section);
}

} // namespace velmora::profile
