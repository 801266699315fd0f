#pragma once

#include <QString>

#include <functional>
#include <optional>

struct zip;

namespace velmora::updater {

// A zip archive opened for extraction. Every entry is written below the target
// folder under its stored relative name (backslashes read as folder
// separators); an entry whose name would leave the target folder, or that is a
// link, is refused and nothing of it is written.
class ZipArchive
{
public:
    ZipArchive() = default;
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool open(const QString& path);
    void close();
    QString errorString() const { return m_error; }

    int entryCount() const;
    QString entryName(int index) const;

    void setTargetFolder(const QString& folder) { m_target = folder; }
    // Writes entry `index` below the target folder, replacing a file of that
    // name. False when it is refused or cannot be written (see errorString).
    bool extract(int index);

    // Entry name and progress 0 to 100 while an entry is written.
    using ProgressHandler = std::function<void(const QString& name, int percent)>;
    void setProgressHandler(ProgressHandler handler) { m_progress = std::move(handler); }

private:
    zip* m_zip = nullptr;
    QString m_target;
    QString m_error;
    ProgressHandler m_progress;
};

// The stored name as a path below a folder: backslashes become "/"; nullopt
// for a name that is absolute, carries a drive, or climbs with "..".
std::optional<QString> relativeEntryPath(const QString& name);

} // namespace velmora::updater
