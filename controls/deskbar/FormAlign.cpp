/*
 * Keeps one window floating, docked or auto-hidden at a screen edge by sending messages to the
 * shell and moving the window to match. Extends takes the window and registers the bar, and Detach
 * undoes both. In between, setEdge does all the placing: UpdateBar runs it again with the present
 * edge, and the shell's notices come in through OnAppBarCallbackMsg and mostly end there. The
 * settings record holds the bar's lasting state and goes to and from the registry as one value.
 */
#include "controls/deskbar/FormAlign.h"

#include "common/errors/ErrorReporter.h"
#include "controls/deskbar/modAlign.h"
#include "platform/registry/Registry.h"

#include <QStringEncoder>

namespace velmora::appbar {

namespace {

constexpr char Module[] = "FormAlign";

// Name under which the registry stand-in keeps a key's default (unnamed) value.
const QString DefaultValue = QStringLiteral("@");

// Other root keys give nothing, and saving and loading then return false without touching the
// registry.
std::optional<registry::Hive> hiveOf(quint32 rootKey)
{
    if (rootKey == HKEY_CURRENT_USER)
        return registry::Hive::CurrentUser;
    if (rootKey == HKEY_LOCAL_MACHINE)
        return registry::Hive::LocalMachine;
    return std::nullopt;
}

} // namespace

FormAlign::FormAlign(AppBarShell& shell, AppBarSystem& system) : m_shell(shell), m_system(system)
{
    VELMORA_PROC(Module, "Private Sub Class_Initialize()");
    ResetSystemKnowledge();
    m_s = AppBarSettings::defaults(m_system.screenSize());
    m_edgeDragging = EdgeNone;
    m_fullScreenAppOpen = false;
    m_hiddenBarShown = false;
    setRootKey(HKEY_CURRENT_USER);
    setKeyName(QStringLiteral("Software\\AppBar\\1.4\\Vemb"));
}

FormAlign::~FormAlign()
{
    VELMORA_PROC(Module, "Private Sub Class_Terminate()");
    ResetSystemKnowledge();
    modAlign::forget(this);
}

void FormAlign::ResetSystemKnowledge()
{
    VELMORA_PROC(Module, "Public Sub ResetSystemKnowledge()");
}

// During a drag the dragged edge wins, so an UpdateBar in the middle of one also stores that edge
// as the setting.
qint32 FormAlign::Edge() const
{
    return m_edgeDragging != EdgeNone ? m_edgeDragging : m_s.Edge;
}

void FormAlign::setSlideTime(qint32 v)
{
    VELMORA_PROC(Module, "Public Property Let SlideTime(ByVal Value As Long)");
    // SlideTime is also the timer's interval, so the timer has to be started anew with it.
    if (m_form)
        m_form->stopTimer();
    m_s.SlideTime = v;
    if (m_form)
        m_form->startTimer(v);
}

bool FormAlign::SaveSettings()
{
    VELMORA_PROC(Module, "Public Function SaveSettings() As Boolean");
    const std::optional<registry::Hive> hive = hiveOf(m_rootKey);
    if (!hive)
        return false;
    return registry::write(*hive, m_keyName, DefaultValue, m_s.toBytes());
}

bool FormAlign::LoadSettings()
{
    VELMORA_PROC(Module, "Public Function LoadSettings() As Boolean");
    const std::optional<registry::Hive> hive = hiveOf(m_rootKey);
    if (!hive)
        return false;
    const std::optional<QVariant> value = registry::read(*hive, m_keyName, DefaultValue);
    if (!value)
        return false;
    // The value's type is not looked at: a text value counts by its bytes in
    // the Windows code page. Any other length is refused and the record stays
    // as it was.
    QByteArray bytes;
    // A value of another type leaves the bytes empty, which fromBytes refuses. The code page has
    // one byte per character, so a text of 90 characters has the right length.
    if (value->typeId() == QMetaType::QByteArray)
        bytes = value->toByteArray();
    else if (value->typeId() == QMetaType::QString)
        bytes = QStringEncoder("windows-1252").encode(value->toString());
    const std::optional<AppBarSettings> loaded = AppBarSettings::fromBytes(bytes);
    if (!loaded)
        return false;
    // Only the record changes here; the window and the shell follow at the next UpdateBar.
    m_s = *loaded;
    return true;
}

void FormAlign::UpdateBar()
{
    VELMORA_PROC(Module, "Public Sub UpdateBar()");
    setEdge(Edge());
}

void FormAlign::setEdge(qint32 abEdge)
{
    VELMORA_PROC(Module, "Public Property Let Edge(ByVal abEdge As TAppBarEdge)");
    // The old slot is given back before the edge changes; otherwise a bar moved from left to right
    // would still block the left edge for other auto-hide bars.
    const qint32 held = GetAutohideEdge();
    if (held != EdgeNone)
        AppBarMessage3(ABM_SETAUTOHIDEBAR, held, 0);

    m_s.Edge = abEdge;
    if (abEdge == EdgeNone) {
        AppBarMessage1(ABM_REMOVE);
    } else if (abEdge == EdgeFloat) {
        // The empty rectangle gives up the strip the bar may have reserved while docked.
        Rect none;
        AppBarMessage4(ABM_SETPOS, EdgeFloat, 0, none);
        if (m_form)
            m_form->setGeometry(Rect{m_s.FloatLeft, m_s.FloatTop, m_s.FloatRight, m_s.FloatBottom});
    } else {
        const qint32 current = Edge();
        // Claimed even without auto-hide, so a docked bar holds its edge's slot when free.
        if (AppBarMessage3(ABM_SETAUTOHIDEBAR, current, -1) == 0 && AutoHide()) {
            // Cleared before AutoHide() is asked again below, so the bar goes on to reserve a
            // strip like any docked one. Without auto-hide a refused claim has no effect.
            setAutoHide(false);
            OnAppBarForcedToDocked();
        }
        Rect rc;
        GetRect(current, rc);
        if (AutoHide()) {
            // Empty, so no strip is kept for an auto-hide bar. EdgeLeft is only a filler:
            // AppBarRegistry takes the real edge from the slot, so the claim above must come
            // first.
            Rect none;
            AppBarMessage4(ABM_SETPOS, EdgeLeft, 0, none);
        } else {
            AppBarMessage4(ABM_SETPOS, abEdge, 0, rc);
        }
        AdjustLocationForAutohide(m_hiddenBarShown, rc);
        SlideWindow(rc);
    }

    if (m_form) {
        ZOrder z = ZOrder::NoTopmost;
        // An always-on-top bar drops to the bottom while a full-screen program is open, so as not
        // to cover it.
        if (AlwaysOnTop())
            z = m_fullScreenAppOpen ? ZOrder::Bottom : ZOrder::Topmost;
        m_form->setZOrder(z);
    }
    AppBarMessage1(ABM_ACTIVATE);
    OnAppBarStateChange(false, abEdge);

    const bool docked = abEdge >= EdgeLeft && abEdge <= EdgeBottom;
    // Asked before ModifyStyle, which can hide the window and so change the answer.
    const bool wasVisible = m_form && m_form->isVisible();
    bool changed = false;
    switch (m_s.TaskEntry) {
    case TaskEntryShow:
        changed = ModifyStyle(StyleWord::ExStyle, 0, AppWindowBit, 0, true);
        break;
    case TaskEntryHide:
        changed = ModifyStyle(StyleWord::ExStyle, AppWindowBit, 0, 0, true);
        break;
    // EdgeNone is neither docked nor floating and leaves the style as it was.
    case TaskEntryWhenFloating:
        if (docked)
            changed = ModifyStyle(StyleWord::ExStyle, AppWindowBit, 0, 0, true);
        else if (abEdge == EdgeFloat)
            changed = ModifyStyle(StyleWord::ExStyle, 0, AppWindowBit, 0, true);
        break;
    default:
        break;
    }
    // The change of the taskbar button hides the window; a bar the user saw stays in sight.
    if (changed && wasVisible)
        m_form->show();
}

void FormAlign::OnAppBarForcedToDocked()
{
    VELMORA_PROC(Module, "Public Sub OnAppBarForcedToDocked()");
    if (!m_form)
        return;
    m_form->showInformation(
        m_form->caption(),
        QStringLiteral("There is already an auto hidden window on this edge.") +
            QStringLiteral("\n\r") +
            QStringLiteral("Only one auto hidden window is allowed on each edge."));
}

void FormAlign::OnCreate()
{
    VELMORA_PROC(Module, "Public Sub OnCreate()");
    if (m_form) {
        m_form->startTimer(m_s.SlideTime);
        // Recorded before UpdateBar can move the window. It overwrites a floating place loaded
        // earlier, so settings read before Extends lose theirs.
        const Rect rc = m_form->windowRect();
        m_s.FloatLeft = rc.left;
        m_s.FloatTop = rc.top;
        m_s.FloatRight = rc.right;
        m_s.FloatBottom = rc.bottom;
    }
    // Must come before UpdateBar: AppBarRegistry refuses ABM_SETPOS for a bar it does not know.
    AppBarMessage1(ABM_NEW);
    UpdateBar();
}

void FormAlign::OnDestroy()
{
    VELMORA_PROC(Module, "Public Sub OnDestroy()");
    if (m_form)
        m_form->stopTimer();
    // Frees the slot and removes the bar, but also sets the stored edge to EdgeNone, so
    // SaveSettings has to run earlier if the edge is to be kept.
    setEdge(EdgeNone);
}

qint32 FormAlign::OnAppBarCallbackMsg(qint32 wParam, qint32 lParam)
{
    VELMORA_PROC(
        Module,
        "Public Function OnAppBarCallbackMsg(ByVal wParam As Long, ByVal lParam As Long) As Long");
    switch (wParam) {
    case ABN_FULLSCREENAPP:
        OnABNFullScreenApp(lParam != 0);
        break;
    case ABN_POSCHANGED:
        OnABNPosChanged();
        break;
    case ABN_WINDOWARRANGE:
        OnABNWindowArrange(lParam != 0);
        break;
    default:
        break;
    }
    return 0;
}

void FormAlign::OnABNFullScreenApp(bool bOpen)
{
    VELMORA_PROC(Module, "Public Sub OnABNFullScreenApp(ByVal bOpen As Boolean)");
    m_fullScreenAppOpen = bOpen;
    UpdateBar();
}

void FormAlign::OnABNPosChanged()
{
    VELMORA_PROC(Module, "Public Sub OnABNPosChanged()");
    // Auto-hide and floating bars reserve no strip and need not make room. For a docked bar the
    // exchange dies down by itself, as AppBarRegistry sends no notice when ABM_SETPOS leaves the
    // strip unchanged.
    if (!AutoHide() && Edge() != EdgeFloat)
        UpdateBar();
}

void FormAlign::OnABNWindowArrange(bool)
{
    VELMORA_PROC(Module, "Public Sub OnABNWindowArrange(ByVal bBeginning As Boolean)");
}

void FormAlign::OnActivate(quint32 wParam)
{
    VELMORA_PROC(Module, "Public Sub OnActivate(ByVal wParam As Long)");
    if (wParam == 0)
        ShowHiddenAppBar(false);
    AppBarMessage1(ABM_ACTIVATE);
}

// A hooked window calls this when it moves, also for moves that setEdge makes. It must only
// report: placing the bar here would start setEdge again from within itself.
void FormAlign::OnWindowPosChanged()
{
    VELMORA_PROC(Module, "Public Sub OnWindowPosChanged()");
    AppBarMessage1(ABM_WINDOWPOSCHANGED);
}

void FormAlign::Extends(BarWindow* value)
{
    VELMORA_PROC(Module, "Public Sub Extends(ByVal Value As Form)");
    m_form = value;
    // Hooked before OnCreate, so that moves made there are already reported.
    modAlign::LinkCallback(value, this);
    OnCreate();
}

void FormAlign::Detach()
{
    VELMORA_PROC(Module, "Public Sub Detach()");
    // The window must still be alive here, as OnDestroy stops its timer and setEdge sets its place
    // in the window order.
    OnDestroy();
    // A bar whose window another bar has hooked since leaves that hook alone.
    if (modAlign::clsLinked() == this)
        modAlign::DetachCallback();
}

void dockAsLauncherBar(FormAlign& bar, BarWindow* window)
{
    bar.Extends(window);
    // The sizes are set before the final setEdge, and the width is read while the window still has
    // its old one: a window from 100 to 181 gives 81.
    bar.setSlideEffect(false);
    bar.setVertDockSize(80);
    // The window's width is already in pixels, the unit of every dock size.
    bar.setHorzDockSize(window ? window->windowRect().width() : 0);
    bar.setEdge(EdgeRight);
}

} // namespace velmora::appbar
