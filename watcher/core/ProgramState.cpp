/*
 * Holds the process-wide desktop and view state. Callers reach the desktop through desktop(),
 * which falls back to a logger that opens no browser while none is registered.
 */
#include "watcher/core/Desktop.h"
#include "watcher/core/ViewState.h"

#include <QtDebug>

namespace velmora::watcher {

namespace {

Desktop* g_desktop = nullptr;

class LogDesktop : public Desktop
{
public:
    BrowserResult openInBrowser(const QString&, bool) override { return BrowserResult::NoBrowser; }
    void message(MessageIcon, const QString& title, const QString& text) override
    {
        qWarning("%s: %s", qUtf8Printable(title), qUtf8Printable(text));
    }
};

} // namespace

Desktop& desktop()
{
    static LogDesktop fallback;
    return g_desktop ? *g_desktop : fallback;
}

void setDesktop(Desktop* d)
{
    // The pointer is not owned: whoever registers it must pass nullptr before the object dies.
    g_desktop = d;
}

void critical(const QString& text)
{
    desktop().message(MessageIcon::Critical, QString(), text);
}

ViewState& viewState()
{
    static ViewState v;
    return v;
}

} // namespace velmora::watcher
