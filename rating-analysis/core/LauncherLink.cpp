/*
 * Keeps one DDE link to the launcher and sends commands over it. connectToLauncher() starts the
 * connection and the link; the client's signals then set m_linked through setLinked(), which
 * informs the listeners. Commands are refused until the link stands, and executeAndWait() holds
 * its caller in a nested event loop until the launcher answers or the time is up.
 */
#include "rating-analysis/core/LauncherLink.h"

#include "platform/dde/DdeClient.h"

#include <QEventLoop>
#include <QTimer>

namespace velmora::rating {

namespace {

const QString kItem = QStringLiteral("txtQR");

bool isItem(const QString& item)
{
    return item.compare(kItem, Qt::CaseInsensitive) == 0;
}

} // namespace

LauncherLink::LauncherLink(QObject* parent) : QObject(parent), m_client(new dde::DdeClient(this))
{
    // The item's value at link time is what an earlier run left there, not a
    // request: only later changes count.
    connect(m_client, &dde::DdeClient::linked, this, [this](const QString& item, const QString&) {
        if (isItem(item))
            setLinked(true);
    });
    connect(m_client, &dde::DdeClient::itemChanged, this,
            [this](const QString& item, const QString& value) {
                if (isItem(item))
                    emit itemChanged(value);
            });
    connect(m_client, &dde::DdeClient::linkFailed, this, [this] { setLinked(false); });
    connect(m_client, &dde::DdeClient::connectFailed, this, [this] { setLinked(false); });
    connect(m_client, &dde::DdeClient::disconnected, this, [this] { setLinked(false); });
}

LauncherLink::~LauncherLink() = default;

void LauncherLink::connectToLauncher(int timeoutMs)
{
    m_client->connectToServer(QStringLiteral("QuorVelmora"), QStringLiteral("Talk"), timeoutMs);
    m_client->link(kItem);
}

void LauncherLink::disconnectFromLauncher()
{
    m_client->disconnectFromServer();
    setLinked(false);
}

bool LauncherLink::execute(const QString& command)
{
    if (!m_linked)
        return false;
    m_client->execute(command);
    return true;
}

bool LauncherLink::executeAndWait(const QString& command, int timeoutMs)
{
    if (!m_linked)
        return false;
    QEventLoop loop;
    bool accepted = false;
    quint32 id = 0;
    // With the loop as context the connection ends with it, so the handler cannot outlive the
    // locals it captures by reference. Answers to other commands carry another id and do not end
    // the wait.
    const auto done = connect(m_client, &dde::DdeClient::executeFinished, &loop,
                              [&](quint32 finished, bool ok) {
                                  if (finished == id) {
                                      accepted = ok;
                                      loop.quit();
                                  }
                              });
    // After a timeout accepted is still false, as for a refused command.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    id = m_client->execute(command);
    // Clicks and keys stay queued, so they start nothing during the wait.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    disconnect(done);
    return accepted;
}

void LauncherLink::setLinked(bool linked)
{
    // False is announced even when nothing changed: m_linked starts as false, and a first attempt
    // that fails must still reach the listeners.
    if (m_linked == linked) {
        if (!linked)
            emit linkedChanged(false);
        return;
    }
    m_linked = linked;
    emit linkedChanged(linked);
}

} // namespace velmora::rating
