/*
 * Keeps the button's face as an image and turns window events into repaints and signals. Sizes,
 * palette and caption layout are derived first, Redraw decides whether a paint is due, paintInto
 * draws into m_surface, and paintEvent only copies that image to the window. Pointer and key
 * handlers emit their signal first and then act on the values the handlers left in the arguments.
 * Painting can be off, as while the button is hidden, and the calls that turn it on again force a
 * fresh paint.
 */
#include "controls/button/Zuvaro.h"

#include "controls/button/ButtonPainter.h"
#include "controls/button/ZuvaroInput.h"
#include "common/widgets/PaintedText.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>

#include <cmath>

namespace velmora::controls {

Zuvaro::Zuvaro(QWidget* parent) : QWidget(parent)
{
    // Without tracking, moves with no button held would not arrive, and mouseMoveEvent starts the
    // hover from exactly those.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background, so paintEvent has to cover the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    InitProperties(QString());
}

Zuvaro::~Zuvaro()
{
    m_paintEnabled = false;
}

void Zuvaro::InitProperties(const QString& displayName)
{
    setEnabled(true);
    m_showFocusRect = true;
    m_useMaskColor = true;
    m_caption = displayName;
    m_buttonType = 2;
    m_colorScheme = UseWindows;
    // The palette must exist before the next two lines, which take the face and text colours from
    // it.
    MakePalette();
    m_backColor = m_backOver = m_palette.FaceColor;
    m_foreColor = m_foreOver = m_palette.TextColor;
    m_maskColor = 0xC0C0C0;
    LayoutCaption();
}

// ---- derived data ----------------------------------------------------------

void Zuvaro::MakePalette()
{
    // The inputs are a snapshot of the current members, so after a change to one of them m_palette
    // is stale until this runs again.
    PaletteInputs in;
    in.ColorScheme = m_colorScheme;
    in.BackColor = m_backColor;
    in.ForeColor = m_foreColor;
    in.ForeOver = m_foreOver;
    in.MaskColor = m_maskColor;
    in.ButtonType = m_buttonType;
    in.SoftBevel = m_softBevel;
    if (m_colorScheme == UseContainer) {
        const QWidget* host = parentWidget();
        // A button without a parent takes its container colours from the application palette.
        const QPalette pal = host ? host->palette() : QGuiApplication::palette();
        in.ContainerBack = fromQColor(pal.color(host ? host->backgroundRole() : QPalette::Window));
        in.ContainerText =
            fromQColor(pal.color(host ? host->foregroundRole() : QPalette::WindowText));
    }
    m_palette = controls::MakePalette(in);
}

QVariantList Zuvaro::paintedTexts() const
{
    if (m_caption.isEmpty())
        return {};
    // Where and in which font the face at rest draws it; pressed, it moves a
    // pixel down and right.
    const CaptionFace face = upCaptionFace(faceInputs());
    return widgets::toVariantList(
        {{m_caption, face.layout.CaptionRect(), face.font, kCaptionDrawFlags}});
}

void Zuvaro::LayoutCaption()
{
    const bool hasPicture = !m_pictureNormal.isNull() || !m_pictureOver.isNull();
    // The previous layout goes in as the last argument and is replaced by the result, so the calls
    // build on one another.
    m_layout = controls::LayoutCaption(m_w, m_h, m_picturePosition, m_pictureSize, hasPicture,
                                       m_caption, font(), m_layout);
}

void Zuvaro::MeasurePicture()
{
    if (m_pictureNormal.isNull()) {
        m_pictureSize = QSize(0, 0);
        return;
    }
    // The size is in logical pixels: a picture 48 pixels wide with a device pixel ratio of 2
    // counts as 24. In the default rounding mode halves go to the even number, so 12.5 becomes 12
    // and 13.5 becomes 14.
    const QSizeF s = m_pictureNormal.deviceIndependentSize();
    m_pictureSize = QSize(int(std::nearbyint(s.width())), int(std::nearbyint(s.height())));
}

void Zuvaro::SetAccessKey()
{
    // The old grab goes first; otherwise the key of an earlier caption would keep reaching this
    // button. An id of 0 means that nothing is grabbed.
    if (m_shortcutId != 0)
        releaseShortcut(m_shortcutId);
    m_shortcutId = 0;
    m_accessKey = accessKeyOf(m_caption);
    if (!m_accessKey.isNull())
        m_shortcutId = grabShortcut(QKeySequence(QStringLiteral("Alt+") + m_accessKey.toUpper()));
}

void Zuvaro::CaptureBackground()
{
    QWidget* host = parentWidget();
    if (!host || !m_hasBackgroundSurface)
        return;
    // Shrinking and restoring the button raises resize events; the flag makes handleResize ignore
    // them, so the cached size, layout and mask survive the capture.
    m_capturingBackground = true;
    const QRect area = geometry();
    // With no height the button hides nothing of the parent's pixels.
    resize(area.width(), 0);
    QImage shot = host->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    // The grab is in device pixels. On a screen with ratio 2, a 100 by 30 button gives a 200 by 60
    // image, which is scaled back to 100 by 30.
    if (shot.size() != area.size())
        shot = shot.scaled(area.size());
    // A failed grab keeps the background captured before.
    if (!shot.isNull())
        m_background = shot;
    resize(area.size());
    m_capturingBackground = false;
}

void Zuvaro::handleResize()
{
    if (m_capturingBackground)
        return;
    // The cached size comes first, because the inner rectangle, layout and region below are all
    // computed from it.
    m_w = width();
    m_h = height();
    m_innerRect = innerRectFor(m_buttonType, m_w, m_h);
    LayoutCaption();
    m_region = MakeRegion(m_buttonType, m_w, m_h);
    if (!m_region.isEmpty())
        setMask(m_region);
    else if (m_w > 0 && m_h > 0)
        // An empty mask would mean no mask at all; one pixel beside the window
        // leaves none of it to paint or to take the pointer.
        setMask(QRegion(-1, -1, 1, 1));
    else
        clearMask();
    if (m_h != 0)
        Redraw(0, true);
}

bool Zuvaro::IsMouseOver(QPoint local) const
{
    if (!isEnabled() || !rect().contains(local))
        return false;
    // Corners outside the shaped region do not count as the button, even though they lie within
    // its rectangle.
    if (!m_region.contains(local))
        return false;
    const QWidget* top = window();
    if (top == this)
        return true;
    // Asking the top window which child is at the point also rules out a sibling lying over the
    // button. A button that is its own window was answered above, since childAt would look only
    // among its children.
    return top->childAt(mapTo(top, local)) == this;
}

// ---- painting --------------------------------------------------------------

void Zuvaro::Redraw(int state, bool force)
{
    // A checked button stays down: with the value on, a request for state 0 is painted and
    // recorded as 2.
    if (m_checkBoxBehaviour && m_value)
        state = 2;
    if (!(force || m_caption != m_lastCaption || state != m_lastState))
        return;
    // Leaving before the state and caption are recorded keeps the change pending. A caption
    // changed while painting is off still differs from m_lastCaption, so the next unforced call
    // paints it.
    if (m_h == 0 || !m_paintEnabled)
        return;
    m_lastState = state;
    m_lastCaption = m_caption;
    paintInto(m_surface, state);
    update();
}

void Zuvaro::paintInto(QImage& image, int state)
{
    if (image.size() != QSize(m_w, m_h) || image.format() != QImage::Format_RGB32)
        image = QImage(m_w, m_h, QImage::Format_RGB32);
    image.fill(Qt::black);
    // Under "Custom" a hovered paint takes its colours from BackOver.
    const bool swap = m_isOver && m_colorScheme == Custom;
    // MakePalette reads m_backColor, so the hover colour is put there for one paint. Both the
    // member and the palette are put back afterwards, or BackColor would report the hover colour
    // and the face at rest would keep it.
    const uint kept = m_backColor;
    if (swap) {
        m_backColor = m_backOver;
        MakePalette();
    }
    paintFace(image, faceInputs(), state, m_lastCaptionStyle);
    if (swap) {
        m_backColor = kept;
        MakePalette();
    }
}

FaceInputs Zuvaro::faceInputs() const
{
    FaceInputs in;
    in.W = m_w;
    in.H = m_h;
    in.ButtonType = m_buttonType;
    in.Enabled = isEnabled();
    in.IsOver = m_isOver;
    in.HasFocus = m_hasFocus;
    in.ShowFocusRect = m_showFocusRect;
    in.DisplayAsDefault = m_displayAsDefault;
    in.ColorScheme = m_colorScheme;
    in.SoftBevel = m_softBevel;
    in.SpecialEffect = m_specialEffect;
    in.PicturePosition = m_picturePosition;
    in.UseMaskColor = m_useMaskColor;
    in.UseGreyscale = m_useGreyscale;
    in.pal = m_palette;
    in.layout = m_layout;
    in.Caption = m_caption;
    in.font = font();
    in.PictureNormal = m_normalImage;
    in.PictureOver = m_overImage;
    in.pictureSize = m_pictureSize;
    in.InnerRect = m_innerRect;
    // This points into the button rather than copying, so the inputs must not be kept beyond the
    // button's life. Null means that no background was set up.
    in.background = m_hasBackgroundSurface ? &m_background : nullptr;
    return in;
}

QImage Zuvaro::renderImage(int state)
{
    // Qt holds back the resize event of a hidden widget until it is shown, so the cached size may
    // be behind the real one here.
    if (QSize(m_w, m_h) != size())
        handleResize();
    if (m_checkBoxBehaviour && m_value)
        state = 2;
    QImage image;
    if (m_h == 0 || m_w == 0)
        return image;
    paintInto(image, state);
    return image;
}

void Zuvaro::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Before the first paint there is no image yet, and the plain face colour stands in for it.
    if (m_surface.isNull())
        p.fillRect(rect(), toQColor(m_palette.FaceColor));
    else
        p.drawImage(QPoint(0, 0), m_surface);
}

void Zuvaro::DisableRefresh()
{
    m_paintEnabled = false;
}

void Zuvaro::Refresh()
{
    // The capture comes before the redraw, which then draws over the parent's current pixels.
    if (m_buttonType == 11)
        CaptureBackground();
    MakePalette();
    LayoutCaption();
    m_paintEnabled = true;
    Redraw(m_lastState, true);
}

void Zuvaro::AmbientChanged()
{
    MakePalette();
    Redraw(m_lastState, true);
}

void Zuvaro::setAmbientDisplayAsDefault(bool on)
{
    m_displayAsDefault = on;
    AmbientChanged();
}

// ---- window events ---------------------------------------------------------

bool Zuvaro::event(QEvent* e)
{
    if (e->type() == QEvent::Shortcut) {
        auto* se = static_cast<QShortcutEvent*>(e);
        if (m_shortcutId != 0 && se->shortcutId() == m_shortcutId) {
            // The access key counts as a left click. clickHandling refuses any other last button,
            // so a preceding right press would otherwise block it.
            m_lastButton = 1;
            clickHandling();
            return true;
        }
    }
    return QWidget::event(e);
}

void Zuvaro::resizeEvent(QResizeEvent*)
{
    handleResize();
}

void Zuvaro::showEvent(QShowEvent*)
{
    if (m_buttonType == 11) {
        // The surface is created on the first show with this type; until then CaptureBackground
        // returns at once. The face colour fills it in case the grab yields nothing.
        if (!m_hasBackgroundSurface) {
            m_hasBackgroundSurface = true;
            m_background = QImage(m_w, m_h, QImage::Format_RGB32);
            m_background.fill(toQColor(m_palette.FaceColor));
        }
        CaptureBackground();
    }
    m_paintEnabled = true;
    MakePalette();
    // Forced, because changes made while hidden were not painted and the state alone may look
    // unchanged.
    Redraw(0, true);
}

void Zuvaro::hideEvent(QHideEvent*)
{
    m_paintEnabled = false;
}

void Zuvaro::changeEvent(QEvent* e)
{
    switch (e->type()) {
    case QEvent::EnabledChange:
        // A disabled window is never under the pointer: the hover ends here,
        // and the face is drawn disabled rather than hovered.
        if (!isEnabled() && m_overWatch)
            pointerLeft();
        else
            Redraw(0, true);
        break;
    case QEvent::PaletteChange:
        AmbientChanged();
        break;
    case QEvent::FontChange:
        // Text measurements depend on the font, so the layout is renewed before the face is drawn.
        LayoutCaption();
        Redraw(m_lastState, true);
        break;
    default:
        break;
    }
    QWidget::changeEvent(e);
}

void Zuvaro::focusInEvent(QFocusEvent*)
{
    m_hasFocus = true;
    Redraw(m_lastState, true);
}

void Zuvaro::focusOutEvent(QFocusEvent*)
{
    m_hasFocus = false;
    Redraw(m_lastState, true);
}

// ---- pointer ---------------------------------------------------------------

void Zuvaro::press(short button, short shift, float x, float y)
{
    emit MouseDown(button, shift, x, y);
    // Read after the signal, so a handler decides what the press was. One that changes Button from
    // 1 to 2 stops the face from going down and the later release from raising Click.
    m_lastButton = quint8(button);
    if (m_lastButton != 2)
        Redraw(2, false);
}

void Zuvaro::mousePressEvent(QMouseEvent* e)
{
    m_skipNextClick = false;
    press(buttonMask(e->button()), shiftMask(e->modifiers()), float(e->position().x()),
          float(e->position().y()));
}

void Zuvaro::mouseDoubleClickEvent(QMouseEvent*)
{
    // The second press of a double click raises no Click of its own.
    m_skipNextClick = true;
    if (m_lastButton == 1)
        press(1, 0, 0.0f, 0.0f);
}

void Zuvaro::mouseMoveEvent(QMouseEvent* e)
{
    short button = buttonMask(e->buttons());
    short shift = shiftMask(e->modifiers());
    float x = float(e->position().x());
    float y = float(e->position().y());
    emit MouseMove(button, shift, x, y);
    // Tested after the signal, so a handler that raises Button to 2 or more also stops the hover
    // handling.
    if (button >= 2)
        return;
    const bool over = IsMouseOver(e->position().toPoint());
    if (!over) {
        // Needed for a button dragged off while held: with no hover session running, pointerLeft
        // returns without painting and the face would stay down.
        Redraw(0, false);
        pointerLeft();
    } else if (button == 0 && !m_isOver) {
        m_overWatch = true;
        m_isOver = true;
        Redraw(0, true);
        emit MouseOver();
    } else if (button == 1) {
        // The flag is up only for this paint, which gives the pressed face its hover colours.
        // Since it is down again afterwards, the next move with no button held starts the hover
        // anew and emits MouseOver.
        m_isOver = true;
        Redraw(2, false);
        m_isOver = false;
    }
}

void Zuvaro::mouseReleaseEvent(QMouseEvent* e)
{
    short button = buttonMask(e->button());
    short shift = shiftMask(e->modifiers());
    float x = float(e->position().x());
    float y = float(e->position().y());
    emit MouseUp(button, shift, x, y);
    if (button != 2)
        Redraw(0, false);
    const bool skip = m_skipNextClick;
    m_skipNextClick = false;
    // A release away from the button raises no Click, and neither does one on a part covered by
    // another widget.
    if (!skip && IsMouseOver(e->position().toPoint()))
        clickHandling();
}

void Zuvaro::leaveEvent(QEvent*)
{
    pointerLeft();
}

void Zuvaro::pointerLeft()
{
    if (!m_overWatch)
        return;
    // Both flags drop before the redraw, so the face is painted without hover colours, and a
    // second call, say from leaveEvent after a move outside, emits nothing.
    m_overWatch = false;
    m_isOver = false;
    Redraw(0, true);
    emit MouseOut();
}

void Zuvaro::clickHandling()
{
    if (m_lastButton != 1 || !isEnabled())
        return;
    // The value flips before the redraw, because Redraw turns the 0 below into 2 when the value is
    // on.
    if (m_checkBoxBehaviour)
        m_value = !m_value;
    Redraw(0, true);
    // Paints at once instead of waiting for the event loop, so the new face is visible even while
    // a Click handler runs for long.
    repaint();
    emit Click();
}

// ---- keyboard --------------------------------------------------------------

void Zuvaro::keyPressEvent(QKeyEvent* e)
{
    short code = keyCodeOf(e);
    short shift = shiftMask(e->modifiers());
    emit KeyDown(code, shift);
    // Kept from after the signal, so a handler that changes KeyCode also changes which action
    // follows here and on release.
    m_lastKeyCode = quint8(code);
    switch (m_lastKeyCode) {
    case 32:
        Redraw(2, false);
        break;
    case 37:
    case 38:
        focusNextPrevChild(false);
        break;
    case 39:
    case 40:
        focusNextPrevChild(true);
        break;
    default:
        // Left to the host window (its default and cancel buttons).
        e->ignore();
        break;
    }
    const QString text = e->text();
    if (!text.isEmpty()) {
        short ascii = short(text.at(0).unicode());
        emit KeyPress(ascii);
    }
}

void Zuvaro::keyReleaseEvent(QKeyEvent* e)
{
    // A held key sends repeated releases; without this check holding the space bar would raise a
    // stream of clicks.
    if (e->isAutoRepeat())
        return;
    short code = keyCodeOf(e);
    short shift = shiftMask(e->modifiers());
    emit KeyUp(code, shift);
    // Both codes must match: if 32 was pressed in another widget and the focus then moved here,
    // its release raises no Click. The click does not go through clickHandling, which depends on
    // the last mouse button.
    if (m_lastKeyCode == 32 && code == 32) {
        if (m_checkBoxBehaviour)
            m_value = !m_value;
        Redraw(0, false);
        repaint();
        emit Click();
    }
}

} // namespace velmora::controls
