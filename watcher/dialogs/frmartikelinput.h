#pragma once

#include "common/widgets/InputDialog.h"

namespace velmora::watcher {
class frmquellin;
}

namespace velmora::watcher::ui {

// The watcher's input dialogs: the suite's input dialog with the watcher's
// icon, online test and messages.
class InputDialog : public widgets::InputDialog
{
    Q_OBJECT
protected:
    InputDialog(const char* name, const QString& caption, const QString& prompt,
                const QRect& promptPlace, const QString& okText, QWidget* parent);
    // The online test; false after its message.
    static bool online();
};

// "Auktions- / Artikelnummer": adds one auction to the watch list by its item
// number, which the loading driver then reads in.
class frmartikelinput : public InputDialog
{
    Q_OBJECT
public:
    explicit frmartikelinput(frmquellin& loader, QWidget* parent = nullptr);

    // The same checks and hand-over for a number given by the caller, as it stands.
    void einlesen(const QString& Artikelnummer);

private:
    // False when a check refused the number (its message shown).
    bool readIn(const QString& N);
    void cmdOK_Click();

    frmquellin& m_loader;
};

} // namespace velmora::watcher::ui
