/*
 * Builds a complete surrounding for the check window before each test and turns what the window
 * does into values a test can compare. SetUp opens the database, redirects the servers and
 * replaces the process-wide hooks before the seller watch and the window are made over them.
 * Boxes, notices and error reports collect in member lists, and remakeWindow swaps in a window
 * with other hooks at any point. TearDown undoes the process-wide changes so that they do not
 * reach the next test.
 */
#include "launcher/tests/ChecksFixture.h"

#include "common/data/Globals.h"
#include "common/db/Schema.h"
#include "common/db/tests/SqlHelpers.h"
#include "launcher/checklog/CheckLog.h"
#include "launcher/globals/LauncherGlobals.h"
#include "marketplace-access/clsEbay.h"
#include "marketplace-access/tests/QuellinTest.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QStringDecoder>

namespace velmora::launcher::test {

using namespace velmora::data;

QString Notice::line() const
{
    // Kind 99 with the text "a" and two empty texts gives "99|a||"; the separators stay even when
    // a field is empty.
    return QString::number(kind) + QLatin1Char('|') + text + QLatin1Char('|') + text2 +
           QLatin1Char('|') + text3;
}

QStringList RecordingPoster::lines() const
{
    QStringList out;
    for (const Notice& n : notices)
        out << n.line();
    return out;
}

void ChecksFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    QString error;
    // A failure here leaves SetUp at once and GoogleTest skips the test body, so no test runs
    // without a database.
    ASSERT_TRUE(db::openSharedDatabase(m_db, m_dir.filePath(QStringLiteral("velmora.db")),
                                       QStringLiteral("geheim-test"), &error))
        << error.toStdString();
    quellin::test::pointServersAt(m_fake.host(), m_fake.port());
    globals() = Globals();
    globals().sStandardUser = QStringLiteral("hansi");
    launcherGlobals() = LauncherGlobals();
    setCenterMessages(&m_poster);
    // The report is recorded first and m_answer is read last, so m_whileReported can inspect the
    // report and still change the answer.
    m_oldPrompt = errors::setPrompt([this](const errors::ErrorInfo& info) {
        m_reported.append(info);
        if (m_whileReported)
            m_whileReported();
        return m_answer;
    });
    m_oldEnd = errors::setEndAction([this] { ++m_ended; });
    m_sellers = std::make_unique<SellerWatch>(m_db);
    remakeWindow();
}

void ChecksFixture::remakeWindow(CheckWindow::Hooks hooks)
{
    // Only empty hooks are filled, so a test can replace one and keep the fixture's behaviour for
    // the others.
    if (!hooks.online)
        hooks.online = [this] { return m_online; };
    if (!hooks.timerOn)
        hooks.timerOn = [this] { ++m_timerOn; };
    // The new window is constructed before the assignment destroys the old one. The old
    // connections end with their window, which is why listen() must run again.
    m_window = std::make_unique<CheckWindow>(m_db, *m_sellers, hooks, &m_setter);
    listen();
}

void ChecksFixture::driveMarketplace()
{
    m_fake.setMode(velmora::test::FakeMarketplace::Mode::NeverAnswer);
    CheckWindow::Hooks hooks;
    // The window's parent object owns what is made here; m_made holds QPointers, whose entries
    // turn null once the object is destroyed.
    hooks.marketplace = [this](QObject* parent) {
        auto* e = new quellin::clsEbay(parent);
        m_made.append(e);
        return e;
    };
    remakeWindow(hooks);
}

quellin::clsEbay& ChecksFixture::current()
{
    EXPECT_FALSE(m_made.isEmpty());
    return *m_made.last();
}

void ChecksFixture::listen()
{
    CheckWindow* w = m_window.get();
    // The box is noted before m_whileBox runs, so the callback already finds it in m_boxes.
    QObject::connect(w, &CheckWindow::criticalBox, w, [this](const QString& t) {
        m_boxes << QStringLiteral("critical:") + t;
        if (m_whileBox)
            m_whileBox();
    });
    QObject::connect(w, &CheckWindow::informationBox, w,
                     [this](const QString& t) { m_boxes << QStringLiteral("info:") + t; });
    QObject::connect(w, &CheckWindow::clockRefused, w,
                     [this](const QString& t) { m_boxes << QStringLiteral("refused:") + t; });
}

void ChecksFixture::TearDown()
{
    // The window goes first, while the poster, the prompt and the globals it was built with are
    // still in place.
    m_window.reset();
    quellin::clsEbay::setIdleTimeoutMs(60000);
    errors::setPrompt(m_oldPrompt);
    errors::setEndAction(m_oldEnd);
    setCenterMessages(nullptr);
    globals() = Globals();
    launcherGlobals() = LauncherGlobals();
}

void ChecksFixture::run(const QString& sql, std::initializer_list<QVariant> values)
{
    ::velmora::test::runSql(m_db, sql, values);
}

QVariant ChecksFixture::scalar(const QString& sql, std::initializer_list<QVariant> values)
{
    return ::velmora::test::scalarSql(m_db, sql, values);
}

void ChecksFixture::addWatcherRow(const QString& item, const QString& end, const QString& price,
                                  long bids, const QString& bidder, const QString& quantity)
{
    // 'hansi' must equal the sStandardUser given in SetUp. Item "123" gets the name "Artikel 123",
    // and the seven flags at the end start at 0.
    run(QStringLiteral("insert into TabAuktionenWatcher (StandardUser, Artikelnummer, Bezeichnung, "
                       "Endet, Preis, Gebote, \"Höchstbieter\", Menge, bTikora, bRedlist, "
                       "bBeendet, FlagGeboten, bchecked, bneu, bebaycancel) "
                       "values ('hansi', ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0)"),
        {item, QString(QStringLiteral("Artikel ") + item), end, price, qlonglong(bids), bidder,
         quantity});
}

QByteArray ChecksFixture::page(const char* name,
                               std::initializer_list<std::pair<QByteArray, QByteArray>> changes)
{
    // A page that cannot be opened comes back empty and does not fail the test by itself.
    QFile f(QStringLiteral(VELMORA_PAGE_FIXTURES "/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = f.readAll();
    // The pairs are applied in order and to every occurrence, so a later pair also sees text put
    // in by an earlier one.
    for (const auto& [from, to] : changes)
        bytes.replace(from, to);
    return bytes;
}

QByteArray ChecksFixture::itemPath(const QString& item)
{
    return "/ws/eBayISAPI.dll?ViewItem&item=" + item.toLatin1();
}

QByteArray ChecksFixture::listingPath(const QString& member)
{
    return "/ws/eBayISAPI.dll?ViewListedItems&userid=" + member.toLatin1() +
           "&sort=8&rows=0&since=-1&rdir=0";
}

QStringList ChecksFixture::logLines() const
{
    QFile f(checkLogFile());
    QStringList out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QString text = QStringDecoder("windows-1252")(f.readAll());
    // The line end after the last entry leaves an empty piece, which is skipped. From "20.11.2005
    // 19:50:10 Uhr gestellt" the section from field 2 on is "Uhr gestellt".
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        if (line.isEmpty())
            continue;
        // "<date> <time> <text>"
        out << line.section(QLatin1Char(' '), 2);
    }
    return out;
}

bool ChecksFixture::waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more after the loop, so a condition met during the last round of events counts
    // even when the deadline has passed.
    return done();
}

bool ChecksFixture::runOver() const
{
    return !m_window->qlproof() && !m_window->qkproof() && !m_window->morbekuproof();
}

} // namespace velmora::launcher::test
