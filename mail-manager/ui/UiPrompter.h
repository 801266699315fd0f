#pragma once

#include "mail-manager/core/PosteloDb.h"

#include <memory>

class QMessageBox;
class QWidget;

namespace velmora::postelo::ui {

// The record operations' messages and questions as message boxes.
class UiPrompter : public Prompter
{
public:
    void message(Icon icon, const QString& title, const QString& text) override;
    bool askYesNo(Icon icon, const QString& title, const QString& text) override;
};

// The box a message or question shows in, not yet shown.
std::unique_ptr<QMessageBox> messageBox(Prompter::Icon icon, const QString& title, const QString& text,
                                        bool yesNo);

// What ended the wait for the launcher's link.
enum class LinkWait { Linked, Failed, TimedOut };

// Sends `command` to the launcher over a link of its own; false when no
// launcher answers. A link that fails ends the wait at once, a busy launcher
// is given ten seconds; `ended`, when given, tells which it was.
bool sendToLauncher(const QString& command, LinkWait* ended = nullptr);

// Installs the message boxes and the ways links open (launcher, desktop).
void installDesktopServices();

} // namespace velmora::postelo::ui
