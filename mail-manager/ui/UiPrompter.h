#pragma once

#include "mail-manager/core/PosteloDb.h"

class QWidget;

namespace velmora::postelo::ui {

// The record operations' messages and questions as message boxes.
class UiPrompter : public Prompter
{
public:
    void message(Icon icon, const QString& title, const QString& text) override;
    bool askYesNo(Icon icon, const QString& title, const QString& text) override;
};

// Installs the message boxes and the ways links open (launcher, desktop).
void installDesktopServices();

} // namespace velmora::postelo::ui
