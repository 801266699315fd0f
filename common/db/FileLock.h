#pragma once

#include <QString>

// Open-file-description locks on "<database>.lock": every open connection holds
// a shared lock, creation and compaction an exclusive one. Unlike SQLite's own
// locks they last as long as the connection, so they show that a file is in use.
namespace velmora::db {

class FileLock
{
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    static QString lockPathFor(const QString& databasePath);

    // Opens (creating) the lock file; false when the folder does not allow it.
    bool openFor(const QString& databasePath);
    bool tryShared();
    bool tryExclusive();
    void unlock();
    // Hands the descriptor (with its lock) to the caller.
    int release();
    int fd() const { return m_fd; }

private:
    bool setLock(short type);
    int m_fd = -1;
};

} // namespace velmora::db
