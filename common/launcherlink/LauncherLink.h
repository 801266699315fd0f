#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace velmora::dde {
class DdeClient;
}

// A tool's link to the launcher: an automatic link on the tool's own text item
// of the launcher's service, over which commands go as execute requests
// without an answer and the launcher's writes to the item come back.
namespace velmora::link {

class LauncherLink : public QObject
{
    Q_OBJECT
public:
    // `item` is the launcher's text item this tool links to ("txtQR", "TextServer" …).
    explicit LauncherLink(const QString& item, QObject* parent = nullptr);
    ~LauncherLink() override;

    // Links to the launcher's service; linkedChanged tells when it stands,
    // linkFailed when it cannot. A launcher that is not running fails without
    // blocking.
    void connectToLauncher(int timeoutMs = 10000);
    void disconnectFromLauncher();
    // The automatic link stands.
    bool isLinked() const { return m_linked; }
    // Sends a command; false when there is no link to send it on.
    bool execute(const QString& command);
    // Sends a command and waits, at most `timeoutMs`, until the launcher has
    // taken it: for the last word of a tool that is about to end.
    bool executeAndWait(const QString& command, int timeoutMs = 2000);
    QString item() const { return m_item; }

signals:
    void linkedChanged(bool linked);
    // The link asked for by connectToLauncher will not stand: no launcher
    // answered in time, none runs, or it has no such item.
    void linkFailed();
    // The launcher wrote `value` into the item; `atLink` for the value present
    // when the link stood, which is left out while it is still the item's start
    // text (nobody has written the item yet, so it holds no data).
    void itemChanged(const QString& value, bool atLink);

private:
    void setLinked(bool linked);

    QString m_item;
    std::optional<QString> m_startText;
    dde::DdeClient* m_client;
    bool m_linked = false;
};

} // namespace velmora::link
