/*
 * Gives a test its own database and config.ini in a temporary program folder and resets the
 * process-wide state afterwards. The constructor puts the files, the prompter and the time-out in
 * place before subInitApp runs. Tests check results through row and count, which open a separate
 * connection and so see what the code under test has committed.
 */
#include "mail-manager/tests/PosteloFixture.h"

#include "mail-manager/core/Felder.h"
#include "mail-manager/core/Settings.h"

#include "common/db/DbSettings.h"
#include "common/db/Schema.h"

#include <QFile>

namespace velmora::postelo::test {

QByteArray sourceFile(const QString& path)
{
    QFile f(QStringLiteral(POSTELO_SOURCE_DIR "/") + path);
    // A missing file looks the same as an empty one, so callers that need the content have to
    // check it.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString fixture(const char* name)
{
    return QString::fromUtf8(sourceFile(QStringLiteral("tests/fixtures/") + QLatin1String(name)));
}

PosteloFixture::PosteloFixture()
    : clock(QDateTime(QDate(2026, 12, 12), QTime(17, 45, 3)))
{
    db::Database d;
    QString error;
    if (!db::openSharedDatabase(d, dbPath(), db::databasePassword(), &error))
        ADD_FAILURE() << error.toStdString();
    d.close();
    writeConfig(QStringLiteral("[Main]\r\nDatabase=") + dbPath() +
                QStringLiteral("\r\n[User]\r\nUsername=verkaeufer1\r\n"));
    setPrompter(&prompts);
    // Long, so that no write meets it on a slow machine; a case about the
    // time-out sets a short one.
    setBusyTimeoutMs(30000);
    subInitApp();
}

PosteloFixture::~PosteloFixture()
{
    closeConnection();
    // The prompter is a member of this fixture, so the global pointer must not outlive it.
    setPrompter(nullptr);
    setBusyTimeoutMs(10000);
    settings() = Settings();
}

void PosteloFixture::useShippedDefinitions()
{
    const QByteArray shipped = sourceFile(QStringLiteral("bin/Postelo.ini"));
    EXPECT_FALSE(shipped.isEmpty());
    suite.writeFile(QStringLiteral("bin/Postelo.ini"), shipped);
    // The definitions read by the constructor are dropped first, so that subInitApp starts from
    // the copied file.
    felder() = FieldDefinitions();
    subInitApp();
}

QString PosteloFixture::dbPath() const
{
    return suite.programDir() + QStringLiteral("/Velmora.mdb");
}

void PosteloFixture::writeConfig(const QString& body)
{
    suite.writeFile(QStringLiteral("bin/config.ini"), body.toUtf8());
}

namespace {

db::Statement prepared(db::Database& d, const QString& sql, const QStringList& values)
{
    db::Statement s = d.prepare(sql);
    // SQL parameters count from 1: values[0] is bound to ?1.
    for (int i = 0; i < values.size(); ++i)
        s.bind(i + 1, values[i]);
    return s;
}

} // namespace

QStringList PosteloFixture::row(const QString& sql, const QStringList& values)
{
    db::Database d;
    if (!d.open(dbPath(), db::databasePassword()))
        return {};
    db::Statement s = prepared(d, sql, values);
    QStringList out;
    // NULL is shown as "<null>" to tell it from an empty text; no row at all gives an empty list.
    if (s.step())
        for (int c = 0; c < s.columnCount(); ++c)
            out << (s.isNull(c) ? QStringLiteral("<null>") : s.text(c));
    s.reset();
    return out;
}

qint64 PosteloFixture::count(const QString& sql, const QStringList& values)
{
    const QStringList r = row(sql, values);
    // -1 means no row or no database, which a test can tell from a real count of 0.
    return r.isEmpty() ? -1 : r.first().toLongLong();
}

} // namespace velmora::postelo::test
