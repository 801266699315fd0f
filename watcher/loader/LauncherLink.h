#pragma once

#include <QObject>
#include <QString>

namespace velmora::dde {
class DdeClient;
}

// The watcher's link to the launcher: an automatic link on the launcher's
// text item, over which commands go as execute requests without an answer.
namespace velmora::watcher {

class LauncherLink : public QObject
{
    Q_OBJECT
public:
    explicit LauncherLink(QObject* parent = nullptr);
    ~LauncherLink() override;

    // Links to the launcher's service; linkedChanged tells when it stands.
    void connectToLauncher(int timeoutMs = 10000);
    void disconnectFromLauncher();
    // The automatic link stands.
    bool isLinked() const { return m_linked; }
    // Sends a command; false when there is no link to send it on.
    bool execute(const QString& command);

signals:
    void linkedChanged(bool linked);

private:
    void setLinked(bool linked);

    dde::DdeClient* m_client;
    bool m_linked = false;
};

} // namespace velmora::watcher
