/*
 * Ties a tool to one text item of the launcher and reduces the client's signals to a linked flag,
 * item values and one failure signal. connectToLauncher asks for the link; the answers arrive
 * later in the constructor's handlers, which move the flag through setLinked. Both ways of sending
 * a command check that flag first, so nothing goes out before the link stands.
 */
#include "common/launcherlink/LauncherLink.h"

#include "common/launcherlink/LauncherItems.h"

#include "platform/dde/DdeClient.h"

#include <QEventLoop>
#include <QTimer>

namespace velmora::link {

namespace {

const QString kService = QStringLiteral("QuorVelmora");
const QString kTopic = QStringLiteral("Talk");

} // namespace

// When m_startText holds no value it differs from every text, so the link's value is then handed
// on whatever it reads.
LauncherLink::LauncherLink(const QString& item, QObject* parent)
    : QObject(parent), m_item(item), m_startText(startTextOf(item)),
      m_client(new dde::DdeClient(this))
{
    connect(m_client, &dde::DdeClient::linked, this, [this](const QString& name, const QString& value) {
        if (name.compare(m_item, Qt::CaseInsensitive) != 0)
            return;
        // Listeners get linkedChanged before the first value, so a handler of that value can
        // already send commands.
        setLinked(true);
        // Only at the link can the item still hold its start text: every later
        // value is the launcher's write.
        if (value != m_startText)
            emit itemChanged(value, true);
    });
    connect(m_client, &dde::DdeClient::itemChanged, this, [this](const QString& name, const QString& value) {
        if (name.compare(m_item, Qt::CaseInsensitive) == 0)
            emit itemChanged(value, false);
    });
    // A connection that fails fails the waiting link as well, so this alone
    // tells of both.
    connect(m_client, &dde::DdeClient::linkFailed, this, [this](const QString& name) {
        setLinked(false);
        if (name.compare(m_item, Qt::CaseInsensitive) == 0)
            emit linkFailed();
    });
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
    // Makes isLinked false by the time this returns; if the disconnected signal has already
    // cleared the flag, nothing is emitted twice.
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
    const auto done = connect(m_client, &dde::DdeClient::executeFinished, &loop,
                              [&](quint32 finished, bool ok) {
                                  // Answers to earlier execute calls arrive here too; only the id
                                  // of this command may end the wait.
                                  if (finished == id) {
                                      accepted = ok;
                                      loop.quit();
                                  }
                              });
    // On a timeout the loop ends with accepted still false.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    id = m_client->execute(command);
    // Clicks and keys stay out while the loop runs, so the user cannot start something else in the
    // middle of the wait.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The handler refers to local variables and must not outlive them.
    disconnect(done);
    return accepted;
}

void LauncherLink::setLinked(bool linked)
{
    // Swallows repeats: a connection that fails before any link stood emits no linkedChanged.
    if (m_linked == linked)
        return;
    m_linked = linked;
    emit linkedChanged(linked);
}

} // namespace velmora::link
