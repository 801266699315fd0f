#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace velmora::test {

// A program folder for a started program of the suite: its own registry and
// runtime folder below it, offscreen.
class ProgramHome
{
public:
    ProgramHome() = default;
    ProgramHome(const ProgramHome&) = delete;
    ProgramHome& operator=(const ProgramHome&) = delete;

    QString path() const { return m_dir.path(); }
    QProcessEnvironment environment() const;
    // Writes bin/config.ini with exactly these bytes.
    ::testing::AssertionResult writeConfig(const QByteArray& content) const;

private:
    QTemporaryDir m_dir;
};

// Sets this process's runtime folder for a scope, so that a launcher stand-in
// here and the started programs meet; the old value comes back at the end.
class ScopedRuntimeDir
{
public:
    explicit ScopedRuntimeDir(const QString& dir);
    ~ScopedRuntimeDir();
    ScopedRuntimeDir(const ScopedRuntimeDir&) = delete;
    ScopedRuntimeDir& operator=(const ScopedRuntimeDir&) = delete;

private:
    QByteArray m_old;
    bool m_wasSet;
};

// Drives the event loop until done() holds or ms have passed.
bool waitFor(const std::function<bool()>& done, int ms = 30000);

// Starts the program; it must show its first window (a splash aside), the sign
// that its start went through, while it runs.
::testing::AssertionResult startsAndShows(QProcess& p, const QString& exe,
                                          const QProcessEnvironment& env,
                                          const QStringList& args = {});
// Waits until the started program answers a later start as the running
// instance of `name`: only then does it hold the name, whatever time has
// passed. This process's runtime folder must be the program's.
::testing::AssertionResult answersLaterStarts(QProcess& p, const QString& name, int ms = 30000);
// Starts the program; it must end by itself, normally and with code 0.
::testing::AssertionResult endsByItself(QProcess& p, const QString& exe,
                                        const QProcessEnvironment& env,
                                        const QStringList& args = {});
// Asks a started program to end and waits for its end.
::testing::AssertionResult terminates(QProcess& p);

} // namespace velmora::test
