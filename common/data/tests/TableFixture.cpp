/*
 * Prepares the state that the table tests share and fills the two auction tables for them. SetUp
 * opens the database, resets the globals and then hooks the poster and the error prompt to members
 * of the fixture; TearDown unhooks them again. The row helpers go through run, so that a test
 * states just the columns it cares about.
 */
#include "common/data/tests/TableFixture.h"

#include "common/data/Globals.h"
#include "common/data/WatcherTable.h"
#include "common/db/Schema.h"
#include "common/db/tests/SqlHelpers.h"

namespace velmora::data::test {

// The extern declaration in the header gives this constant external linkage, so that other test
// files can pass it on, as the copying test does to its second program.
const QString kPassword = QStringLiteral("geheim-test");

void TableFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_path = m_dir.filePath(QStringLiteral("velmora.db"));
    QString error;
    ASSERT_TRUE(db::openSharedDatabase(m_db, m_path, kPassword, &error)) << error.toStdString();
    globals() = Globals();
    globals().sStandardUser = QStringLiteral("hansi");
    useLauncherStandardUser();
    setCenterMessages(&m_poster);
    m_oldPrompt = errors::setPrompt([this](const errors::ErrorInfo& info) {
        m_reported.append(info);
        return m_answer;
    });
}

void TableFixture::TearDown()
{
    // The prompt captures this fixture, so it has to be replaced before the fixture is destroyed.
    errors::setPrompt(m_oldPrompt);
    setCenterMessages(nullptr);
    globals() = Globals();
}

void TableFixture::run(const QString& sql, std::initializer_list<QVariant> values)
{
    ::velmora::test::runSql(m_db, sql, values);
}

QVariant TableFixture::scalar(const QString& sql, std::initializer_list<QVariant> values)
{
    return ::velmora::test::scalarSql(m_db, sql, values);
}

void TableFixture::addWatcherRow(const QString& user, const QString& item, const QString& end,
                                 bool tikora, bool redlist)
{
    // A set flag is stored as -1 and a cleared one as 0. The title is made from the number: item 1
    // becomes "Artikel 1".
    run(QStringLiteral("insert into TabAuktionenWatcher (StandardUser, Artikelnummer, Bezeichnung, "
                       "Endet, bTikora, bRedlist, bBeendet, FlagGeboten, bchecked) "
                       "values (?, ?, ?, ?, ?, ?, 0, 0, 0)"),
        {user, item, QString(QStringLiteral("Artikel ") + item), end, tikora ? -1 : 0,
         redlist ? -1 : 0});
}

void TableFixture::addTikoraRow(const QString& user, const QString& item, const QString& end,
                                const QString& r1, const QString& r2, const QString& r3, bool f1,
                                bool f2, bool f3, bool popup, const QString& title)
{
    run(QStringLiteral("insert into TabTikora (StandardUser, Artikelnummer, Bezeichnung, Endet, "
                       "Erinnerung1, Erinnerung2, Erinnerung3, FlagE1, FlagE2, FlagE3, Popup, "
                       "Message) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, -1)"),
        {user, item, title, end, r1, r2, r3, f1 ? -1 : 0, f2 ? -1 : 0, f3 ? -1 : 0,
         popup ? -1 : 0});
}

} // namespace velmora::data::test
