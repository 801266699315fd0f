/*
 * Wraps one descriptor of the lock file and sets or drops fcntl locks on it. openFor() must
 * succeed first, since without a descriptor every lock attempt fails.
 */
#include "common/db/FileLock.h"

#include <fcntl.h>
#include <unistd.h>

namespace velmora::db {

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString FileLock::lockPathFor(const QString& databasePath)
{
    return databasePath + QStringLiteral(".lock");
}

bool FileLock::openFor(const QString& databasePath)
{
    if (m_fd >= 0)
        ::close(m_fd);
    const QByteArray name = lockPathFor(databasePath).toLocal8Bit();
    m_fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    return m_fd >= 0;
}

bool FileLock::setLock(short type)
{
    if (m_fd < 0)
        return false;
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 0;
    fl.l_pid = 0;
    // Does not wait: a conflicting lock held elsewhere gives false at once.
    return ::fcntl(m_fd, F_OFD_SETLK, &fl) == 0;
}

bool FileLock::tryShared()
{
    return setLock(F_RDLCK);
}

bool FileLock::tryExclusive()
{
    return setLock(F_WRLCK);
}

void FileLock::unlock()
{
    setLock(F_UNLCK);
}

int FileLock::release()
{
    // Forgetting the descriptor keeps the destructor from closing it, which would drop the lock.
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

} // namespace velmora::db
