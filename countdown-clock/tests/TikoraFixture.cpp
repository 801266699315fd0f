/*
 * Gives each test its own config.ini, a fixed time and a desktop that records messages instead of
 * showing them. SetUp goes from the file to the handlers, the settings and last the database;
 * TearDown closes the window first and then puts the earlier handlers back. The add functions
 * write rows straight into the tables, so a test can prepare its data before load() opens the
 * window.
 */
#include "countdown-clock/tests/TikoraFixture.h"

#include "countdown-clock/core/TikoraSettings.h"

#include "common/db/modData.h"
#include "common/db/tests/SqlHelpers.h"

namespace velmora::tikora::test {

const QDateTime TikoraFixture::kNow(QDate(2005, 11, 20), QTime(19, 50, 10));

QByteArray TikoraFixture::config() const
{
    // Keys left out here take the defaults of fnGetPfadeFaktorFromINI, for example StandardE2 = 1
    // and FlagE1 = True.
    return "[Main]\nDatabase=auktion.mdb\ncheckInet=False\nSurfano=False\n[User]\nUsername=hansi\n";
}

void TikoraFixture::SetUp()
{
    m_suite.writeFile(QStringLiteral("bin/config.ini"), config());
    m_oldPrompt = errors::setPrompt([this](const errors::ErrorInfo& e) {
        m_reported.append(e);
        // Leaving ends a failed step without a question, and the recorded error lets a test check
        // that none occurred.
        return short(errors::Leave);
    });
    db::setSettingsReader([] { fnGetPfadeFaktorFromINI(); });
    ui::Desktop& d = ui::desktop();
    // Copied before the entries below are replaced, because TearDown and some tests need the
    // originals.
    m_oldDesktop = d;
    d.critical = [this](QWidget*, const QString& t) { m_critical.append(t); };
    d.askYesNo = [this](QWidget*, const QString& t) {
        m_asked.append(t);
        return m_answer;
    };
    d.exclamation = [this](QWidget*, const QString& t, const QString&) { m_exclaimed.append(t); };
    d.openExternal = [this](const QString& a) {
        m_opened.append(a);
        return true;
    };
    d.showOptions = d.showAbout = d.showArtikelInput = nullptr;
    fnGetPfadeFaktorFromINI();
    ASSERT_TRUE(db::InitDB());
}

void TikoraFixture::TearDown()
{
    // The window goes before the database closes, so nothing in it can still use the connection.
    m_win.reset();
    db::CloseDB();
    db::setSettingsReader(nullptr);
    ui::desktop() = m_oldDesktop;
    errors::setPrompt(m_oldPrompt);
}

void TikoraFixture::load()
{
    m_win = std::make_unique<ui::frmmain>();
    // A failed ASSERT returns only from load(); the calling test goes on.
    ASSERT_TRUE(m_win->Form_Load());
}

db::Database& TikoraFixture::shared()
{
    return *db::sharedConnection();
}

void TikoraFixture::run(const QString& sql, std::initializer_list<QVariant> values)
{
    velmora::test::runSql(shared(), sql, values);
}

QVariant TikoraFixture::scalar(const QString& sql, std::initializer_list<QVariant> values)
{
    return velmora::test::scalarSql(shared(), sql, values);
}

void TikoraFixture::addTikora(const QString& item, const QDateTime& end, const QString& user,
                              int lead1, const QString& title)
{
    const QString off = QStringLiteral("1970-11-19 21:15:00");
    // Flags are stored as -1 for on and 0 for off: Message and the first reminder are on, Popup
    // and the other two off. With lead1 = 0 the first reminder falls on the end itself.
    run(QStringLiteral("insert into TabTikora (StandardUser, Artikelnummer, Bezeichnung, Endet, "
                       "Erinnerung1, Erinnerung2, Erinnerung3, Popup, Message, FlagE1, FlagE2, "
                       "FlagE3) values (?, ?, ?, ?, ?, ?, ?, 0, -1, -1, 0, 0)"),
        {user, item, title, db::dateText(end), db::dateText(end.addSecs(-60 * lead1)), off, off});
}

void TikoraFixture::addWatcher(const QString& item, const QDateTime& end, bool tikora,
                               bool redlist, const QString& user)
{
    run(QStringLiteral("insert into TabAuktionenWatcher (StandardUser, Artikelnummer, "
                       "Bezeichnung, Endet, bTikora, bRedlist, bBeendet) values (?, ?, ?, ?, ?, ?, 0)"),
        {user, item, QString(QStringLiteral("Artikel ") + item), db::dateText(end),
         qint64(tikora ? -1 : 0), qint64(redlist ? -1 : 0)});
}

} // namespace velmora::tikora::test
