/*
 * Puts the real watch window on top of the loading fixture and, in the linked variant, a DDE
 * server that plays the launcher. A test opens the window, works its controls and lets waitFor
 * turn the event loop until the expected state is reached. At the end the window goes first, while
 * the server and the database are still there.
 */
#include "watcher/tests/WindowFixture.h"

#include "watcher/window/AuctionGrid.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>

namespace velmora::watcher::fakes {

void WindowFixture::SetUp()
{
    m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    // Set before the rest of the setup, so whatever is started later already finds the test's own
    // folder.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    LoaderFixture::SetUp();
}

void WindowFixture::TearDown()
{
    closeWindow();
    LoaderFixture::TearDown();
    qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
}

window::frmmain& WindowFixture::open(bool load)
{
    // The window cancels runs itself from now on.
    m_runList.onCancel = nullptr;
    m_window = std::make_unique<window::frmmain>();
    // Both hooks are in place before Form_Load runs. The ping reads m_online at each call, so a
    // test can go offline later.
    m_window->ping = [this] { return m_online; };
    m_window->showModal = [this](QDialog& d) { m_dialogs.append(d.windowTitle()); };
    if (load)
        m_window->Form_Load();
    return *m_window;
}

void WindowFixture::closeWindow()
{
    if (!m_window)
        return;
    m_window->close();
    m_window.reset();
}

void WindowFixture::addMany(int n, const QString& seller, int firstItem)
{
    shared().exec(QStringLiteral("BEGIN"));
    for (int i = 0; i < n; ++i) {
        Row r;
        r.item = QString::number(firstItem + i);
        r.seller = seller;
        // The first auction ends at 20:50:10 on the fixture's day, the third, item 1002 by
        // default, at 22:50:10.
        r.end = kNow.addSecs(3600 * (i + 1));
        addRow(r);
    }
    shared().exec(QStringLiteral("COMMIT"));
}

bool WindowFixture::waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more, so a condition met by the last events before the deadline still counts.
    return done();
}

QString WindowFixture::caption() const
{
    return m_window->infoCaption();
}

bool WindowFixture::enabled(const char* button) const
{
    return m_window->button(QLatin1String(button))->isEnabled();
}

long WindowFixture::rows() const
{
    return m_window->lZeilen();
}

QString WindowFixture::rowTitle(long n) const
{
    return m_window->grid()->row(n).title;
}

void LinkedWindowFixture::SetUp()
{
    WindowFixture::SetUp();
    m_launcher =
        std::make_unique<dde::DdeServer>(QStringLiteral("QuorVelmora"), QStringLiteral("Talk"));
    m_launcher->addItem(QStringLiteral("TextServer"), QStringLiteral("Text1"));
    ASSERT_TRUE(m_launcher->listen()) << qPrintable(m_launcher->errorString());
    QObject::connect(m_launcher.get(), &dde::DdeServer::executeRequested,
                     [this](quint64, const QString& command) { m_heard.append(command); });
}

void LinkedWindowFixture::TearDown()
{
    // Closed here already, so the window is gone before its launcher; the second call from the
    // base class finds nothing to do.
    closeWindow();
    m_launcher.reset();
    WindowFixture::TearDown();
}

bool LinkedWindowFixture::heard(const QString& command)
{
    return waitFor([&] { return m_heard.contains(command); });
}

} // namespace velmora::watcher::fakes
