// A program with a main window, a dialog and boxes, on a desk of a test's own.
#include "common/widgets/KeyboardReturn.h"
#include "testsupport/PeerMain.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <vector>

using velmora::test::windowId;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    velmora::widgets::keepKeyboardWithTheUser();
    QWidget main;
    main.setWindowTitle(QStringLiteral("Hauptfenster"));
    main.resize(400, 300);
    auto* edit = new QLineEdit(&main);
    (new QVBoxLayout(&main))->addWidget(edit);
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
    openBox = [&](const QString& over) {
        QWidget* parent = &main;
        if (over == QLatin1String("active"))
            parent = QApplication::activeWindow();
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
        });
    };
    const std::map<QString, velmora::test::PeerCommand> commands{
        {QStringLiteral("main"),
         [&](const QStringList&) {
             main.show();
             main.activateWindow();
             return windowId(&main);
         }},
        {QStringLiteral("dialog"),
         [&](const QStringList& args) {
             dialog = new QDialog(&main);
             dialog->setAttribute(Qt::WA_DeleteOnClose);
             dialog->setWindowTitle(QStringLiteral("Dialog"));
             (new QVBoxLayout(dialog))->addWidget(new QLineEdit(dialog));
             if (args.value(0) == QLatin1String("modal"))
                 dialog->setWindowModality(Qt::ApplicationModal);
             dialog->show();
             dialog->activateWindow();
             return windowId(dialog);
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
    // A program that shows a box as it starts, over a window that never takes
    // the keyboard, as the launcher's bar.
    if (qEnvironmentVariableIsSet("KEYBOARD_PEER_START_BOX")) {
        main.setAttribute(Qt::WA_ShowWithoutActivating);
        main.setWindowFlags(Qt::Tool | Qt::WindowDoesNotAcceptFocus);
        main.show();
        openBox(QString());
    }
    return velmora::test::runPeer(commands);
}
