#include "launcher/reminders/ReminderTimers.h"

#include "common/errors/ErrorReporter.h"
#include "launcher/globals/LauncherGlobals.h"
#include "launcher/reminders/frmUhr.h"

#include <QTimer>

namespace velmora::launcher {

using namespace data;

ReminderTimers::ReminderTimers(db::Database* db, Hooks hooks, QObject* parent)
    : QObject(parent), m_db(db), m_hooks(std::move(hooks)), m_uhr2(new QTimer(this)),
      m_tikora(new QTimer(this))
{
    m_uhr2->setObjectName(QStringLiteral("tmrUhr2"));
    m_uhr2->setInterval(32768);
    m_tikora->setObjectName(QStringLiteral("tmrTikora"));
    m_tikora->setInterval(1000);
    connect(m_uhr2, &QTimer::timeout, this, errors::guarded([this] { tmrUhr2_Timer(); }));
    connect(m_tikora, &QTimer::timeout, this, errors::guarded([this] { tmrTikora_Timer(); }));
    m_uhr2->start();
}

ReminderTimers::~ReminderTimers()
{
    for (const QPointer<frmUhr>& w : std::as_const(m_windows))
        delete w.data();
}

void ReminderTimers::tmrUhr2_Timer()
{
    VELMORA_PROC("frmmain", "Private Sub tmrUhr2_Timer()");
    m_uhr2->stop();
    const bool installed = m_hooks.tikoraInstalled
                               ? m_hooks.tikoraInstalled()
                               : launcherGlobals().sToolTikora != QLatin1String("no");
    if (!installed)
        return;
    ReminderTable table = m_db ? ReminderTable(*m_db) : ReminderTable();
    // Retry runs the tick again (reminders already fired are switched off);
    // any other answer ends this tick only: the next one fires what is due then.
    VELMORA_LINE;
    errors::guard([&] { fireDueReminders(table, this); });
    m_uhr2->start();
}

void ReminderTimers::tmrTikora_Timer()
{
    VELMORA_PROC("frmmain", "Private Sub tmrTikora_Timer()");
    m_tikora->stop();
    ReminderTable table = m_db ? ReminderTable(*m_db) : ReminderTable();
    table.checkTikoraData();
}

bool ReminderTimers::checkwindows(const QString& Artikelnummer)
{
    VELMORA_PROC("frmmain", "Public Function checkwindows(Artikelnummer As String) As Boolean");
    if (m_colUhr.contains(Artikelnummer))
        return true;
    m_colUhr.append(Artikelnummer);
    return false;
}

bool ReminderTimers::ShowWindow(const QString& Bezeichnung)
{
    VELMORA_PROC("frmmain", "Public Function ShowWindow(Bezeichnung As String) As Boolean");
    const QString caption = QStringLiteral("Erinnerung - ") + Bezeichnung;
    for (frmUhr* w : windows()) {
        if (w->windowTitle() == caption) {
            w->show();
            w->raise(); // to the front, but the keyboard stays where the user works
            break;
        }
    }
    return false;
}

QList<frmUhr*> ReminderTimers::windows() const
{
    QList<frmUhr*> out;
    for (const QPointer<frmUhr>& w : m_windows)
        if (w)
            out.append(w.data());
    return out;
}

void ReminderTimers::showReminder(const QString& sArtikelnummer, const QString& sBezeichnung,
                                  const QDateTime& dEndet)
{
    if (checkwindows(sArtikelnummer)) {
        ShowWindow(sBezeichnung);
        return;
    }
    auto* w = new frmUhr();
    connect(w, &frmUhr::openLink, this, &ReminderTimers::openLink);
    connect(w, &frmUhr::menuItemClick, this, &ReminderTimers::menuItemClick);
    connect(w, &frmUhr::closed, this, &ReminderTimers::windowClosed);
    w->setWindowTitle(QStringLiteral("Erinnerung - ") + sBezeichnung);
    w->setBezeichnung(sBezeichnung);
    w->sArtikelnummer = sArtikelnummer;
    w->dEndet = dEndet;
    // Closed windows go; the list keeps only the open ones.
    m_windows.removeAll(QPointer<frmUhr>());
    m_windows.append(w);
    w->show();
}

void ReminderTimers::windowClosed(const QString& Artikelnummer)
{
    // However the window was closed, a later reminder of the auction opens a
    // new one rather than looking for a window that is gone.
    m_colUhr.removeAll(Artikelnummer);
}

} // namespace velmora::launcher
