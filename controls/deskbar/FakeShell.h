#pragma once

#include "platform/appbar/AppBarDesktop.h"
#include "platform/appbar/AppBarShell.h"
#include "platform/appbar/AppBarSystem.h"
#include "platform/appbar/BarWindow.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>

// Stand-ins for tests and benchmarks: a shell that records every message and
// answers as its script says, fixed system metrics, and a window without a screen.
namespace velmora::appbar::fake {

// "QUERYPOS edge=2 rc=0,0,1024,768": one line per message, window events between.
QString describe(TAppBarMessage msg, const AppBarData& data);

class FakeShell : public AppBarShell
{
public:
    struct Call
    {
        TAppBarMessage msg;
        AppBarData sent;
        qint64 result;
    };
    using Answer = std::function<qint64(AppBarData&)>;

    qint64 message(TAppBarMessage msg, AppBarData& data) override;

    // Replaces the default answer to one message.
    void answer(TAppBarMessage msg, Answer fn) { m_answers.insert(msg, std::move(fn)); }
    // Another window holds the auto-hide slot of an edge (0 frees it).
    void holdAutoHide(qint32 edge, quintptr hwnd) { autoHide[edge] = hwnd; }
    void clear()
    {
        calls.clear();
        log.clear();
    }
    QList<TAppBarMessage> messages() const;

    // Defaults: the position query and setting leave the rectangle; one
    // auto-hide holder per edge, a claim refused while another window holds it.
    QHash<qint32, quintptr> autoHide;
    QList<Call> calls;
    QStringList log;

private:
    QHash<qint32, Answer> m_answers;
};

// A desktop whose other docks the test sets; notifications wait in `notices`
// until the test hands them on, as posted events wait for the event loop.
class FakeDesktop : public AppBarDesktop
{
public:
    struct Notice
    {
        quintptr bar;
        qint32 code;
    };

    Rect screen() const override { return screenRect; }
    QList<Strip> otherDocks(const QList<quintptr>&) const override { return docks; }
    void publish(quintptr bar, qint32 edge, const Rect& rc) override
    {
        published[bar] = Strip{edge, rc, Rect{}};
    }
    void unpublish(quintptr bar) override { published.remove(bar); }
    void notify(quintptr bar, qint32 code) override { notices.append(Notice{bar, code}); }
    void onChange(std::function<void()> fn) override { changed = std::move(fn); }

    // The docks change as the test says, and the registry hears of it.
    void setDocks(const QList<Strip>& strips)
    {
        docks = strips;
        if (changed)
            changed();
    }

    Rect screenRect{0, 0, 1024, 768};
    QList<Strip> docks;
    QHash<quintptr, Strip> published; // what the window manager was told
    QList<Notice> notices;
    std::function<void()> changed;
};

class FakeSystem : public AppBarSystem
{
public:
    QSize screenSize() const override { return screen; }
    Rect workArea() const override { return work; }
    QSize borderSize() const override { return border; }
    QSize doubleClickSize() const override { return doubleClick; }
    QSize scrollBarSize() const override { return scrollBars; }
    bool dragFullWindows() const override { return fullDrag; }
    quint32 messagePosition() const override { return position; }
    bool ctrlDown() const override { return ctrl; }
    bool swapButtons() const override { return swapped; }
    bool buttonDown(int button) const override { return button == 1 ? left : right; }

    void setCursor(int x, int y) { position = quint32(quint16(x)) | (quint32(quint16(y)) << 16); }

    QSize screen{1024, 768};
    Rect work{0, 0, 1024, 768};
    QSize border{1, 1};
    QSize doubleClick{4, 4};
    QSize scrollBars{16, 16};
    bool fullDrag = true;
    quint32 position = 0;
    bool ctrl = false;
    bool swapped = false;
    bool left = false;
    bool right = false;
};

class FakeBarWindow : public BarWindow
{
public:
    struct Control
    {
        Rect rect; // client pixels
        bool visible = true;
        bool enabled = true;
    };

    ~FakeBarWindow() override;
    quintptr handle() const override { return id; }
    Rect windowRect() const override { return rect; }
    Rect clientRect() const override;
    void setGeometry(const Rect& rc) override;
    void updateNow() override;
    void setZOrder(ZOrder z) override;
    quint32 style(StyleWord word) const override
    {
        return word == StyleWord::Style ? windowStyle : exStyle;
    }
    void setStyle(StyleWord word, quint32 value) override;
    void hide() override;
    bool isVisible() const override { return visible; }
    void show() override;
    void frameChanged() override { note(QStringLiteral("frame")); }
    bool isActive() const override { return active; }
    void startTimer(int interval) override;
    void stopTimer() override;
    bool controlAt(Point client, bool allowDisabled) const override;
    QString caption() const override { return title; }
    void showInformation(const QString& title, const QString& text) override;
    void hook(FormAlign* bar) override;
    void unhook() override;
    FormAlign* hookedBar() const override { return hooked; }

    quintptr id = 0x4711;
    Rect rect{100, 100, 181, 400};
    int clientInset = 0; // frame width around the client area
    quint32 windowStyle = FrameBits;
    quint32 exStyle = AppWindowBit;
    ZOrder zOrder = ZOrder::NoTopmost;
    bool visible = true;
    bool active = false;
    bool timerRunning = false;
    int timerInterval = 0;
    int timerStarts = 0;
    int paints = 0;
    int hooks = 0;
    QString title = QStringLiteral("Velmora");
    QList<Control> controls;
    QStringList messageBoxes;
    FormAlign* hooked = nullptr;
    // Window events go to this log too (a shell's log puts them in order with its messages).
    QStringList* log = nullptr;
    // Runs at every painted step of a slide (a test advances its clock here).
    std::function<void()> onUpdate;

private:
    void note(const QString& line)
    {
        if (log)
            log->append(line);
    }
};

} // namespace velmora::appbar::fake
