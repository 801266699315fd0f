#pragma once

#include <QObject>
#include <QString>

namespace velmora::dde {
class DdeClient;
}

namespace velmora::links {

// A tool's link to the launcher: an automatic link on the tool's item of the
// launcher's service, over which commands go as execute requests.
class LauncherLink : public QObject
{
    Q_OBJECT
public:
    explicit LauncherLink(const QString& item, QObject* parent = nullptr);
    ~LauncherLink() override;

    // Asks for the link; linkedChanged tells when it stands. Nothing is sent.
    void connectToLauncher(int timeoutMs = 10000);
    bool isLinked() const { return m_linked; }
    // Sends a command; false when there is no link to send it on.
    bool execute(const QString& command);

signals:
    void linkedChanged(bool linked);

private:
    void setLinked(bool linked);

    QString m_item;
    dde::DdeClient* m_client;
    bool m_linked = false;
};

} // namespace velmora::links
