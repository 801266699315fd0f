#include "common/launcherlink/LauncherLink.h"

#include "platform/dde/DdeClient.h"

namespace velmora::link {

namespace {

const QString kService = QStringLiteral("QuorVelmora");
const QString kTopic = QStringLiteral("Talk");

} // namespace

LauncherLink::LauncherLink(const QString& item, QObject* parent)
    : QObject(parent), m_item(item), m_client(new dde::DdeClient(this))
{
    connect(m_client, &dde::DdeClient::linked, this, [this](const QString& name, const QString& value) {
        if (name.compare(m_item, Qt::CaseInsensitive) != 0)
            return;
        setLinked(true);
        emit itemChanged(value);
    });
    connect(m_client, &dde::DdeClient::itemChanged, this, [this](const QString& name, const QString& value) {
        if (name.compare(m_item, Qt::CaseInsensitive) == 0)
            emit itemChanged(value);
    });
    connect(m_client, &dde::DdeClient::linkFailed, this, [this] { setLinked(false); });
    connect(m_client, &dde::DdeClient::connectFailed, this, [this] { setLinked(false); });
    connect(m_client, &dde::DdeClient::disconnected, this, [this] { setLinked(false); });
}

LauncherLink::~LauncherLink() = default;

void LauncherLink::connectToLauncher(int timeoutMs)
{
    m_client->connectToServer(kService, kTopic, timeoutMs);
    m_client->link(m_item);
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
    if (m_linked == linked)
        return;
    m_linked = linked;
    emit linkedChanged(linked);
}

} // namespace velmora::link
