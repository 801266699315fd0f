#pragma once

#include "controls/deskbar/AppBarSettings.h"
#include "platform/appbar/AppBarShell.h"
#include "platform/appbar/AppBarSystem.h"
#include "platform/appbar/BarWindow.h"

#include <QString>

namespace velmora::appbar {

// Registry roots the settings key may sit under.
constexpr quint32 HKEY_CURRENT_USER = 0x80000001u;
constexpr quint32 HKEY_LOCAL_MACHINE = 0x80000002u;

// The five points the tracking limits travel in.
struct MinMaxInfo
{
    Point reserved;
    Point maxSize;
    Point maxPosition;
    Point minTrackSize;
    Point maxTrackSize;
};

// Turns one window into a desk bar: docked at a screen edge reserving its strip,
// floating, or auto-hidden at an edge and sliding out when the mouse comes.
class FormAlign
{
public:
    FormAlign(AppBarShell& shell, AppBarSystem& system);
    ~FormAlign();
    FormAlign(const FormAlign&) = delete;
    FormAlign& operator=(const FormAlign&) = delete;

    // Binding and release.
    void Extends(BarWindow* value);
    void Detach();
    void UpdateBar();
    bool LoadSettings();
    bool SaveSettings();
    void ResetSystemKnowledge();

    // Properties.
    qint32 Flags() const { return m_s.Flags; }
    void setFlags(qint32 v) { m_s.Flags = v; }
    qint32 HorzSizeInc() const { return m_s.HorzSizeInc; }
    void setHorzSizeInc(qint32 v) { m_s.HorzSizeInc = v; }
    qint32 VertSizeInc() const { return m_s.VertSizeInc; }
    void setVertSizeInc(qint32 v) { m_s.VertSizeInc = v; }
    // During a drag the proposed edge.
    qint32 Edge() const;
    // The state change: every change of the bar's state ends here.
    void setEdge(qint32 abEdge);
    bool AutoHide() const { return m_s.AutoHide != 0; }
    void setAutoHide(bool v) { m_s.AutoHide = toStoredBool(v); }
    bool AlwaysOnTop() const { return m_s.AlwaysOnTop != 0; }
    void setAlwaysOnTop(bool v) { m_s.AlwaysOnTop = toStoredBool(v); }
    bool SlideEffect() const { return m_s.SlideEffect != 0; }
    void setSlideEffect(bool v) { m_s.SlideEffect = toStoredBool(v); }
    qint32 SlideTime() const { return m_s.SlideTime; }
    // Restarts the bar timer with the new interval.
    void setSlideTime(qint32 v);
    qint32 HorzDockSize() const { return m_s.HorzDockSize; }
    void setHorzDockSize(qint32 v) { m_s.HorzDockSize = v; }
    qint32 VertDockSize() const { return m_s.VertDockSize; }
    void setVertDockSize(qint32 v) { m_s.VertDockSize = v; }
    qint32 FloatLeft() const { return m_s.FloatLeft; }
    void setFloatLeft(qint32 v) { m_s.FloatLeft = v; }
    qint32 FloatTop() const { return m_s.FloatTop; }
    void setFloatTop(qint32 v) { m_s.FloatTop = v; }
    qint32 FloatRight() const { return m_s.FloatRight; }
    void setFloatRight(qint32 v) { m_s.FloatRight = v; }
    qint32 FloatBottom() const { return m_s.FloatBottom; }
    void setFloatBottom(qint32 v) { m_s.FloatBottom = v; }
    qint32 MinWidth() const { return m_s.MinWidth; }
    void setMinWidth(qint32 v) { m_s.MinWidth = v; }
    qint32 MinHeight() const { return m_s.MinHeight; }
    void setMinHeight(qint32 v) { m_s.MinHeight = v; }
    qint32 MaxWidth() const { return m_s.MaxWidth; }
    void setMaxWidth(qint32 v) { m_s.MaxWidth = v; }
    qint32 MaxHeight() const { return m_s.MaxHeight; }
    void setMaxHeight(qint32 v) { m_s.MaxHeight = v; }
    qint32 MinHorzDockSize() const { return m_s.MinHorzDockSize; }
    void setMinHorzDockSize(qint32 v) { m_s.MinHorzDockSize = v; }
    qint32 MaxHorzDockSize() const { return m_s.MaxHorzDockSize; }
    void setMaxHorzDockSize(qint32 v) { m_s.MaxHorzDockSize = v; }
    qint32 MinVertDockSize() const { return m_s.MinVertDockSize; }
    void setMinVertDockSize(qint32 v) { m_s.MinVertDockSize = v; }
    qint32 MaxVertDockSize() const { return m_s.MaxVertDockSize; }
    void setMaxVertDockSize(qint32 v) { m_s.MaxVertDockSize = v; }
    qint32 TaskEntry() const { return m_s.TaskEntry; }
    void setTaskEntry(qint32 v) { m_s.TaskEntry = v; }
    quint32 RootKey() const { return m_rootKey; }
    void setRootKey(quint32 v) { m_rootKey = v; }
    QString KeyName() const { return m_keyName; }
    void setKeyName(const QString& v) { m_keyName = v; }

    const AppBarSettings& settings() const { return m_s; }
    BarWindow* ExtendedForm() const { return m_form; }
    qint32 abEdgeDragging() const { return m_edgeDragging; }
    bool bFullScreenAppOpen() const { return m_fullScreenAppOpen; }
    bool bHiddenBarShown() const { return m_hiddenBarShown; }

    // Registration and the shell's notifications.
    void OnCreate();
    void OnDestroy();
    void OnActivate(quint32 wParam);
    void OnWindowPosChanged();
    qint32 OnAppBarCallbackMsg(qint32 wParam, qint32 lParam);
    void OnABNFullScreenApp(bool bOpen);
    void OnABNPosChanged();
    void OnABNWindowArrange(bool bBeginning);
    void OnAppBarForcedToDocked();

    // Dragging, hit test and sizing.
    void OnNcHitTest(quint32 lParam, qint32& result);
    qint32 OnEnterSizeMove();
    qint32 OnExitSizeMove();
    qint32 OnMoving(Rect& rc);
    qint32 OnSizing(qint32 wParam, Rect& rc);
    qint32 OnGetMinMaxInfo(MinMaxInfo& info);

    // Auto-hide and sliding.
    qint32 GetAutohideEdge();
    bool AdjustLocationForAutohide(bool bShow, Rect& rc) const;
    void ShowHiddenAppBar(bool bShow);
    void SlideWindow(const Rect& rcEnd);
    void OnAppBarTimer();
    void OnNcMouseMove();
    // Where a slide stands `elapsed` ms after it started.
    static Rect slidePosition(const Rect& start, const Rect& end, qint64 elapsed, qint32 slideTime);

    // Shell messages, styles and geometry.
    qint64 AppBarMessage(TAppBarMessage abMessage, qint32 abEdge, qint32 lParam, bool bRect,
                         Rect& rc);
    qint64 AppBarMessage1(TAppBarMessage abMessage);
    qint64 AppBarMessage2(TAppBarMessage abMessage, qint32 abEdge);
    qint64 AppBarMessage3(TAppBarMessage abMessage, qint32 abEdge, qint32 lParam);
    qint64 AppBarMessage4(TAppBarMessage abMessage, qint32 abEdge, qint32 lParam, Rect& rc);
    bool ModifyStyle(StyleWord word, quint32 dwRemove, quint32 dwAdd, quint32 nFlags,
                     bool bRefresh);
    void OnAppBarStateChange(bool bProposed, qint32 abEdgeProposed);
    Point GetMessagePosition() const;
    qint32 GetEdgeFromPoint(qint32 abFlags, Point pt) const;
    qint32 CalcProposedState(Point pt) const;
    void GetRect(qint32 abEdgeProposed, Rect& rcProposed);

private:
    bool ControlAtPos(Point pos, bool allowDisabled) const;
    // A floating rectangle moved fully onto the work area where it fits.
    Rect keepOnScreen(const Rect& rc) const;

    AppBarShell& m_shell;
    AppBarSystem& m_system;
    BarWindow* m_form = nullptr;
    AppBarSettings m_s;
    qint32 m_edgeDragging = EdgeNone;
    bool m_fullScreenAppOpen = false;
    bool m_hiddenBarShown = false;
    quint32 m_rootKey = 0;
    QString m_keyName;
};

// The launcher's set-up of its bar: bind, no slide, 80 pixels wide at the side,
// the window's own width (pixels) as thickness at the top or bottom, dock right.
void dockAsLauncherBar(FormAlign& bar, BarWindow* window);

} // namespace velmora::appbar
