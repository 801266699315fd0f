// A program with a main window, a dialog and boxes, on a desk of a test's own.
#include "common/widgets/KeyboardReturn.h"
#include "testsupport/PeerMain.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <vector>

using velmora::test::windowId;

// Work on the main thread, which reads no events meanwhile, until the test
// creates the file `until`; `<until>.busy` tells the test it has begun.
void workUntil(const QString& until, const QString& what)
{
    // Whole once it is there: the test reads it as soon as it sees it.
    QSaveFile busy(until + QStringLiteral(".busy"));
    busy.open(QIODevice::WriteOnly);
    busy.write(what.toUtf8());
    busy.commit();
    while (!QFile::exists(until))
        QThread::msleep(5);
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    velmora::widgets::keepKeyboardWithTheUser();
    QWidget main;
    main.setWindowTitle(QStringLiteral("Hauptfenster"));
    main.resize(400, 300);
    auto* edit = new QLineEdit(&main);
    auto* button = new QPushButton(QStringLiteral("Kasten"), &main);
    auto* layout = new QVBoxLayout(&main);
    layout->addWidget(edit);
    layout->addWidget(button);
    const bool bar = qEnvironmentVariableIsSet("KEYBOARD_PEER_BAR") ||
                     qEnvironmentVariableIsSet("KEYBOARD_PEER_START_BOX");
    QPointer<QDialog> dialog;
    std::vector<QPointer<QMessageBox>> boxes;
    bool boxHeldKeyboard = false;
    const auto topBox = [&]() -> QMessageBox* {
        while (!boxes.empty() && !boxes.back())
            boxes.pop_back();
        return boxes.empty() ? nullptr : boxes.back().data();
    };
    // A box at the end of work that ran meanwhile, as a program opens it: over
    // the main window, or made with the active window as its parent, which is
    // none while the user works elsewhere.
    std::function<void(const QString&)> openBox;
    // A box at the end of work, over `parent` or made without one, as a store
    // that failed reports.
    const auto boxAfterWork = [&](QWidget* parent) {
        auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Kasten"),
                                    QStringLiteral("Fertig"), QMessageBox::Ok, parent);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::ApplicationModal);
        boxes.emplace_back(box);
        box->show();
    };
    // The bar's button opens a box, or a settings dialog as the launcher
    // opens its options: modal over the bar, or on its own.
    QPointer<QDialog> options;
    QObject::connect(button, &QPushButton::clicked, [&] {
        const QString opens = qEnvironmentVariable("KEYBOARD_PEER_BAR");
        if (!opens.startsWith(QLatin1String("options"))) {
            // Work the slot does before its box, as a check on the network
            // that takes a while.
            if (opens == QLatin1String("work"))
                QThread::msleep(1500);
            openBox(opens == QLatin1String("twice") ? opens : QString());
            return;
        }
        const bool modal = opens == QLatin1String("options-modal");
        options = new QDialog(modal ? &main : nullptr);
        options->setAttribute(Qt::WA_DeleteOnClose);
        options->setWindowTitle(QStringLiteral("Optionen"));
        options->resize(300, 200);
        (new QVBoxLayout(options))->addWidget(new QLineEdit(options));
        if (modal) {
            QTimer::singleShot(0, options, [&] { options->exec(); });
        } else {
            options->show();
            options->raise();
        }
    });
    openBox = [&](const QString& over) {
        QWidget* parent = &main;
        if (over == QLatin1String("active") || over == QLatin1String("closing"))
            parent = QApplication::activeWindow();
        else if (over == QLatin1String("none"))
            parent = nullptr;
        auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Kasten"),
                                    QStringLiteral("Es sind keine neuen Bewertungen eingegangen"),
                                    QMessageBox::Ok, parent);
        boxes.emplace_back(box);
        QTimer::singleShot(0, box, [&, over, b = QPointer<QMessageBox>(box)] {
            b->exec();
            boxHeldKeyboard = velmora::widgets::heldKeyboardAtClose(b);
            b->deleteLater();
            // A second question right after the first, as a procedure asks.
            if (over == QLatin1String("twice"))
                openBox(QString());
            // The dialog under the box ends its work at once, before the
            // window manager has given it the keyboard back.
            if (over == QLatin1String("closing") && dialog)
                dialog->done(0);
        });
    };
    const std::map<QString, velmora::test::PeerCommand> commands{
        {QStringLiteral("main"),
         [&](const QStringList&) {
             if (!bar) {
                 main.show();
                 main.activateWindow();
             }
             return windowId(&main);
         }},
        {QStringLiteral("options"),
         [&](const QStringList&) {
             return options && options->isVisible() ? windowId(options) : QStringLiteral("0");
         }},
        // Where the main window's button lies in it: left, top, width, height.
        {QStringLiteral("buttonat"),
         [&](const QStringList&) {
             const QRect at = button->geometry();
             return QStringLiteral("%1 %2 %3 %4")
                 .arg(at.x())
                 .arg(at.y())
                 .arg(at.width())
                 .arg(at.height());
         }},
        {QStringLiteral("dialog"),
         [&](const QStringList& args) {
             dialog = new QDialog(&main);
             dialog->setAttribute(Qt::WA_DeleteOnClose);
             dialog->setWindowTitle(QStringLiteral("Dialog"));
             (new QVBoxLayout(dialog))->addWidget(new QLineEdit(dialog));
             // Larger than a box, which leaves some of it in sight.
             dialog->resize(380, 260);
             if (args.value(0) == QLatin1String("modal"))
                 dialog->setWindowModality(Qt::ApplicationModal);
             dialog->show();
             dialog->activateWindow();
             return windowId(dialog);
         }},
        // Work on the main thread until the test lets it go on: after a modal
        // dialog opened ("dialog"), then ending with a box over the main
        // window ("box") or without an opener ("box-none").
        {QStringLiteral("work"),
         [&](const QStringList& args) {
             QString shown;
             if (args.value(1) == QLatin1String("dialog")) {
                 dialog = new QDialog(&main);
                 dialog->setAttribute(Qt::WA_DeleteOnClose);
                 dialog->setWindowTitle(QStringLiteral("Dialog"));
                 dialog->setWindowModality(Qt::ApplicationModal);
                 dialog->show();
                 shown = windowId(dialog);
             }
             workUntil(args.value(0), shown);
             if (args.value(1).startsWith(QLatin1String("box")))
                 boxAfterWork(args.value(1) == QLatin1String("box") ? &main : nullptr);
             return QStringLiteral("worked");
         }},
        // The open dialog's answer starts work that lasts until the test lets
        // it go on, then maybe a box without an opener ("box-none").
        {QStringLiteral("workafteranswer"),
         [&](const QStringList& args) {
             if (!dialog)
                 return QStringLiteral("no dialog");
             QObject::connect(dialog, &QDialog::finished, dialog,
                              [&, until = args.value(0), then = args.value(1)] {
                                  workUntil(until, QString());
                                  if (then == QLatin1String("box-none"))
                                      boxAfterWork(nullptr);
                              });
             return QStringLiteral("set");
         }},
        // The dialog ends its own work.
        {QStringLiteral("finish"),
         [&](const QStringList&) {
             if (!dialog)
                 return QStringLiteral("no dialog");
             dialog->done(0);
             return QStringLiteral("finished");
         }},
        {QStringLiteral("box"),
         [&](const QStringList& args) {
             openBox(args.value(0));
             return QStringLiteral("opening");
         }},
        // A box, and work on the main thread that starts as it shows, before
        // the program reads anything the server sent since: the box decides
        // late. `<until>.busy` names the box.
        {QStringLiteral("boxthenwork"),
         [&](const QStringList& args) {
             openBox(QString());
             QTimer::singleShot(
                 0, qApp, [&, until = args.value(0)] { workUntil(until, windowId(topBox())); });
             return QStringLiteral("opening");
         }},
        // The topmost box once it shows, else 0.
        {QStringLiteral("boxshown"),
         [&](const QStringList&) {
             QMessageBox* box = topBox();
             return box && box->isVisible() ? windowId(box) : QStringLiteral("0");
         }},
        {QStringLiteral("boxes"),
         [&](const QStringList&) {
             int shown = 0;
             for (const auto& b : boxes)
                 shown += b && b->isVisible();
             return QString::number(shown);
         }},
        // Where the topmost box's button lies in the box.
        {QStringLiteral("okat"),
         [&](const QStringList&) {
             QMessageBox* box = topBox();
             if (!box)
                 return QStringLiteral("no box");
             const QPoint at = box->button(QMessageBox::Ok)->geometry().center();
             const QPoint in = box->button(QMessageBox::Ok)->parentWidget()->mapTo(box, at);
             return QStringLiteral("%1 %2").arg(in.x()).arg(in.y());
         }},
        {QStringLiteral("answer"),
         [&](const QStringList&) {
             QMessageBox* box = topBox();
             if (!box)
                 return QStringLiteral("no box");
             box->button(QMessageBox::Ok)->click();
             return QStringLiteral("answered");
         }},
        // The topmost box has decided whether it takes the keyboard.
        {QStringLiteral("decided"),
         [&](const QStringList&) {
             return velmora::widgets::keyboardDecided(topBox()) ? QStringLiteral("yes")
                                                                : QStringLiteral("no");
         }},
        {QStringLiteral("typed"), [&](const QStringList&) { return edit->text(); }},
        {QStringLiteral("held"),
         [&](const QStringList&) {
             return boxHeldKeyboard ? QStringLiteral("yes") : QStringLiteral("no");
         }},
        {QStringLiteral("focus"),
         [&](const QStringList&) {
             const QWidget* f = QApplication::focusWidget();
             return f ? QString::fromLatin1(f->window()->metaObject()->className())
                      : QStringLiteral("-");
         }},
        // What code of the program may do while a box waits.
        {QStringLiteral("close"),
         [&](const QStringList&) {
             return main.close() ? QStringLiteral("closed") : QStringLiteral("refused");
         }},
        {QStringLiteral("quit"),
         [&](const QStringList&) {
             QTimer::singleShot(0, qApp, &QCoreApplication::quit);
             return QStringLiteral("quitting");
         }},
    };
    // A program whose only window never takes the keyboard, as the launcher's
    // bar, with a button that opens a box; one shows a box as it starts.
    if (bar) {
        main.setAttribute(Qt::WA_ShowWithoutActivating);
        main.setWindowFlags(Qt::Window | Qt::WindowDoesNotAcceptFocus);
        // Where the other program's window leaves it uncovered.
        main.move(0, 0);
        main.show();
        if (qEnvironmentVariableIsSet("KEYBOARD_PEER_START_BOX"))
            openBox(QString());
    }
    return velmora::test::runPeer(commands);
}
