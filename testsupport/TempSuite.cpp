/*
 * Gives a test an empty program tree and points the environment at it, then puts the old values
 * back at the end. The paths all derive from one temporary folder, which goes away with the
 * object. The environment belongs to the whole process, so overlapping lifetimes must be nested.
 */
#include "testsupport/TempSuite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmora::test {

// The old values are read before the body overwrites them.
TempSuite::TempSuite()
    : m_oldHome(qgetenv("VELMORA_HOME")),
      m_oldRegistry(qgetenv("VELMORA_REGISTRY_DIR")),
      m_hadHome(qEnvironmentVariableIsSet("VELMORA_HOME")),
      m_hadRegistry(qEnvironmentVariableIsSet("VELMORA_REGISTRY_DIR"))
{
    QDir(m_dir.path()).mkpath(QStringLiteral("program/bin"));
    QDir(m_dir.path()).mkpath(QStringLiteral("registry"));
    qputenv("VELMORA_HOME", programDir().toLocal8Bit());
    qputenv("VELMORA_REGISTRY_DIR", registryDir().toLocal8Bit());
}

TempSuite::~TempSuite()
{
    if (m_hadHome)
        qputenv("VELMORA_HOME", m_oldHome);
    else
        qunsetenv("VELMORA_HOME");
    if (m_hadRegistry)
        qputenv("VELMORA_REGISTRY_DIR", m_oldRegistry);
    else
        qunsetenv("VELMORA_REGISTRY_DIR");
}

QString TempSuite::programDir() const
{
    return m_dir.path() + QStringLiteral("/program");
}

QString TempSuite::binDir() const
{
    return programDir() + QStringLiteral("/bin");
}

QString TempSuite::registryDir() const
{
    return m_dir.path() + QStringLiteral("/registry");
}

QString TempSuite::configIni() const
{
    return binDir() + QStringLiteral("/config.ini");
}

QString TempSuite::writeFile(const QString& relativePath, const QByteArray& content) const
{
    const QString path = programDir() + QLatin1Char('/') + relativePath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Opening for writing alone empties a file that already exists.
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
    return path;
}

} // namespace velmora::test
