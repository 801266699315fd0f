/*
 * Takes the command line apart in stages: splitCommandLine removes the silent prefix,
 * isUsableArgument turns away text that cannot be an argument, and parseArgument cuts the rest
 * into fields. hostName and hostPort divide the host field at its last colon, and
 * restartProgramFile resolves the last field to an existing file.
 */
#include "updater/core/UpdateArgument.h"

#include "updater/core/UpdaterError.h"
#include "common/support/modHTML2Text.h"

#include <QDir>
#include <QFileInfo>

namespace velmora::updater {

QString decodeText(const QByteArray& bytes)
{
    return support::fromUtf8OrAnsi(bytes);
}

CommandLine splitCommandLine(const QStringList& arguments)
{
    const QString line = arguments.join(QLatin1Char(' '));
    CommandLine c;
    if (line.startsWith(QLatin1String("-silent"))) {
        c.silent = true;
        c.argument = line.mid(7);
    } else {
        c.argument = line;
    }
    return c;
}

bool isUsableArgument(const QString& argument)
{
    return !argument.isEmpty() && argument.contains(QLatin1Char('.'));
}

UpdateArgument parseArgument(const QString& argument)
{
    const QStringList f = argument.split(QStringLiteral("-!-"));
    // Fields after the fifth are ignored; empty ones are kept and still count.
    if (f.size() < 5)
        failSubscript();
    return UpdateArgument{f[0], f[1], f[2], f[3], f[4]};
}

QString UpdateArgument::hostName() const
{
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? host : host.left(colon);
}

quint16 UpdateArgument::hostPort() const
{
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        return 80;
    bool ok = false;
    const uint port = host.mid(colon + 1).toUInt(&ok);
    // A port that is no number, is 0 or lies above 65535 falls back to 80: host:8080 gives 8080,
    // host:70000 gives 80.
    return ok && port > 0 && port <= 65535 ? quint16(port) : quint16(80);
}

QString restartProgramFile(const QString& restartProgram, const QString& programDir)
{
    if (restartProgram.isEmpty())
        return QString();
    const QFileInfo given(restartProgram);
    if (given.isFile())
        return given.absoluteFilePath();
    // Only a bare name is looked for beside the updater; a path that leads to no file gives an
    // empty result.
    if (restartProgram.contains(QLatin1Char('/')))
        return QString();
    const QFileInfo beside(QDir(programDir).filePath(restartProgram));
    return beside.isFile() ? beside.absoluteFilePath() : QString();
}

} // namespace velmora::updater
