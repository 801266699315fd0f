// A program with a main window, a dialog and a box, on a desk of a test's own.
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
    QPointer<QMessageBox> box;
    bool boxHeldKeyboard = false;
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
        // A box at the end of work that ran meanwhile, as a program opens it.
        {QStringLiteral("box"),
         [&](const QStringList&) {
             box = new QMessageBox(QMessageBox::Information, QStringLiteral("Kasten"),
                                   QStringLiteral("Es sind keine neuen Bewertungen eingegangen"),
                                   QMessageBox::Ok, &main);
             QTimer::singleShot(0, box, [&, b = box] {
                 b->exec();
                 boxHeldKeyboard = velmora::widgets::heldKeyboardAtClose(b);
                 b->deleteLater();
             });
             return QStringLiteral("opening");
         }},
        {QStringLiteral("boxshown"),
         [&](const QStringList&) {
             return box && box->isVisible() ? windowId(box) : QStringLiteral("0");
         }},
        {QStringLiteral("answer"),
         [&](const QStringList&) {
             if (!box)
                 return QStringLiteral("no box");
             box->button(QMessageBox::Ok)->click();
             return QStringLiteral("answered");
         }},
        {QStringLiteral("waits"),
         [&](const QStringList&) { return velmora::test::waitsForABox(&main, edit); }},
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
    };
    return velmora::test::runPeer(commands);
}
