// A program with a bar the user never types in, on a desk of a test's own:
// the windows it opens on request, each answered with its X window once it
// shows.
#include "platform/stacking/WindowLayers.h"
#include "testsupport/PeerMain.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

using velmora::test::windowId;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    velmora::platform::keepDialogsAmongOtherWindows();
    // A bar at the right edge that the user never types in: kept on top, or
    // docked as the desktop's panels are, which window managers keep above
    // other windows by themselves ("newbar ontop|dock").
    std::unique_ptr<QWidget> bar;
    const auto newBar = [&](const QString& kind) {
        const bool dock = kind == QLatin1String("dock");
        Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
        flags.setFlag(Qt::WindowStaysOnTopHint, !dock);
        bar = std::make_unique<QWidget>(nullptr, flags);
        bar->setAttribute(Qt::WA_ShowWithoutActivating);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        bar->setGeometry(screen.right() - 79, 0, 80, screen.height());
        if (dock) {
            bar->winId();
            auto* x11 = app.nativeInterface<QNativeInterface::QX11Application>();
            xcb_connection_t* c = x11->connection();
            const char name[] = "_NET_WM_WINDOW_TYPE_DOCK";
            xcb_intern_atom_reply_t* type =
                xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
            const char property[] = "_NET_WM_WINDOW_TYPE";
            xcb_intern_atom_reply_t* types = xcb_intern_atom_reply(
                c, xcb_intern_atom(c, 0, std::strlen(property), property), nullptr);
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(bar->winId()), types->atom,
                                XCB_ATOM_ATOM, 32, 1, &type->atom);
            std::free(type);
            std::free(types);
        }
        bar->show();
        return windowId(bar.get());
    };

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
        {QStringLiteral("newbar"), [&](const QStringList& args) { return newBar(args.value(0)); }},
        {QStringLiteral("dialog"),
         [&](const QStringList&) {
             return open(QStringLiteral("dialog"), dialog(nullptr), {560, 260});
         }},
        {QStringLiteral("dialogoverbar"),
         [&](const QStringList&) {
             return open(QStringLiteral("dialogoverbar"), dialog(bar.get()), {620, 320});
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
