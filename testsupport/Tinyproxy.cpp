/*
 * Runs a tinyproxy child process with a configuration written for it. The constructor picks a
 * port, writes the file and starts the process without waiting; callers use waitReady before the
 * first connection. The destructor ends the child before the temporary folder with its log is
 * removed.
 */
#include "testsupport/Tinyproxy.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

namespace velmora::test {

namespace {

// Port 0 lets the system choose a free port; the probe closes on return, leaving that port for the
// proxy to bind.
quint16 freeLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

Tinyproxy::Tinyproxy()
{
    m_port = freeLoopbackPort();
    QFile conf(m_dir.filePath(QStringLiteral("tinyproxy.conf")));
    if (!conf.open(QIODevice::WriteOnly))
        return;
    conf.write("Port " + QByteArray::number(m_port) +
               "\nListen 127.0.0.1\nTimeout 30\nMaxClients 8\nAllow 127.0.0.1\n"
               "LogLevel Info\nLogFile \"" +
               logPath().toLocal8Bit() + "\"\n");
    // Closing flushes the buffered text before the proxy reads it.
    conf.close();
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // With -d it stays in the foreground, so m_process remains the proxy itself.
    m_process.start(QStringLiteral("tinyproxy"),
                    {QStringLiteral("-d"), QStringLiteral("-c"), conf.fileName()});
}

Tinyproxy::~Tinyproxy()
{
    m_process.terminate();
    if (!m_process.waitForFinished(3000))
        m_process.kill();
    m_process.waitForFinished(1000);
}

bool Tinyproxy::waitReady()
{
    if (!m_process.waitForStarted(60000))
        return false;
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, m_port);
        if (probe.waitForConnected(100))
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return false;
}

QString Tinyproxy::logPath() const
{
    return m_dir.filePath(QStringLiteral("tinyproxy.log"));
}

QByteArray Tinyproxy::log() const
{
    QFile f(logPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace velmora::test
