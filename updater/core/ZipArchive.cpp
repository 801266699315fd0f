/*
 * Unpacks zip entries below a target folder through libzip. After open, the caller sets the target
 * and calls extract for one index at a time; extract checks the name, refuses links, creates
 * folders or streams the file, then applies the stored Unix permissions. A failure returns false
 * and leaves its text in m_error, which the next extract clears.
 */
#include "updater/core/ZipArchive.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

#include <cstdio>
#include <sys/stat.h>
#include <zip.h>

#include <memory>

namespace velmora::updater {

std::optional<QString> relativeEntryPath(const QString& name)
{
    QString path = name;
    // Must come before the tests below, so that "..\x" and "\x" are caught like their slash forms.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QChar(0)))
        return std::nullopt;
    if (path.size() >= 2 && path[1] == QLatin1Char(':'))
        return std::nullopt;
    const QStringList parts = path.split(QLatin1Char('/'));
    // Compares whole parts: "a/../b" is refused although it would stay inside, while "a..b"
    // passes.
    for (const QString& p : parts)
        if (p == QLatin1String(".."))
            return std::nullopt;
    return path;
}

ZipArchive::~ZipArchive()
{
    close();
}

bool ZipArchive::open(const QString& path)
{
    close();
    int code = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!m_zip) {
        // A failed open leaves no archive to ask, so the text is built from the code. It is copied
        // into m_error before zip_error_fini releases it.
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        m_error = QString::fromLocal8Bit(zip_error_strerror(&error));
        zip_error_fini(&error);
        return false;
    }
    return true;
}

void ZipArchive::close()
{
    if (m_zip) {
        // Frees the handle without writing; the archive is opened read-only, so there is nothing
        // to save.
        zip_discard(m_zip);
        m_zip = nullptr;
    }
}

int ZipArchive::entryCount() const
{
    return m_zip ? int(zip_get_num_entries(m_zip, 0)) : 0;
}

QString ZipArchive::entryName(int index) const
{
    if (!m_zip)
        return QString();
    const char* name = zip_get_name(m_zip, zip_uint64_t(index), ZIP_FL_ENC_GUESS);
    return name ? QString::fromUtf8(name) : QString();
}

bool ZipArchive::extract(int index)
{
    m_error.clear();
    const QString name = entryName(index);
    const std::optional<QString> relative = relativeEntryPath(name);
    const QString target = QDir::cleanPath(QDir(m_target).absolutePath());
    const QString path =
        relative ? QDir::cleanPath(target + QLatin1Char('/') + *relative) : QString();
    // Second check, on the cleaned path: a name such as "./" passes relativeEntryPath but cleans
    // to the target folder itself and is refused here.
    if (!relative || !path.startsWith(target + QLatin1Char('/'))) {
        m_error = QStringLiteral("entry leaves the target folder: ") + name;
        return false;
    }

    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    mode_t mode = 0;
    if (zip_file_get_external_attributes(m_zip, zip_uint64_t(index), 0, &system, &attributes) ==
            0 &&
        system == ZIP_OPSYS_UNIX) {
        // Entries made on Unix keep the file mode in the upper 16 bits. For other systems mode
        // stays 0, which also skips the permissions at the end.
        mode = mode_t(attributes >> 16);
        if (S_ISLNK(mode)) {
            m_error = QStringLiteral("entry is a link: ") + name;
            return false;
        }
    }

    if (name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'))) {
        if (!QDir().mkpath(path)) {
            m_error = QStringLiteral("cannot create ") + path;
            return false;
        }
        return true;
    }

    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &st) != 0) {
        m_error = QString::fromLocal8Bit(zip_strerror(m_zip));
        return false;
    }
    // The result is not tested here; if the folder is missing, opening the temporary file below
    // fails and reports it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> in(zip_fopen_index(m_zip, zip_uint64_t(index), 0),
                                                          &zip_fclose);
    if (!in) {
        m_error = QString::fromLocal8Bit(zip_strerror(m_zip));
        return false;
    }
    // Written beside the old file and moved over it, so a running program can
    // be replaced and a broken entry leaves the old file.
    const QString temporary = path + QStringLiteral(".unpack");
    QFile out(temporary);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = out.errorString();
        return false;
    }
    // Common exit for failures once the temporary file exists: it removes that file and returns
    // false, so the old file stays untouched.
    const auto discard = [&](const QString& error) {
        m_error = error;
        out.close();
        out.remove();
        return false;
    };
    const zip_uint64_t size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    constexpr zip_int64_t kBuffer = 1 << 20;
    std::unique_ptr<char[]> buffer(new char[kBuffer]);
    zip_uint64_t done = 0;
    int lastPercent = 0;
    if (m_progress)
        m_progress(name, 0);
    while (true) {
        const zip_int64_t n = zip_fread(in.get(), buffer.get(), kBuffer);
        if (n < 0)
            return discard(QString::fromLocal8Bit(zip_file_strerror(in.get())));
        if (n == 0)
            break;
        if (out.write(buffer.get(), n) != n)
            return discard(out.errorString());
        done += zip_uint64_t(n);
        // With full reads of 1 MiB, a 3 MiB entry reports 33, 66 and 100. Without a known size the
        // first block already counts as 100.
        const int percent = size ? int(done * 100 / size) : 100;
        if (m_progress && percent != lastPercent) {
            lastPercent = percent;
            m_progress(name, percent);
        }
    }
    // Forces buffered bytes out while an error can still be reported; after the rename the old
    // file would be gone.
    if (!out.flush())
        return discard(out.errorString());
    out.close();
    // std::rename replaces an existing file on POSIX systems, whereas QFile::rename refuses to.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0)
        return discard(QStringLiteral("cannot replace ") + path);
    // An empty entry never enters the loop body's progress step, so its 100 is sent here.
    if (m_progress && lastPercent != 100)
        m_progress(name, 100);
    // Without permission bits the file keeps the defaults it was created with. Only the nine rwx
    // bits are carried over: 0755 keeps a program executable, while set-user-ID is dropped.
    if (mode & 0777) {
        QFile::Permissions p;
        if (mode & S_IRUSR) p |= QFile::ReadOwner | QFile::ReadUser;
        if (mode & S_IWUSR) p |= QFile::WriteOwner | QFile::WriteUser;
        if (mode & S_IXUSR) p |= QFile::ExeOwner | QFile::ExeUser;
        if (mode & S_IRGRP) p |= QFile::ReadGroup;
        if (mode & S_IWGRP) p |= QFile::WriteGroup;
        if (mode & S_IXGRP) p |= QFile::ExeGroup;
        if (mode & S_IROTH) p |= QFile::ReadOther;
        if (mode & S_IWOTH) p |= QFile::WriteOther;
        if (mode & S_IXOTH) p |= QFile::ExeOther;
        QFile::setPermissions(path, p);
    }
    return true;
}

} // namespace velmora::updater
