#pragma once

#include "watcher/core/Desktop.h"

namespace velmora::watcher::ui {

// The real desktop: message boxes and the default browser.
class DesktopUi : public Desktop
{
public:
    BrowserResult openInBrowser(const QString& address, bool newWindow) override;
    void message(MessageIcon icon, const QString& title, const QString& text) override;
    bool ask(MessageIcon icon, const QString& title, const QString& text) override;
};

} // namespace velmora::watcher::ui
