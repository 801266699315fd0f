#pragma once

#include <QString>
#include <QStringList>

namespace velmora::updater {

// The command line taken apart into the silent prefix and the argument.
struct CommandLine
{
    bool silent = false;
    QString argument;
};
// The program's arguments after its own name, joined by blanks as one line.
CommandLine splitCommandLine(const QStringList& arguments);

// The five fields of the argument.
struct UpdateArgument
{
    QString version;        // installed version, "0.0.0" for the inventory
    QString keyWord;        // index file name without ".dat"
    QString baseAddress;    // put in front of the index file name
    QString host;           // update host, optionally with ":port"
    QString restartProgram; // started again with "-update" at the end

    QString indexUrl() const { return baseAddress + keyWord + QStringLiteral(".dat"); }
    QString hostName() const;
    quint16 hostPort() const;
};

// False when the argument is empty or holds no "." (the program then ends
// without a word).
bool isUsableArgument(const QString& argument);
// Splits at "-!-"; throws UpdaterError 9 for fewer than five fields.
UpdateArgument parseArgument(const QString& argument);

// The program named by field 5 as a file: a path as given; a bare name from
// the current folder, else from the updater's program folder (where the suite
// installs its programs). Empty when neither exists.
QString restartProgramFile(const QString& restartProgram, const QString& programDir);

} // namespace velmora::updater
