// The keyboard keeper without a window manager: what the program's own code
// and the window system's state changes do to its modal windows.
#include "common/widgets/KeyboardReturn.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

namespace {

class KeyboardKeeper : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Later boxes may open by themselves.
        velmora::widgets::startUpIsOver();
        QCoreApplication::processEvents();
    }

    // The user has turned to another program: none of the program's windows
    // is active.
    static void userTurnsAway()
    {
        QWindowSystemInterface::handleWindowActivated(nullptr);
        QWindowSystemInterface::flushWindowSystemEvents();
        QCoreApplication::processEvents();
        ASSERT_EQ(QGuiApplication::focusWindow(), nullptr);
    }

    static int transientChainLength(const QWindow* w)
    {
        int n = 0;
        for (; w && n < 16; w = w->transientParent())
            ++n;
        return n;
    }
};

} // namespace

// The window system minimises and restores a modal dialog while the user
// works elsewhere: it stays modal, as the program opened it.
TEST_F(KeyboardKeeper, AModalDialogMinimisedAndRestoredStaysModal)
{
    QWidget main;
    main.show();
    QDialog dialog(&main);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ASSERT_EQ(QGuiApplication::modalWindow(), dialog.windowHandle());
    userTurnsAway();

    dialog.setWindowState(Qt::WindowMinimized);
    dialog.setWindowState(Qt::WindowNoState);
    QCoreApplication::processEvents();

    EXPECT_EQ(dialog.windowHandle()->modality(), Qt::ApplicationModal);
    EXPECT_EQ(QGuiApplication::modalWindow(), dialog.windowHandle());
    EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
}

// The program shows its modal dialog again while a box over it waits: the
// dialog does not come to belong to the box that belongs to it.
TEST_F(KeyboardKeeper, ADialogShownAgainUnderItsBoxMakesNoLoopOfWindows)
{
    QWidget main;
    main.show();
    QDialog dialog(&main);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    QMessageBox box(QMessageBox::Information, QStringLiteral("Kasten"), QStringLiteral("Fertig"),
                    QMessageBox::Ok, &dialog);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    ASSERT_EQ(QGuiApplication::modalWindow(), box.windowHandle());

    dialog.hide();
    dialog.show();
    QCoreApplication::processEvents();

    EXPECT_LT(transientChainLength(dialog.windowHandle()), 16);
    EXPECT_LT(transientChainLength(box.windowHandle()), 16);
    EXPECT_EQ(QGuiApplication::modalWindow(), dialog.windowHandle());
}
