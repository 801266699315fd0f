// A program with a bar kept on top, on a desk of a test's own: the windows it
// opens on request, each answered with its X window once it shows.
#include "platform/stacking/WindowLayers.h"
#include "testsupport/PeerMain.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

#include <map>

using velmora::test::windowId;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    velmora::platform::keepDialogsAmongOtherWindows();
    // A bar at the right edge, kept on top, that the user never types in.
    QWidget bar(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                             Qt::WindowDoesNotAcceptFocus);
    bar.setAttribute(Qt::WA_ShowWithoutActivating);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    bar.setGeometry(screen.right() - 79, 0, 80, screen.height());
    bar.show();

    std::map<QString, QPointer<QWidget>> windows;
    const auto open = [&](const QString& name, QWidget* w, QPoint at) {
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->move(at);
        w->show();
        windows[name] = w;
        return windowId(w);
    };
    const auto box = [](QWidget* over) {
        auto* b = new QMessageBox(QMessageBox::Critical, QStringLiteral("Kasten"),
                                  QStringLiteral("Die Datenbank ist zur Zeit nicht erreichbar."),
                                  QMessageBox::Ok, over);
        b->setWindowModality(Qt::ApplicationModal);
        return b;
    };
    const auto dialog = [](QWidget* over) {
        auto* d = new QDialog(over);
        d->setWindowTitle(QStringLiteral("Einstellungen"));
        d->resize(300, 250);
        return d;
    };
    // Each opens a window where another program's window lies, 600,300.
    const std::map<QString, velmora::test::PeerCommand> commands{
        {QStringLiteral("bar"), [&](const QStringList&) { return windowId(&bar); }},
        {QStringLiteral("dialog"),
         [&](const QStringList&) {
             return open(QStringLiteral("dialog"), dialog(nullptr), {560, 260});
         }},
        {QStringLiteral("dialogoverbar"),
         [&](const QStringList&) {
             return open(QStringLiteral("dialogoverbar"), dialog(&bar), {620, 320});
         }},
        {QStringLiteral("box"),
         [&](const QStringList&) {
             return open(QStringLiteral("box"), box(nullptr), {640, 340});
         }},
        // A window kept on top that the user types in, as a reminder, and a
        // box over it.
        {QStringLiteral("ontop"),
         [&](const QStringList&) {
             auto* w = new QWidget(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
             w->setWindowTitle(QStringLiteral("Erinnerung"));
             w->resize(360, 150);
             return open(QStringLiteral("ontop"), w, {560, 260});
         }},
        {QStringLiteral("boxoverontop"),
         [&](const QStringList&) {
             return open(QStringLiteral("boxoverontop"), box(windows[QStringLiteral("ontop")]),
                         {600, 280});
         }},
        {QStringLiteral("closeall"),
         [&](const QStringList&) {
             for (auto& [name, w] : windows)
                 delete w.data();
             windows.clear();
             return QStringLiteral("closed");
         }},
    };
    return velmora::test::runPeer(commands);
}
