/*
 * Lets tests run the loading driver against a fake marketplace and a test database. A test
 * typically serves pages, stores records, shows the list, starts a run and then waits for its end
 * while the event loop turns. The fixture plays the list window's part: it sets the watcher's
 * state before a run and supplies the cancel action. The state, list model and collection are
 * shared, so showList() empties the latter two before it reads.
 */
#include "watcher/tests/LoaderFixture.h"

#include "watcher/core/RowState.h"
#include "watcher/core/WatcherDb.h"
#include "watcher/core/WatcherSave.h"

#include "marketplace-access/clsEbay.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

namespace velmora::watcher::fakes {

QByteArray fixturePage(const char* name)
{
    QFile f(QStringLiteral(LOTRAVA_PAGE_FIXTURES "/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QByteArray itemPage(const QList<std::pair<QString, QString>>& changes)
{
    QString page = QString::fromLatin1(fixturePage("item_bids.html"));
    // The changes apply in order, each to the result of the one before and to every occurrence, so
    // a later pair can hit text that an earlier one put in.
    for (const auto& [from, to] : changes)
        page.replace(from, to);
    return page.toLatin1();
}

void LoaderFixture::SetUp()
{
    WatcherDbFixture::SetUp();
    m_market.serveAllRoles();
    m_runList.onCancel = [this] {
        // The list window's cancel button.
        WatcherState& state = watcherState();
        // The abort flag is set and the request dropped before the driver unloads; only then do
        // the controls come back, undoing what startRefresh() and startNewItems() switched off.
        viewState().bAbbruch = true;
        m_driver.Setabort();
        m_driver.unload();
        state.setRefreshButtonVisible(true);
        state.enableControls(true);
        state.setCaption(QStringLiteral("Überprüfung wurde abgebrochen"));
        listModel().setProgressVisible(false);
        state.setMainTimerEnabled(true);
        setallBack();
    };
}

void LoaderFixture::TearDown()
{
    // The access object goes first, so no late event reaches the driver while the base class tears
    // down.
    m_driver.unload();
    WatcherDbFixture::TearDown();
}

void LoaderFixture::serve(const QString& item, const QByteArray& page)
{
    m_market.setReply("/ws/eBayISAPI.dll?ViewItem&item=" + item.toLatin1(), page);
}

void LoaderFixture::store(const QString& item, const std::function<void(cAuktion&)>& change)
{
    cAuktion a;
    a.setsArtikelnummer(item);
    a.setsBezeichnung(QStringLiteral("Alte Taschenuhr aus Silber"));
    a.setsPreis(QStringLiteral("12,50"));
    a.setlGebote(3);
    a.setsHöchstbieter(QStringLiteral("hans_bieter"));
    a.setlBewertungK(42);
    a.setsverkauf(QStringLiteral("vera_verkauf"));
    a.setdEndet(kNow.addDays(3));
    a.setdLetzteAktu(kNow.addDays(-1));
    // The change runs after the defaults and before saving, so a test names only the fields that
    // matter to it. It must leave the item number alone, because the update below finds the row by
    // `item`.
    if (change)
        change(a);
    save_Auktion(a, false);
    // A stored row starts new; these start as the user last saw them.
    run(shared(),
        QStringLiteral("UPDATE TabAuktionenWatcher SET bneu = ?1, bBeendet = ?2, Endet = ?3 "
                       "WHERE Artikelnummer = ?4"),
        {qint64(a.bNeu() ? -1 : 0), qint64(a.bBeendet() ? -1 : 0), a.dEndet(), item});
}

std::vector<AuktionPtr> LoaderFixture::showList()
{
    colAuktionen().clear();
    listModel().clearRecords();
    const std::vector<AuktionPtr> rows = read_Auktionen(All);
    ListRecorder::tickShown();
    return rows;
}

void LoaderFixture::startRefresh(const std::vector<AuktionPtr>& records)
{
    WatcherState& state = watcherState();
    state.enableControls(false);
    state.setRefreshButtonVisible(false);
    state.sendToLauncher(QStringLiteral("QL-PA"));
    m_driver.ReadAktAuktion(records);
}

void LoaderFixture::startNewItems(const std::vector<qint64>& numbers)
{
    WatcherState& state = watcherState();
    state.enableControls(false);
    state.setRefreshButtonVisible(false);
    state.sendToLauncher(QStringLiteral("QL-PA"));
    m_driver.ReadnewAuktion(numbers);
}

// A test that starts two runs on one recording passes 2 when it waits for the second. The count is
// taken once more after the loop, so an end arriving in the last pass still counts and false means
// the time ran out.
bool LoaderFixture::waitForEnd(int times, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (m_runList.count(QStringLiteral("enableall(True)")) < times && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return m_runList.count(QStringLiteral("enableall(True)")) >= times;
}

bool LoaderFixture::waitForAccessObjectsGone(int timeoutMs)
{
    // The driver's current access object may stay; only replaced or dropped ones, which remain its
    // children until deleted, are waited for.
    const auto gone = [this] {
        for (quellin::clsEbay* e : m_driver.findChildren<quellin::clsEbay*>()) {
            if (e != m_driver.clsQuellinBewertungen())
                return false;
        }
        return true;
    };
    QDeadlineTimer deadline(timeoutMs);
    while (!gone() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents() alone may leave deleteLater() requests pending when no event loop is
        // running, so they are delivered explicitly, here for all objects.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return gone();
}

} // namespace velmora::watcher::fakes
