/*
 * Draws the closed colour field into an image, turns Qt input into the control's own signals and
 * runs the palette. DrawFace renders the state and also sets the rectangles that the mouse
 * handlers test, so it has to run after each change of size or look. A left release opens the
 * palette without waiting for it; the chosen colour and the held-back Click arrive later through
 * paletteClosed. The properties that concern the palette are read when it is opened.
 */
#include "controls/colour-picker/ColorPicker.h"

#include "controls/button/ZuvaroInput.h"
#include "controls/colour-picker/AboutWindow.h"
#include "controls/colour-picker/frmColorPalette.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <climits>

namespace velmora::tintaro {

namespace {

// 1440 twips to the inch at 96 pixels to the inch. The two heights below come to 19 and 21 pixels.
constexpr int kTwipsPerPixel = 15;
constexpr int kMinHeight = 285 / kTwipsPerPixel;
constexpr int kNewHeight = 315 / kTwipsPerPixel;

} // namespace

ColorPicker::ColorPicker(QWidget* parent)
    : QWidget(parent), m_defaultCaption(QStringLiteral("Default")),
      m_moreColorsCaption(QStringLiteral("Mehr Farben..."))
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves would arrive only while a button is held, and MouseMove is to be
    // sent for the others too.
    setMouseTracking(true);
    // paintEvent copies an image that covers the whole field, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(width(), kNewHeight);
    // Qt holds the resize event back until the widget is shown, so the image and the rectangles
    // are set up here.
    DrawFace();
}

ColorPicker::~ColorPicker()
{
    // An open palette goes with the field, without reporting back to it.
    if (m_palette) {
        // Must come before the delete, so that a closing palette cannot call paletteClosed on a
        // field that is being destroyed.
        m_palette->disconnect(this);
        delete m_palette;
    }
}

QSize ColorPicker::sizeHint() const
{
    return QSize(100, kNewHeight);
}

// The setters call this after storing, so a slot that reads the property back gets the new value.
// They do not compare with the old one, so setting an equal value is reported too.
void ColorPicker::changed(const char* name)
{
    emit propertyChanged(QString::fromLatin1(name));
}

void ColorPicker::setColor(OleColor value)
{
    m_color = value;
    changed("Color");
    DrawFace();
}

// No redraw, as the face does not show this colour; DropDown hands it to the next palette.
void ColorPicker::setDefaultColor(OleColor value)
{
    m_defaultColor = value;
    changed("DefaultColor");
}

// Any value other than Flat is drawn as 3D.
void ColorPicker::setAppearance(int value)
{
    m_appearance = value;
    changed("Appearance");
    DrawFace();
}

void ColorPicker::setBackColor(OleColor value)
{
    m_backColor = value;
    changed("BackColor");
    DrawFace();
}

void ColorPicker::setShowDefault(bool value)
{
    m_showDefault = value;
    changed("ShowDefault");
}

void ColorPicker::setShowCustomColors(bool value)
{
    m_showCustomColors = value;
    changed("ShowCustomColors");
}

void ColorPicker::setShowMoreColors(bool value)
{
    m_showMoreColors = value;
    changed("ShowMoreColors");
}

void ColorPicker::setDefaultCaption(const QString& value)
{
    m_defaultCaption = value;
    changed("DefaultCaption");
}

void ColorPicker::setMoreColorsCaption(const QString& value)
{
    m_moreColorsCaption = value;
    changed("MoreColorsCaption");
}

void ColorPicker::setShowSysColorButton(bool value)
{
    m_showSysColorButton = value;
    changed("ShowSysColorButton");
}

void ColorPicker::setShowToolTips(bool value)
{
    m_showToolTips = value;
    changed("ShowToolTips");
}

void ColorPicker::About()
{
    AboutWindow about(this);
    about.exec();
}

// Repaints the whole image from the current state and asks for a paint event. With W = 100 and H =
// 21 the 3D look puts the drop button at {85, 2, 98, 19} and the swatch at {4, 4, 83, 17}; the
// flat look has the button at {85, 0, 100, 21}.
void ColorPicker::DrawFace()
{
    const int W = width(), H = height();
    // The image is allocated anew only when the size has changed.
    if (m_surface.size() != size())
        m_surface = QImage(size(), QImage::Format_RGB32);
    const bool threeD = m_appearance != Flat;
    QPainter p(&m_surface);
    fillRect(p, {0, 0, W, H}, toQColor(m_backColor));
    drawEdge(p, {0, 0, W, H}, threeD ? Edge::Sunken : Edge::SunkenOuterMono);

    // The symbol font of the original arrow is not on this platform; the
    // triangle is drawn instead.
    WinRect glyph;
    if (!threeD) {
        m_dropRect = {W - 15, 0, W, H};
        fillRect(p, m_dropRect, sysColor(kColorBtnFace));
        drawEdge(p, m_dropRect, Edge::SunkenOuterFlat);
        glyph = m_dropRect.adjusted(1, 0, 0, -1);
    } else {
        m_dropRect = {W - 15, 2, W - 2, H - 2};
        fillRect(p, m_dropRect, sysColor(kColorBtnFace));
        // A pressed button gets a flat edge, and its arrow rectangle starts two pixels further
        // right and ends one lower, so the arrow seems to move with it.
        drawEdge(p, m_dropRect, m_dropPressed ? Edge::RaisedFlat : Edge::Raised);
        glyph = m_dropPressed ? m_dropRect.adjusted(2, 0, 0, 0) : m_dropRect.adjusted(0, 0, 0, -1);
    }
    drawDropArrow(p, glyph, sysColor(kColorBtnText));

    m_swatchRect = threeD ? WinRect{4, 4, W - 17, H - 4} : WinRect{3, 3, W - 17, H - 3};
    fillRect(p, m_swatchRect, toQColor(m_color));
    frameRect(p, m_swatchRect, sysColor(kColorGrayText));
    // The painter has to let go of the image before drawFocusRect works on it directly.
    p.end();

    if (m_hasFocus)
        drawFocusRect(m_surface,
                      threeD ? WinRect{6, 6, W - 19, H - 6} : WinRect{5, 5, W - 19, H - 5});
    update();
}

void ColorPicker::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_surface);
}

// A height below 19 pixels is raised to 19. The event of that second resize passes the test, so
// the nesting ends there, but the host may hear Resize twice.
void ColorPicker::resizeEvent(QResizeEvent*)
{
    emit Resize();
    if (height() < kMinHeight)
        resize(width(), kMinHeight);
    DrawFace();
}

// The host hears MouseDown before the field changes. Positions go out in twips, so pixel 10
// becomes 150.
void ColorPicker::mousePressEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    emit MouseDown(controls::buttonMask(event->button()), controls::shiftMask(event->modifiers()),
                   float(pt.x() * kTwipsPerPixel), float(pt.y() * kTwipsPerPixel));
    // Remembered per button, so that a release counts as a click only if its press was here.
    m_pressed |= event->button();
    m_afterDoubleClick = false;
    if (event->button() == Qt::LeftButton && m_dropRect.containsInclusive(pt.x(), pt.y())) {
        m_dropPressed = true;
        DrawFace();
    }
}

// Qt sends this in place of the second press. The release after it still opens the palette if none
// is open.
void ColorPicker::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click: no MouseDown and no Click after it.
    m_pressed |= event->button();
    m_afterDoubleClick = true;
    emit DblClick();
}

void ColorPicker::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    emit MouseMove(controls::buttonMask(event->buttons()), controls::shiftMask(event->modifiers()),
                   float(pt.x() * kTwipsPerPixel), float(pt.y() * kTwipsPerPixel));
    // Leaving the drop button raises it. Coming back does not press it again, as only
    // mousePressEvent sets the flag.
    if (m_dropPressed && !m_dropRect.containsInclusive(pt.x(), pt.y())) {
        m_dropPressed = false;
        DrawFace();
    }
}

void ColorPicker::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pt = event->position().toPoint();
    emit MouseUp(controls::buttonMask(event->button()), controls::shiftMask(event->modifiers()),
                 float(pt.x() * kTwipsPerPixel), float(pt.y() * kTwipsPerPixel));
    const bool wasPressed = m_pressed.testFlag(event->button());
    m_pressed.setFlag(event->button(), false);
    // The far edges count as inside: on a field 100 wide, x = 100 is still accepted.
    const bool inside = pt.x() >= 0 && pt.y() >= 0 && pt.x() <= width() && pt.y() <= height();
    const bool click = wasPressed && inside && !m_afterDoubleClick;
    // Other buttons never open the palette, so their Click can go out at once.
    if (event->button() != Qt::LeftButton) {
        if (click)
            emit Click();
        return;
    }
    if (m_dropPressed) {
        m_dropPressed = false;
        DrawFace();
    }
    if (inside) {
        // The host hears of the click once the palette has closed.
        m_clickPending = click;
        // Returns while the palette is still open, so the pending flag has to be set before this
        // call.
        DropDown();
    }
}

// Does nothing while a palette is open, so there is at most one per field.
void ColorPicker::DropDown()
{
    if (m_palette)
        return;
    PaletteOptions o;
    o.DefaultColor = m_defaultColor;
    o.Color = m_color;
    o.DefaultCaption = m_defaultCaption;
    o.MoreColorsCaption = m_moreColorsCaption;
    o.ShowDefault = m_showDefault;
    o.ShowMoreColors = m_showMoreColors;
    o.ShowCustomColors = m_showCustomColors;
    o.ShowSysColorButton = m_showSysColorButton;
    o.ShowToolTips = m_showToolTips;
    auto* palette = new frmColorPalette(o, this);
    // The palette is placed in global coordinates, so the field's rectangle is converted first.
    const QRect field(mapToGlobal(QPoint(0, 0)), size());
    const QScreen* s = screen();
    // One past the last row: 1080 for a screen of that height at the top. Without a screen there
    // is no lower limit.
    const int screenBottom = s ? s->geometry().top() + s->geometry().height() : INT_MAX;
    palette->move(paletteTopLeft(field, palette->size(), screenBottom));
    connect(palette, &frmColorPalette::closed, this, &ColorPicker::paletteClosed);
    // Stored before the palette is shown, so that openPalette and paletteClosed find it from then
    // on.
    m_palette = palette;
    palette->show();
}

void ColorPicker::paletteClosed()
{
    frmColorPalette* palette = m_palette;
    // Cleared first, so the field counts as closed during the rest and a second call returns
    // early.
    m_palette = nullptr;
    if (!palette)
        return;
    // Taken over without a change notice to the host.
    if (!palette->IsCanceled())
        m_color = palette->SelectedColor();
    DrawFace();
    // This runs inside the palette's own signal, so deleting it at once would destroy an object
    // still in use.
    palette->deleteLater();
    if (m_clickPending) {
        // Reset before the signal, whose slot may open the palette again. By now the slot sees the
        // new colour and no open palette.
        m_clickPending = false;
        emit Click();
    }
}

// KeyDown comes first and goes out for each key press. KeyPress follows only if the key yields
// text whose first character is below 256, so arrow keys send none.
void ColorPicker::keyPressEvent(QKeyEvent* event)
{
    emit KeyDown(controls::keyCodeOf(event), controls::shiftMask(event->modifiers()));
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).unicode() < 256)
        emit KeyPress(static_cast<short>(text.at(0).unicode()));
}

void ColorPicker::keyReleaseEvent(QKeyEvent* event)
{
    emit KeyUp(controls::keyCodeOf(event), controls::shiftMask(event->modifiers()));
}

void ColorPicker::focusInEvent(QFocusEvent* event)
{
    // The palette taking the pointer is no loss of focus for the field.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    m_hasFocus = true;
    DrawFace();
}

// Popup changes are ignored here as in focusInEvent, so the focus frame stays while the palette is
// open.
void ColorPicker::focusOutEvent(QFocusEvent* event)
{
    if (event->reason() == Qt::PopupFocusReason)
        return;
    m_hasFocus = false;
    DrawFace();
}

} // namespace velmora::tintaro
