#pragma once

#include <QObject>
#include <QString>

namespace velmora::dde {
class DdeClient;
}

namespace velmora::rating {

// Rezumo's link to the launcher: an automatic link on its item txtQR, over
// which the launcher's requests arrive, and execute commands back.
class LauncherLink : public QObject
{
    Q_OBJECT
public:
    explicit LauncherLink(QObject* parent = nullptr);
    ~LauncherLink() override;

    // Links to the launcher; linkedChanged(true) once the link stands. Without
    // a launcher linkedChanged(false) follows within `timeoutMs`.
    void connectToLauncher(int timeoutMs = 10000);
    void disconnectFromLauncher();
    bool isLinked() const { return m_linked; }
    // Sends a command; false without a link.
    bool execute(const QString& command);
    // Sends a command and waits, at most `timeoutMs`, until the launcher has
    // taken it: for the last word before the program ends.
    bool executeAndWait(const QString& command, int timeoutMs = 2000);

signals:
    void linkedChanged(bool linked);
    // A value the launcher wrote into the item after the link stood.
    void itemChanged(const QString& value);

private:
    void setLinked(bool linked);

    dde::DdeClient* m_client;
    bool m_linked = false;
};

} // namespace velmora::rating
