/*
 * Holds the shared database connection, the route for message boxes and the turning of exceptions
 * into error texts. connection() opens the file from the settings on first use, and each Query
 * takes its statement from there. Failures to open are thrown with a number; a catch block passes
 * them to reportFailure, which shows a box or, while a HeldFailures is active, leaves the text
 * with it until show().
 */
#include "mail-manager/core/PosteloDb.h"

#include "mail-manager/core/Settings.h"

#include "common/basic/Conversions.h"
#include "common/db/DbSettings.h"
#include "common/db/Schema.h"
#include "common/errors/ErrorReporter.h"
#include "common/errors/WriteLock.h"

#include "platform/appdir/AppDir.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace velmora::postelo {

namespace {

// Stands in while no prompter is set: messages vanish and every question is answered with no.
class SilentPrompter : public Prompter
{
public:
    void message(Icon, const QString&, const QString&) override {}
    bool askYesNo(Icon, const QString&, const QString&) override { return false; }
};

Prompter* g_prompter = nullptr;
HeldFailures* g_held = nullptr;

// Each box asks first whether this program holds the write lock, whichever
// prompter answers it.
class CheckedPrompter : public Prompter
{
public:
    void message(Icon icon, const QString& title, const QString& text) override
    {
        opens(text);
        target().message(icon, title, text);
    }
    bool askYesNo(Icon icon, const QString& title, const QString& text) override
    {
        opens(text);
        return target().askYesNo(icon, title, text);
    }

private:
    static void opens(const QString& text)
    {
        if (errors::writeLockHeld())
            errors::boxUnderWriteLock(QStringLiteral("message box \"") + text + QLatin1Char('"'));
    }
    static Prompter& target()
    {
        static SilentPrompter silent;
        return g_prompter ? *g_prompter : silent;
    }
};
int g_busyTimeoutMs = 10000;

struct Connection
{
    db::Database db;
};

Connection& conn()
{
    static Connection c;
    return c;
}

// Picks the error number from words in the reason: "locked" gives 3045, "not a database" 3031,
// anything unmatched 3049 with the reason appended.
[[noreturn]] void failOpen(const QString& path, const QString& why)
{
    if (why.contains(QLatin1String("locked")) || why.contains(QLatin1String("lock file")))
        throw errors::Error(3045, QStringLiteral("Die Datei '") + path +
                                      QStringLiteral("' konnte nicht verwendet werden; "
                                                     "Datei wird bereits verwendet."));
    if (why.contains(QLatin1String("not a database")) || why.contains(QLatin1String("encrypted")))
        throw errors::Error(3031, QStringLiteral("Kein gültiges Kennwort."));
    throw errors::Error(3049, QStringLiteral("Die Datenbank '") + path +
                                  QStringLiteral("' kann nicht geöffnet werden: ") + why);
}

} // namespace

void setPrompter(Prompter* prompter)
{
    g_prompter = prompter;
}

Prompter& prompter()
{
    static CheckedPrompter checked;
    return checked;
}

void setBusyTimeoutMs(int ms)
{
    g_busyTimeoutMs = ms;
}

db::Database& connection()
{
    Connection& c = conn();
    QString path = settings().sDataSource;
    // A relative path counts from the program's directory, not from the current working directory.
    if (!path.isEmpty() && QFileInfo(path).isRelative())
        path = QDir(appdir::programDir()).filePath(path);
    // A changed path in the settings fails this test, so the next call closes the old file and
    // opens the new one.
    if (c.db.isOpen() && c.db.path() == path)
        return c.db;
    closeConnection();
    if (path.isEmpty())
        throw errors::Error(3044, QStringLiteral("'' ist kein zulässiger Pfad."));
    // Tested before opening, so that a missing file gets 3024 and not a number picked from the
    // open error's text.
    if (!QFileInfo(path).isFile())
        throw errors::Error(3024, QStringLiteral("Datei '") + path +
                                      QStringLiteral("' nicht gefunden."));
    db::OpenOptions options;
    // Read only on opening; a later setBusyTimeoutMs does not touch a connection that is already
    // open.
    options.busyTimeoutMs = g_busyTimeoutMs;
    QString why;
    if (!c.db.open(path, db::databasePassword(), options, &why))
        failOpen(path, why);
    try {
        db::upgradeMailManagerColumns(c.db);
    } catch (const db::Error&) {
        // Another program may hold the write lock; the columns come with its upgrade.
    }
    return c.db;
}

void closeConnection()
{
    Connection& c = conn();
    c.db.close();
}

Query::Query(const QString& sql) : m_stmt(connection().cached(sql)) {}

void reportFailure(const QString& failureText)
{
    int number = 0;
    QString description;
    try {
        // Rethrows the exception being handled to sort it by type, so this must run inside a catch
        // block; without an active exception the program terminates. A missing file gives
        // failureText, a carriage return, then "3024: Datei '...' nicht gefunden."
        throw;
    } catch (const errors::Error& e) {
        number = e.number();
        description = e.description();
    } catch (const db::Error& e) {
        number = e.code();
        description = e.message();
    } catch (const basic::ConversionError& e) {
        number = e.number;
        description = e.description;
    } catch (const std::exception& e) {
        number = 5;
        description = QString::fromUtf8(e.what());
    }
    const QString text = failureText + QLatin1Char('\r') + QString::number(number) +
                         QStringLiteral(": ") + description;
    if (g_held) {
        // Only the first failure is kept; later ones are dropped.
        if (g_held->m_message.isNull())
            g_held->m_message = text;
        return;
    }
    prompter().message(Prompter::Icon::Exclamation, programName(), text);
}

// Holders nest: the newest one collects, and m_outer remembers the one before it.
HeldFailures::HeldFailures() : m_outer(std::exchange(g_held, this)) {}

HeldFailures::~HeldFailures()
{
    // After show() this holder is already unhooked, and g_held must stay as it is.
    if (g_held == this)
        g_held = m_outer;
}

void HeldFailures::show()
{
    // Holding ends here: a failure reported while the box below stands is
    // another one, and shows as its own.
    if (g_held == this)
        g_held = m_outer;
    // Taking the text out makes a second show() do nothing.
    const QString text = std::exchange(m_message, QString());
    if (text.isNull())
        return;
    // An inner holder passes its text outwards instead of showing it, unless the outer one already
    // has an earlier failure.
    if (m_outer) {
        if (m_outer->m_message.isNull())
            m_outer->m_message = text;
        return;
    }
    prompter().message(Prompter::Icon::Exclamation, programName(), text);
}

} // namespace velmora::postelo
