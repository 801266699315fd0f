/*
 * Paints the button's face into a QImage and holds the drawing primitives and the raised looks.
 * paintFace() builds a FacePainter for one pass: paint() fills the face, draws the disabled, down
 * or up look, and finishes with the picture. Within a look the order of calls is the stacking
 * order, so backgrounds come before the caption, and the focus rectangle inverts what is already
 * there. Inputs and palette are held by reference and must outlive the painter, while font and
 * layout are copies that look 14 exchanges for a while.
 */
#include "controls/button/ButtonPainter.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace velmora::controls {

namespace {

QColor qc(OleColor c)
{
    return QColor(redOf(c), greenOf(c), blueOf(c));
}

// Rounds halves to even, as the shades' amounts do.
int roundEven(float v)
{
    // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4, where adding a half and
    // truncating would give 3 and 4.
    return int(std::nearbyint(v));
}

} // namespace

// The caption style goes through by reference because it outlasts this painter:
// pictureAndCaption() reads it to draw the caption again over a background picture.
void paintFace(QImage& surface, const FaceInputs& in, int state, int& lastCaptionStyle)
{
    FacePainter(surface, in, state, lastCaptionStyle).paint();
}

FacePainter::FacePainter(QImage& surface, const FaceInputs& in, int state, int& lastCaptionStyle)
    : m_img(surface), m_in(in), m_pal(in.pal), m_state(state), m_lastStyle(lastCaptionStyle),
      m_p(&surface), W(in.W), H(in.H), m_layout(in.layout), m_font(in.font)
{
    m_p.setRenderHint(QPainter::Antialiasing, false);
    m_p.setFont(m_font);
}

FacePainter::~FacePainter() = default;

// Disabled takes precedence over the state. A state other than 0 or 2 leaves just the plain face
// fill, without caption or picture. The picture state passed on is 0 for up, 1 for down and 2 for
// disabled.
void FacePainter::paint()
{
    fill(0, 0, W, H, m_pal.FaceColor);
    int pictureState = 0;
    if (!m_in.Enabled) {
        disabled();
        pictureState = 2;
    } else if (m_state == 2) {
        down();
        pictureState = 1;
    } else if (m_state == 0) {
        up();
    } else {
        return;
    }
    pictureAndCaption(pictureState);
}

void FacePainter::fill(int x, int y, int w, int h, OleColor c)
{
    if (w > 0 && h > 0)
        m_p.fillRect(QRect(x, y, w, h), qc(c));
}

void FacePainter::frame(int x, int y, int w, int h, OleColor c)
{
    if (w <= 0 || h <= 0)
        return;
    fill(x, y, w, 1, c);
    fill(x, y + h - 1, w, 1, c);
    fill(x, y, 1, h, c);
    fill(x + w - 1, y, 1, h, c);
}

// The end point is left out in both directions, so callers pass one past the last pixel. From x1 =
// 5 to x2 = 2 the pixels 5, 4 and 3 are drawn, hence the x2 + 1. Equal points draw nothing.
void FacePainter::line(int x1, int y1, int x2, int y2, OleColor c)
{
    if (y1 == y2) {
        if (x2 > x1)
            fill(x1, y1, x2 - x1, 1, c);
        else if (x2 < x1)
            fill(x2 + 1, y1, x1 - x2, 1, c);
        return;
    }
    if (x1 == x2) {
        if (y2 > y1)
            fill(x1, y1, 1, y2 - y1, c);
        else
            fill(x1, y2 + 1, 1, y1 - y2, c);
        return;
    }
    // Bresenham, the end point left out.
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    // dy is kept negative so that one error term serves both axes. From (1,2) to (2,0) err starts
    // at -1, the pixels (1,2) and (2,1) are set, and the loop ends on (2,0) without drawing it.
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1, y = y1;
    while (x != x2 || y != y2) {
        pixel(x, y, c);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void FacePainter::pixel(int x, int y, OleColor c)
{
    // Looks compute positions such as W - 4 without checking the size, so on a tiny button they
    // can fall outside the image, where setPixel() must not be called.
    if (x >= 0 && y >= 0 && x < m_img.width() && y < m_img.height())
        m_img.setPixel(x, y, qc(c).rgb());
}

void FacePainter::corners(OleColor c)
{
    pixel(1, 1, c);
    pixel(1, H - 2, c);
    pixel(W - 2, 1, c);
    pixel(W - 2, H - 2, c);
}

void FacePainter::bevel(OleColor c1, OleColor c2, OleColor c3, OleColor c4, int inset, bool single)
{
    // Top and left stop one pixel short and the other two sides run the full length, so b owns
    // three of the corners and a just the top left one.
    const auto ring = [this](int i, OleColor a, OleColor b) {
        line(i, i, W - 1 - i, i, a);             // top, x = i .. W-2-i
        line(i, i, i, H - 1 - i, a);             // left, y = i .. H-2-i
        line(W - 1 - i, i, W - 1 - i, H - i, b); // right, y = i .. H-1-i
        line(i, H - 1 - i, W - i, H - 1 - i, b); // bottom, x = i .. W-1-i
    };
    const int i = std::abs(inset);
    ring(i, c1, c2);
    if (!single)
        ring(i + 1, c3, c4);
}

void FacePainter::ellipse(OleColor outline, OleColor fillColor)
{
    // The pen and brush are restored so that they don't leak into later drawing with the same
    // painter.
    m_p.save();
    m_p.setPen(QPen(qc(outline), 2));
    m_p.setBrush(qc(fillColor));
    m_p.drawEllipse(QRectF(0.5, 0.5, W - 1.0, H - 1.0));
    m_p.restore();
}

void FacePainter::focus()
{
    if (!m_in.ShowFocusRect || !m_in.HasFocus)
        return;
    // A dotted rectangle of inverted pixels, every second pixel of the border.
    const QRect r = m_in.InnerRect;
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const auto invert = [this](int x, int y) {
        // Testing x + y keeps the dots alternating around the corners. Flipping the colour bits
        // turns 0xC0C0C0 into 0x3F3F3F, so the dots depend on what was painted before.
        if (x >= 0 && y >= 0 && x < m_img.width() && y < m_img.height() && (x + y) % 2 == 0)
            m_img.setPixel(x, y, m_img.pixel(x, y) ^ 0x00FFFFFFu);
    };
    for (int x = r.left(); x <= r.right(); ++x) {
        invert(x, r.top());
        // A rectangle one pixel high would otherwise be inverted twice and show nothing. For the
        // same reason the side loop leaves out the top and bottom rows and checks for a single
        // column.
        if (r.bottom() != r.top())
            invert(x, r.bottom());
    }
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        invert(r.left(), y);
        if (r.right() != r.left())
            invert(r.right(), y);
    }
}

void FacePainter::upLook3()
{
    const OleColor bf = m_pal.BrightFaceColor;
    // The face darkens by 25 from top to bottom whatever the height. With H = 20 the step is 1.25,
    // so row 2 is shifted by 2.5, rounded to 2. Row 0 is left to the frame below, and row H is
    // clipped.
    const float step = 25.0f / float(H);
    for (int i = 1; i <= H; ++i)
        line(0, i, W, i, Sb(bf, -roundEven(float(i) * step)));
    captionUp();
    frame(0, 0, W, H, 0x00733C00);
    corners(0x007B4D10);
    struct Ring
    {
        OleColor outer, bottom, top, second, inner;
    };
    static constexpr Ring hover{0x0031B2FF, 0x000096E7, 0x00CEF3FF, 0x008CDBFF, 0x006BCBFF};
    static constexpr Ring focused{0x00E7AE8C, 0x00EF826B, 0x00FFE7CE, 0x00F7D7BD, 0x00F0D1B5};
    const Ring* ring = nullptr;
    // Hover wins over focus, and the focused ring also needs ShowFocusRect. With either ring the
    // shaded edge lines further down are skipped.
    if (m_in.IsOver)
        ring = &hover;
    else if ((m_in.HasFocus || m_in.DisplayAsDefault) && m_in.ShowFocusRect)
        ring = &focused;
    if (ring) {
        frame(1, 2, W - 2, H - 4, ring->outer);
        line(2, H - 2, W - 2, H - 2, ring->bottom);
        line(2, 1, W - 2, 1, ring->top);
        line(1, 2, W - 1, 2, ring->second);
        line(2, 3, 2, H - 3, ring->inner);
        line(W - 3, 3, W - 3, H - 3, ring->inner);
        return;
    }
    line(2, H - 2, W - 2, H - 2, Sb(bf, -48));
    line(1, H - 3, W - 2, H - 3, Sb(bf, -32));
    line(W - 2, 2, W - 2, H - 2, Sb(bf, -36));
    line(W - 3, 3, W - 3, H - 3, Sb(bf, -24));
    line(2, 1, W - 2, 1, Sb(bf, 16));
    line(1, 2, W - 2, 2, Sb(bf, 10));
    line(1, 2, 1, H - 2, Sb(bf, -5));
    line(2, 3, 2, H - 3, Sb(bf, -10));
}

// Shared by the up and disabled states, which differ just in the caption style passed in. The
// edges are drawn after the caption and so lie on top of it.
void FacePainter::look4Up(int captionStyle)
{
    const ButtonPalette& p = m_pal;
    fill(1, 1, W - 2, H - 2, p.LightColor);
    caption(captionStyle);
    frame(0, 0, W, H, p.DarkShadowColor);
    corners(p.DarkShadowColor);
    line(1, 2, 2, 0, p.FaceColor);
    line(3, 2, W - 3, 2, p.HighlightColor);
    line(2, 2, 2, H - 3, p.HighlightColor);
    pixel(3, 3, p.HighlightColor);
    line(W - 3, 1, W - 3, H - 3, p.FaceColor);
    line(1, H - 3, W - 3, H - 3, p.FaceColor);
    pixel(W - 4, H - 4, p.FaceColor);
    line(W - 2, 2, W - 2, H - 2, p.ShadowColor);
    line(2, H - 2, W - 2, H - 2, p.ShadowColor);
    pixel(W - 3, H - 3, p.ShadowColor);
}

void FacePainter::look14Gradient()
{
    // Same scheme as look 3 with a range of 58: at H = 29 the step is 2 and row 10 is shifted by
    // -20.
    const float step = 58.0f / float(H);
    for (int i = 1; i <= H; ++i)
        line(0, i, W, i, S(m_pal.HighlightColor, -roundEven(float(i) * step)));
}

void FacePainter::look14Frame()
{
    frame(0, 0, W, H, S(m_pal.ShadowColor, -50));
    frame(1, 1, W - 2, H - 2, S(m_pal.FaceColor, -9));
    fill(2, 2, W - 4, 2, m_pal.HighlightColor);
    fill(2, 4, 2, H - 6, m_pal.HighlightColor);
}

void FacePainter::look5CaptionFrame()
{
    if (m_in.HasFocus && m_in.ShowFocusRect)
        frame(m_layout.left - 2, m_layout.top - 1, m_layout.CaptionWidth() + 4,
              m_layout.CaptionHeight() + 2, 0x00CC9999);
}

void FacePainter::background()
{
    // Without a background image the face fill from paint() stays visible.
    if (m_in.background && !m_in.background->isNull())
        m_p.drawImage(QPoint(0, 0), *m_in.background, QRect(0, 0, W, H));
}

// Draws the raised look for the button type. A type without a case, such as 10, adds nothing to
// the face fill.
void FacePainter::up()
{
    const ButtonPalette& p = m_pal;
    const bool over = m_in.IsOver;
    switch (m_in.ButtonType) {
    case 1:
        captionUp();
        bevel(p.HighlightColor, p.ShadowColor, p.HighlightColor, p.ShadowColor, 1);
        frame(0, 0, W, H, p.DarkShadowColor);
        focus();
        break;
    case 2:
        captionUp();
        // The default button's bevel moves in by one pixel to leave the outermost ring to the dark
        // frame.
        if (m_in.ShowFocusRect && m_in.DisplayAsDefault) {
            bevel(p.HighlightColor, p.DarkShadowColor, p.LightColor, p.ShadowColor, 1);
            focus();
            frame(0, 0, W, H, p.DarkShadowColor);
        } else {
            bevel(p.HighlightColor, p.DarkShadowColor, p.LightColor, p.ShadowColor, 0);
        }
        break;
    case 3:
        upLook3();
        break;
    case 4:
        look4Up(over ? 1 : 0);
        break;
    case 5:
        fill(1, 1, W - 1, H - 1, S(p.FaceColor, 12));
        captionUp();
        // Two frames offset by one pixel give the etched edge. The dark one goes second and wins
        // where they cross, and those two crossings, bottom left and top right, are then
        // lightened.
        frame(1, 1, W - 1, H - 1, p.HighlightColor);
        frame(0, 0, W - 1, H - 1, S(p.ShadowColor, -26));
        pixel(1, H - 2, S(p.ShadowColor, 26));
        pixel(W - 2, 1, S(p.ShadowColor, 26));
        look5CaptionFrame();
        break;
    case 6:
        captionUp();
        bevel(S(p.LightColor, 8), p.ShadowColor, S(p.LightColor, 8), p.ShadowColor, 0);
        focus();
        break;
    case 7:
        captionUp();
        bevel(p.HighlightColor, p.ShadowColor, 0, 0, 0, true);
        focus();
        break;
    case 8:
        captionUp();
        if (over)
            bevel(p.HighlightColor, p.ShadowColor, 0, 0, 0, true);
        focus();
        break;
    case 9:
        // The hot face has to go under the caption and the hot border over it, which is why the
        // test appears twice.
        if (over)
            fill(1, 1, W, H, p.HotFaceColor);
        captionUp();
        if (over)
            frame(0, 0, W, H, p.HotBorderColor);
        focus();
        break;
    case 11:
        background();
        captionUp();
        focus();
        break;
    case 12:
        captionUp();
        if (over)
            bevel(p.HighlightColor, p.DarkShadowColor, p.LightColor, p.ShadowColor, 0);
        focus();
        break;
    case 13:
        ellipse(over ? p.ShadowColor : p.FaceColor, p.FaceColor);
        captionUp();
        break;
    case 14: {
        if (over)
            fill(0, 0, W, H, p.LightColor);
        else
            look14Gradient();
        // The caption alone takes the default button's font and layout.
        CaptionFace face = upCaptionFace(m_in);
        std::swap(m_font, face.font);
        std::swap(m_layout, face.layout);
        captionUp();
        // Swapping back matters: the picture is placed from m_layout after this look is done, and
        // must use the button's own layout and not the caption's.
        std::swap(m_font, face.font);
        std::swap(m_layout, face.layout);
        look14Frame();
        focus();
        break;
    }
    default:
        break;
    }
}

} // namespace velmora::controls
