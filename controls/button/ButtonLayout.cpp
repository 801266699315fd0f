/*
 * Turns a button's settings into plain values: a palette, a window region, an inner rectangle, a
 * caption and picture layout, and an access key. The functions keep no state and paint nothing, so
 * the same arguments give the same result, apart from system colours. Layout runs in two steps:
 * captionArea() gives the rectangle to wrap the text in, the caller measures the text there, and
 * placeCaption() centres the result. Both take the previous layout, because some fields are
 * carried over from it.
 */
#include "controls/button/ButtonLayout.h"

namespace velmora::controls {

ButtonPalette MakePalette(const PaletteInputs& in)
{
    ButtonPalette p;
    const bool soft = in.SoftBevel;
    // Writes into p through the capture, so a scheme that reads p.FaceColor has to call this
    // first. Negative amounts give the two shadows and positive ones the two lights.
    const auto shades = [&](OleColor face) {
        p.FaceColor = face;
        p.ShadowColor = ShiftColor(face, -64, false, soft);
        p.LightColor = ShiftColor(face, 31, false, soft);
        p.HighlightColor = ShiftColor(face, 47, false, soft);
        p.DarkShadowColor = ShiftColor(face, -192, false, soft);
    };
    switch (in.ColorScheme) {
    case Custom:
        shades(ToRGB(in.BackColor));
        p.TextColor = ToRGB(in.ForeColor);
        p.TextOverColor = ToRGB(in.ForeOver);
        p.HotBorderColor = ShiftColor(p.FaceColor, -128, false, soft);
        p.HotFaceColor = p.FaceColor;
        break;
    case ForceStandard:
        p.FaceColor = 0x00C0C0C0;
        p.ShadowColor = 0x00808080;
        p.LightColor = 0x00DFDFDF;
        p.HighlightColor = 0x00FFFFFF;
        p.DarkShadowColor = 0;
        p.TextColor = 0;
        p.TextOverColor = 0;
        p.HotBorderColor = 0x00800000;
        p.HotFaceColor = 0x00D1ADAD;
        break;
    case UseContainer:
        shades(ToRGB(in.ContainerBack));
        p.TextColor = ToRGB(in.ContainerText);
        p.TextOverColor = p.TextColor;
        p.HotBorderColor = SysColor(SysHighlight);
        p.HotFaceColor = BlendColor(p.HotBorderColor, 176);
        break;
    // UseWindows lands here, and so does a value outside the enum, so the palette is filled in for
    // unknown schemes too.
    default:
        p.FaceColor = SysColor(SysButtonFace);
        p.ShadowColor = SysColor(SysButtonShadow);
        p.LightColor = SysColor(Sys3DLight);
        p.HighlightColor = SysColor(SysButtonHighlight);
        p.DarkShadowColor = SysColor(Sys3DDarkShadow);
        p.TextColor = SysColor(SysButtonText);
        p.TextOverColor = p.TextColor;
        p.HotBorderColor = SysColor(SysHighlight);
        p.HotFaceColor = BlendColor(p.HotBorderColor, 176);
        break;
    }
    p.MaskRGB = ToRGB(in.MaskColor);
    // Has to follow the switch, since it is derived from the face colour chosen there. Look 3
    // alone asks for the other shift mode.
    p.BrightFaceColor = ShiftColor(p.FaceColor, 48, in.ButtonType == 3, soft);
    return p;
}

QRegion MakeRegion(int buttonType, int w, int h)
{
    QRegion r(0, 0, w, h);
    const auto cut = [&r](int x, int y, int cw, int ch) { r -= QRegion(x, y, cw, ch); };
    switch (buttonType) {
    case 1:
    case 14:
        cut(0, 0, 1, 1);
        cut(w - 1, 0, 1, 1);
        cut(0, h - 1, 1, 1);
        cut(w - 1, h - 1, 1, 1);
        break;
    case 5:
        cut(0, h - 1, 1, 1);
        cut(w - 1, 0, 1, 1);
        break;
    case 3:
    case 4:
        // Each corner loses three pixels, as the two strips share one: at the top right with w =
        // 10 these are (8,0), (9,0) and (9,1).
        cut(0, 0, 2, 1);
        cut(0, 0, 1, 2);
        cut(w - 2, 0, 2, 1);
        cut(w - 1, 0, 1, 2);
        cut(0, h - 1, 2, 1);
        cut(0, h - 2, 1, 2);
        cut(w - 2, h - 1, 2, 1);
        cut(w - 1, h - 2, 1, 2);
        break;
    case 13:
        return QRegion(0, 0, w, h, QRegion::Ellipse);
    default:
        break;
    }
    return r;
}

// Looks 7 to 13 get a margin of 3, look 14 one of 5 moved a pixel right and down, the rest 4. A
// 100 by 30 look 14 gives a 90 by 20 rectangle at (6,6). Small clients can give an empty or
// negative size, which callers have to expect.
QRect innerRectFor(int buttonType, int w, int h)
{
    const QRect client(0, 0, w, h);
    if (buttonType >= 7 && buttonType <= 13)
        return client.adjusted(3, 3, -3, -3);
    if (buttonType == 14)
        return client.adjusted(5, 5, -5, -5).translated(1, 1);
    return client.adjusted(4, 4, -4, -4);
}

QRect captionArea(int w, int h, int picturePosition, QSize picture, const CaptionLayout& previous)
{
    int l = 1, t = 1, r = w - 2, b = h - 2;
    switch (picturePosition) {
    case zvLeft:
        l = picture.width() + 1;
        break;
    case zvRight:
        r = w - picture.width() - 2;
        break;
    case zvTop:
        t = picture.height() + 1;
        break;
    case zvBottom:
        b = h - picture.height() - 2;
        break;
    case zvBackground:
        break;
    default:
        // An unknown position reuses the previous pressed rectangle as the wrapping area.
        l = previous.downLeft;
        t = previous.downTop;
        r = previous.downRight;
        b = previous.downBottom;
        break;
    }
    return QRect(l, t, r - l, b - t);
}

CaptionLayout placeCaption(int w, int h, int picturePosition, QSize picture, bool hasPicture,
                           const QString& caption, QRect area, QSize measured,
                           const CaptionLayout& previous)
{
    // Starting from the previous layout keeps the old picture position when there is no picture,
    // or when the position is unknown.
    CaptionLayout c = previous;
    c.left = area.x();
    c.top = area.y();
    c.right = c.left + measured.width();
    c.bottom = c.top + measured.height();

    int dx = 0, dy = 0;
    switch (picturePosition) {
    case zvRight:
        dx = (w - c.right - picture.width() - 4) / 2;
        dy = (h - c.bottom) / 2;
        break;
    case zvBottom:
        dx = (w - c.right) / 2;
        dy = (h - c.bottom - picture.height() - 4) / 2;
        break;
    case zvLeft:
    case zvTop:
    case zvBackground:
        // The area's offset already reserves room for the picture, so halving the remaining slack
        // centres both together. With w = 100, a 16 wide picture on the left and text 40 wide, the
        // area starts at 17, right is 57 and dx is 21. The text then spans 38 to 78 and the
        // picture starts at 18.
        dx = (w - c.right) / 2;
        dy = (h - c.bottom) / 2;
        break;
    default:
        break;
    }
    c.left += dx;
    c.right += dx;
    c.top += dy;
    c.bottom += dy;
    c.downLeft = c.left + 1;
    c.downTop = c.top + 1;
    c.downRight = c.right + 1;
    c.downBottom = c.bottom + 1;

    if (!hasPicture)
        return c;
    if (caption.trimmed().isEmpty() || picturePosition == zvBackground) {
        c.PictureLeft = (w - picture.width()) / 2;
        c.PictureTop = (h - picture.height()) / 2;
        return c;
    }
    switch (picturePosition) {
    case zvLeft:
        c.PictureLeft = c.left - picture.width() - 4;
        c.PictureTop = (h - picture.height()) / 2;
        break;
    case zvRight:
        c.PictureLeft = c.right + 4;
        c.PictureTop = (h - picture.height()) / 2;
        break;
    case zvTop:
        c.PictureLeft = (w - picture.width()) / 2;
        c.PictureTop = c.top - picture.height() - 2;
        break;
    case zvBottom:
        c.PictureLeft = (w - picture.width()) / 2;
        c.PictureTop = c.bottom + 2;
        break;
    default:
        break;
    }
    return c;
}

QChar accessKeyOf(const QString& caption)
{
    const QChar amp = QLatin1Char('&');
    if (caption.size() <= 1)
        return {};
    const qsizetype a = caption.indexOf(amp);
    if (a < 0 || a == caption.size() - 1)
        return {};
    if (caption.at(a + 1) != amp)
        return caption.at(a + 1).toLower();
    // Reached when the first ampersand is half of a pair, so the search resumes behind that pair.
    // In "A && &B" a is 2 and b is 5, which gives 'b'.
    const qsizetype b = caption.indexOf(amp, a + 2);
    if (b < 0 || b == caption.size() - 1)
        return {};
    if (caption.at(b + 1) == amp)
        return {};
    return caption.at(b + 1).toLower();
}

} // namespace velmora::controls
