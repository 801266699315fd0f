// Postelo on a desk of a test's own: its real main window and mail window over
// a temporary suite with one sale, sending to the SMTP server on the loopback
// port $POSTELO_PEER_SMTP_PORT.
#include "mail-manager/core/Einlesen.h"
#include "mail-manager/core/PasswordStore.h"
#include "mail-manager/core/PosteloDb.h"
#include "mail-manager/core/Settings.h"
#include "mail-manager/ui/Postelo.h"
#include "mail-manager/ui/SalesListView.h"
#include "mail-manager/ui/frmMail.h"
#include "mail-manager/ui/frmMain.h"

#include "common/db/DbSettings.h"
#include "common/db/Schema.h"
#include "common/program/Program.h"
#include "testsupport/PeerMain.h"
#include "testsupport/TempSuite.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <vector>

using namespace velmora;
using velmora::test::windowId;

namespace {

// Reads a whole file below POSTELO_SOURCE_DIR. One that cannot be opened comes back as an empty
// array, just as an empty file does, and no message is given.
QByteArray sourceFile(const QString& path)
{
    QFile f(QStringLiteral(POSTELO_SOURCE_DIR "/") + path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The boxes in the order they showed.
class BoxWatch : public QObject
{
public:
    // A QPointer turns null when its box is deleted, so entries of boxes long gone may stay here.
    // Test each one before use.
    std::vector<QPointer<QMessageBox>> boxes;

    // Searches from the back, so of two open boxes the later one is returned, and the first again
    // once the later is closed. Null when none is visible.
    QMessageBox* top()
    {
        for (auto b = boxes.rbegin(); b != boxes.rend(); ++b) {
            if (*b && (*b)->isVisible())
                return *b;
        }
        return nullptr;
    }
    int shown() const
    {
        int n = 0;
        for (const auto& b : boxes)
            n += b && b->isVisible();
        return n;
    }
    // Installed on the application, this sees the events of its widgets before they do. It must
    // return false, or the boxes would never get their own Show event.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched))
                boxes.emplace_back(box);
        }
        return false;
    }
};

// The first visible top-level window of type T. Hidden ones are passed over, so the result is null
// before the window opens and again after it closes.
template <class T> T* shownWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            return t;
    }
    return nullptr;
}

// Where the middle of `widget` lies in its window.
QString middleOf(const QWidget* widget)
{
    // A single word instead of two numbers: the test that splits the reply at the blank then
    // notices that the control is missing.
    if (!widget)
        return QStringLiteral("none");
    // The centre is taken in the widget's own coordinates and mapped to its window. A widget of
    // 100 x 30 at (20, 10) has its centre at (49, 14), which gives "69 24".
    const QPoint at = widget->mapTo(widget->window(), widget->rect().center());
    return QStringLiteral("%1 %2").arg(at.x()).arg(at.y());
}

} // namespace

int main(int argc, char** argv)
{
    program::Program program(
        argc, argv, {.name = QStringLiteral("Postelo"), .icon = &postelo::ui::programIcon});
    test::TempSuite suite;
    // Set before subInitApp loads the settings, so that it already holds for that load.
    postelo::setSecretServiceEnabled(false);
    suite.writeFile(QStringLiteral("bin/Postelo.ini"),
                    sourceFile(QStringLiteral("bin/Postelo.ini")));
    suite.writeFile(QStringLiteral("bin/Vorlagen.ini"),
                    sourceFile(QStringLiteral("bin/Vorlagen.ini")));
    // The templates lie in bin/templates in the source tree but go straight into bin of the suite,
    // beside the ini files.
    for (const QString& name : QDir(QStringLiteral(POSTELO_SOURCE_DIR "/bin/templates"))
                                   .entryList({QStringLiteral("*.dat")}))
        suite.writeFile(QStringLiteral("bin/") + name,
                        sourceFile(QStringLiteral("bin/templates/") + name));
    // The block ends the life of `d` before subInitApp, so the program starts without this second
    // connection open.
    const QString database = suite.programDir() + QStringLiteral("/Velmora.mdb");
    {
        db::Database d;
        QString error;
        if (!db::openSharedDatabase(d, database, db::databasePassword(), &error)) {
            qCritical("no database: %s", qUtf8Printable(error));
            return 1;
        }
    }
    // Written before subInitApp, which takes the settings from it. The port comes from the
    // environment: with 2525 there the line reads SMTPPort=2525.
    suite.writeFile(QStringLiteral("bin/config.ini"),
                    (QStringLiteral("[Main]\r\nDatabase=") + database +
                     QStringLiteral("\r\n[User]\r\nUsername=verkaeufer1\r\n"
                                    "[Konto]\r\nStandardversandmail=False\r\n"
                                    "SMTPServer=127.0.0.1\r\nSMTPPort=") +
                     qEnvironmentVariable("POSTELO_PEER_SMTP_PORT") +
                     QStringLiteral("\r\nAbsender=verkaeufer@example.org\r\nKopie=0\r\n"))
                        .toUtf8());
    postelo::subInitApp();
    {
        // The sale the user writes to, read from a notification mail.
        postelo::Einlesen reader;
        // The || keeps cmdUebernehmen from running when no sale was recognised. Either failure
        // ends the process with 1 before a window opens.
        if (reader.cmdEinlesen(QString::fromUtf8(sourceFile(QStringLiteral(
                "tests/fixtures/sofortkauf.txt")))) == postelo::Einlesen::Kind::None ||
            !reader.cmdUebernehmen()) {
            qCritical("the sale was not stored");
            return 1;
        }
    }
    // In place before Main, so that boxes shown during the start are recorded too.
    BoxWatch watch;
    qApp->installEventFilter(&watch);
    postelo::ui::Main();
    // Both windows are looked up afresh for each command. A stored pointer could outlive a window
    // that was closed in between.
    const auto mainWindow = [] { return shownWindow<postelo::ui::frmMain>(); };
    const auto mailWindow = [] { return shownWindow<postelo::ui::frmMail>(); };

    // The handlers hold `watch` and the two lookups by reference, so these must live until runPeer
    // has returned.
    const std::map<QString, test::PeerCommand> commands{
        {QStringLiteral("main"), [&](const QStringList&) { return windowId(mainWindow()); }},
        {QStringLiteral("mail"), [&](const QStringList&) { return windowId(mailWindow()); }},
        // Where the user clicks: "Email Senden", "Mail versenden", the box's
        // button, the main window's list.
        {QStringLiteral("at"),
         [&](const QStringList& args) {
             // A missing argument gives an empty string, which matches no name and ends in "none"
             // below.
             const QString what = args.value(0);
             if (what == QLatin1String("senden"))
                 return middleOf(mainWindow() ? mainWindow()->cmdSenden() : nullptr);
             if (what == QLatin1String("versenden"))
                 return middleOf(mailWindow() ? mailWindow()->sendButton() : nullptr);
             if (what == QLatin1String("list")) {
                 // Its row through the middle: left end, right end, height.
                 const QWidget* list = mainWindow() ? mainWindow()->list() : nullptr;
                 if (!list)
                     return QStringLiteral("none");
                 // A list 600 wide and 400 high at (10, 50) gives "10 610 250". The right end is
                 // one past the last pixel, so a scan must stop before it.
                 const QPoint left = list->mapTo(list->window(), QPoint(0, list->height() / 2));
                 return QStringLiteral("%1 %2 %3")
                     .arg(left.x())
                     .arg(left.x() + list->width())
                     .arg(left.y());
             }
             if (what == QLatin1String("ok")) {
                 QMessageBox* box = watch.top();
                 // A box without buttons is answered with "none", like no box at all.
                 return middleOf(box && !box->buttons().isEmpty() ? box->buttons().first()
                                                                  : nullptr);
             }
             return QStringLiteral("none");
         }},
        {QStringLiteral("boxshown"), [&](const QStringList&) { return windowId(watch.top()); }},
        {QStringLiteral("boxes"),
         [&](const QStringList&) { return QString::number(watch.shown()); }},
        {QStringLiteral("boxtext"),
         [&](const QStringList&) {
             const QMessageBox* box = watch.top();
             return box ? box->text() : QStringLiteral("-");
         }},
        // A later box the program opens by itself, as one that a send ends with.
        {QStringLiteral("notice"),
         [&](const QStringList&) {
             // Left to the event loop, so that the reply "opening" is returned first. Called
             // directly, message() would hold up the reply until it came back.
             QTimer::singleShot(0, qApp, [] {
                 postelo::prompter().message(
                     postelo::Prompter::Icon::Critical, postelo::programName(),
                     QStringLiteral("Email konnte nicht versendet werden, Verbindungsfehler"));
             });
             return QStringLiteral("opening");
         }},
        // What code of the program may do while a box waits.
        {QStringLiteral("close"),
         [&](const QStringList&) {
             // close() returns false when the window declines the close. A main window that is not
             // there counts as refused as well.
             QWidget* w = mainWindow();
             return w && w->close() ? QStringLiteral("closed") : QStringLiteral("refused");
         }},
        {QStringLiteral("quit"),
         [&](const QStringList&) {
             // Put off as well: the reply is handed back before the event loop is told to end.
             QTimer::singleShot(0, qApp, &QCoreApplication::quit);
             return QStringLiteral("quitting");
         }},
    };
    const int code = test::runPeer(commands);
    // After the last command but while the suite still exists, since the database file lies in it.
    postelo::closeConnection();
    return code;
}
