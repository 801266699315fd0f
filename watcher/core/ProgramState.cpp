#include "watcher/core/Desktop.h"
#include "watcher/core/ListWindow.h"
#include "watcher/core/ViewState.h"

#include <QtDebug>

namespace velmora::watcher {

namespace {

ListWindow* g_listWindow = nullptr;
Desktop* g_desktop = nullptr;

class NoListWindow : public ListWindow
{
public:
    void setRemainingTimeTimerEnabled(bool) override {}
    void setMainTimerEnabled(bool) override {}
    void resetReloadTicks() override {}
    bool launcherLinked() const override { return false; }
    void linkExecute(const QString&) override {}
    QString sellerRowToolTip(int) const override { return QString(); }
    void labClick2_Click(int) override {}
    void setRefreshButtonVisible(bool) override {}
    void enableall(bool) override {}
    void makecmdenable() override {}
    QString infoCaption() const override { return QString(); }
    void setInfoCaption(const QString&) override {}
    bool titleIsRed(long) const override { return false; }
    long lZeilen() const override { return 1; }
    bool bGesperrt() const override { return false; }
    std::vector<std::shared_ptr<cAuktion>> colMarkiert() const override { return {}; }
    bool refreshButtonVisible() const override { return true; }
    void makeItalic(long, bool) override {}
    void makeAktuText(const std::shared_ptr<cAuktion>&) override {}
    void makeBackground(long, long) override {}
    void makeBeendet(long, bool) override {}
    void makestrike(long) override {}
    void makecolQuellin(const QStringList&) override {}
    void aktualisiere() override {}
    void cmdCancel_Click() override {}
};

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

ListWindow* listWindow()
{
    return g_listWindow;
}

ListWindow& theListWindow()
{
    static NoListWindow none;
    return g_listWindow ? *g_listWindow : none;
}

void setListWindow(ListWindow* window)
{
    g_listWindow = window;
}

Desktop& desktop()
{
    static LogDesktop fallback;
    return g_desktop ? *g_desktop : fallback;
}

void setDesktop(Desktop* d)
{
    g_desktop = d;
}

ViewState& viewState()
{
    static ViewState v;
    return v;
}

} // namespace velmora::watcher
