/*
 * Finds or makes the folder for sockets and lock files, checks names meant for it, and checks
 * which user is behind a socket. The folder is looked for below XDG_RUNTIME_DIR first and below
 * the temp folder second; both candidates go through the same steps: create, inspect, then tighten
 * the rights. Nothing is cached, so a folder removed between two calls is made again.
 */
#include "platform/dde/RuntimeDir.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

QString errnoText(const QString& what, const QString& path)
{
    return what + QStringLiteral(" ") + path + QStringLiteral(": ") +
           QString::fromLocal8Bit(std::strerror(errno));
}

// Creates `path` as 0700 or accepts it when it already is a folder of ours; a
// folder of ours with looser rights is tightened.
bool ensurePrivateDir(const QString& path, QString* error)
{
    const QByteArray native = QFile::encodeName(path);
    // EEXIST is not a failure yet: the checks below decide whether what lies there can be used.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        *error = errnoText(QStringLiteral("cannot create"), path);
        return false;
    }
    struct stat st
    {
    };
    // lstat does not follow a symbolic link, so a link in this place fails the S_ISDIR test even
    // when it points to a folder.
    if (::lstat(native.constData(), &st) != 0) {
        *error = errnoText(QStringLiteral("cannot inspect"), path);
        return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        *error = QStringLiteral("not a folder of this user: ") + path;
        return false;
    }
    // Rights of group and others are what counts: 0755 & 077 is 055, not zero, so such a folder is
    // set to 0700.
    if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0) {
        *error = errnoText(QStringLiteral("cannot restrict"), path);
        return false;
    }
    return true;
}

bool isUsableBase(const QString& base)
{
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        return false;
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(base).constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid();
}

} // namespace

QString privateRuntimeDir(QString* error)
{
    QString dummy;
    QString& err = error ? *error : dummy;
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isUsableBase(xdg)) {
        const QString dir = QDir::cleanPath(xdg) + QStringLiteral("/velmora");
        // A failure here goes on to the temp folder.
        if (ensurePrivateDir(dir, &err))
            return dir;
    }
    const QString dir = QDir::cleanPath(QDir::tempPath()) + QStringLiteral("/velmora-") +
                        QString::number(::geteuid());
    if (ensurePrivateDir(dir, &err))
        return dir;
    return QString();
}

bool isSafeRuntimeName(const QString& name)
{
    if (name.isEmpty() || name.size() > 64 || name.startsWith(QLatin1Char('.')))
        return false;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        // Plain ASCII ranges: 'ü' is a letter but is refused, as is '/'.
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                        (u >= '0' && u <= '9') || u == '.' || u == '_' || u == '-';
        if (!ok)
            return false;
    }
    return true;
}

bool isOwnUserPeer(qintptr socketDescriptor)
{
    // The kernel recorded these credentials when the connection was made.
    ucred cred{};
    socklen_t len = sizeof(cred);
    if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == ::geteuid();
}

} // namespace velmora
