/*
 * Links a tool to its launcher item just to send commands: the client's signals switch one flag,
 * and execute sends only while it is set. Values of the item are ignored.
 */
#include "common/links/LauncherLink.h"

#include "platform/dde/DdeClient.h"

namespace velmora::links {

LauncherLink::LauncherLink(const QString& item, QObject* parent)
    : QObject(parent), m_item(item), m_client(new dde::DdeClient(this))
{
    // The name is compared without regard to case; the value that comes with the link is dropped.
    connect(m_client, &dde::DdeClient::linked, this, [this](const QString& it, const QString&) {
        if (it.compare(m_item, Qt::CaseInsensitive) == 0)
            setLinked(true);
    });
    // Any failed link clears the flag, whichever item it names.
    connect(m_client, &dde::DdeClient::linkFailed, this, [this] { setLinked(false); });
    connect(m_client, &dde::DdeClient::connectFailed, this, [this] { setLinked(false); });
    connect(m_client, &dde::DdeClient::disconnected, this, [this] { setLinked(false); });
}

LauncherLink::~LauncherLink() = default;

void LauncherLink::connectToLauncher(int timeoutMs)
{
    m_client->connectToServer(QStringLiteral("QuorVelmora"), QStringLiteral("Talk"), timeoutMs);
    // Asked for at once, without waiting for the connection; the outcome arrives through the
    // handlers above.
    m_client->link(m_item);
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
    // Emits on real changes only, so several failure signals in a row are told once.
    if (m_linked == linked)
        return;
    m_linked = linked;
    emit linkedChanged(linked);
}

} // namespace velmora::links
