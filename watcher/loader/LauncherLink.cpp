/*
 * Keeps one flag, m_linked, in step with a DDE conversation held by DdeClient. The client's
 * signals and disconnectFromLauncher() feed setLinked(), which alone changes the flag and tells
 * listeners. execute() relies on that flag.
 */
#include "watcher/loader/LauncherLink.h"

#include "platform/dde/DdeClient.h"

namespace velmora::watcher {

namespace {

const QString kService = QStringLiteral("QuorVelmora");
const QString kTopic = QStringLiteral("Talk");
const QString kItem = QStringLiteral("TextServer");

} // namespace

LauncherLink::LauncherLink(QObject* parent) : QObject(parent), m_client(new dde::DdeClient(this))
{
    connect(m_client, &dde::DdeClient::linked, this, [this](const QString& item, const QString&) {
        // DDE item names ignore case; a link on some other item must not count as this one.
        if (item.compare(kItem, Qt::CaseInsensitive) == 0)
            setLinked(true);
    });
    connect(m_client, &dde::DdeClient::linkFailed, this, [this] { setLinked(false); });
    connect(m_client, &dde::DdeClient::connectFailed, this, [this] { setLinked(false); });
    connect(m_client, &dde::DdeClient::disconnected, this, [this] { setLinked(false); });
}

LauncherLink::~LauncherLink() = default;

void LauncherLink::connectToLauncher(int timeoutMs)
{
    m_client->connectToServer(kService, kTopic, timeoutMs);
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

void LauncherLink::setLinked(bool linked)
{
    // Several signals can report the same loss, so listeners are told only of a real change.
    if (m_linked == linked)
        return;
    m_linked = linked;
    emit linkedChanged(linked);
}

} // namespace velmora::watcher
