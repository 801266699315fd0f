#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace velmora::test {

// A real tinyproxy on a loopback port of its own, for the life of one test.
class Tinyproxy
{
public:
    Tinyproxy();
    ~Tinyproxy();
    Tinyproxy(const Tinyproxy&) = delete;
    Tinyproxy& operator=(const Tinyproxy&) = delete;

    // Ready once it accepts connections.
    bool waitReady();

    quint16 port() const { return m_port; }
    QString logPath() const;
    QByteArray log() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
};

} // namespace velmora::test
