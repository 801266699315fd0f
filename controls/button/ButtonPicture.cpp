/*
 * Copies the button's picture onto the face pixel by pixel, with mask colour, tint, greyscale and
 * fade handled in blit(). pictureAndCaption() runs last in a paint pass and chooses the picture,
 * its offset and its treatment from the state and look. Effects are tinted copies of the same
 * picture drawn slightly shifted beneath it, so they have to come first. Positions are read from
 * m_layout.
 */
#include "controls/button/ButtonPainter.h"

#include <cmath>

namespace velmora::controls {

namespace {

QRgb rgbOf(OleColor c)
{
    return qRgb(redOf(c), greenOf(c), blueOf(c));
}

// Pictures with an alpha channel are drawn like icons: over a square in the
// mask colour, so their transparent parts take the mask colour.
QImage sourceFor(const QImage& picture, int w, int h, OleColor mask)
{
    // The buffer has PictureNormal's size even when the over picture is drawn, so a larger one is
    // cropped and a smaller one leaves the fill colour around it.
    QImage src(w, h, QImage::Format_RGB32);
    src.fill(picture.hasAlphaChannel() ? rgbOf(mask) : qRgb(0, 0, 0));
    QPainter p(&src);
    p.drawImage(QPoint(0, 0), picture);
    return src;
}

} // namespace

// The modes exclude each other in a fixed order: tint, greyscale, fade, then a plain copy.
// darkOnly matters just with a tint.
void FacePainter::blit(int x, int y, const QImage& picture, OleColor tint, bool tinted,
                       bool darkOnly, bool greyscale, bool fade)
{
    const int w = m_in.pictureSize.width();
    const int h = m_in.pictureSize.height();
    if (w <= 0 || h <= 0 || picture.isNull())
        return;
    const OleColor maskColor = m_pal.MaskRGB;
    const QRgb mask = rgbOf(maskColor);
    const QImage src = sourceFor(picture, w, h, maskColor);
    const QRgb tintRgb = rgbOf(tint);
    for (int j = 0; j < h; ++j) {
        const int sy = y + j;
        // Writing straight into scan lines bypasses the painter's clipping, so rows and columns
        // are checked here.
        if (sy < 0 || sy >= m_img.height())
            continue;
        const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(j));
        // Treats each target pixel as a 32-bit QRgb, so the surface has to be in such a format.
        QRgb* out = reinterpret_cast<QRgb*>(m_img.scanLine(sy));
        for (int i = 0; i < w; ++i) {
            const int sx = x + i;
            if (sx < 0 || sx >= m_img.width())
                continue;
            // Forcing the alpha byte makes the comparison with the opaque mask value depend on
            // colour alone.
            const QRgb pix = in[i] | 0xFF000000u;
            if (m_in.UseMaskColor && pix == mask)
                continue;
            const int r = qRed(pix), g = qGreen(pix), b = qBlue(pix);
            if (tinted) {
                // Leaves out the light parts of a disabled picture: (128,128,128) sums to 384 and
                // is drawn, (129,128,128) is skipped.
                if (darkOnly && r + g + b > 384)
                    continue;
                out[sx] = tintRgb;
            } else if (greyscale) {
                // The red share is rounded before the sum and the total once more: (10,20,30)
                // gives 3 + 11.8 + 3.3 = 18.1, so 18.
                const int v = int(std::nearbyint(std::nearbyint(r * 0.3) + g * 0.59 + b * 0.11));
                out[sx] = qRgb(v, v, v);
            } else if (fade) {
                const QRgb bg = out[sx];
                // Two parts picture to one part of what is already there: 255 over 192 gives 702 /
                // 3 = 234.
                out[sx] =
                    qRgb((2 * r + qRed(bg)) / 3, (2 * g + qGreen(bg)) / 3, (2 * b + qBlue(bg)) / 3);
            } else {
                out[sx] = pix;
            }
        }
    }
}

void FacePainter::pictureEffect(int offset, const QImage& picture)
{
    const int fxv = m_in.SpecialEffect;
    if (fxv < 1)
        return;
    OleColor base = m_pal.FaceColor;
    if (m_in.ButtonType == 3)
        base = m_pal.BrightFaceColor;
    else if (offset == -1 && m_in.ColorScheme != Custom)
        base = m_pal.HotFaceColor;
    const bool soft = m_in.SoftBevel;
    const OleColor lighter = ShiftColor(base, 40, false, soft);
    const OleColor darker = ShiftColor(base, -40, false, soft);
    const int x = m_layout.PictureLeft + offset;
    const int y = m_layout.PictureTop + offset;
    // Every effect has this lower right copy. Embossed and engraved add one at the upper left,
    // with light and dark exchanged between them, and zvShadowed stops here.
    blit(x + 1, y + 1, picture, fxv == zvEngraved ? lighter : darker, true, false, false, false);
    if (fxv == zvEmbossed)
        blit(x - 1, y - 1, picture, lighter, true, false, false, false);
    else if (fxv == zvEngraved)
        blit(x - 1, y - 1, picture, darker, true, false, false, false);
}

void FacePainter::pictureAndCaption(int pictureState)
{
    const QImage& normal = m_in.PictureNormal;
    // Without a normal picture the over picture isn't used either, and the caption needs no second
    // drawing because nothing has covered it.
    if (normal.isNull())
        return;
    const QImage& over = m_in.PictureOver;
    const int X = m_layout.PictureLeft;
    const int Y = m_layout.PictureTop;
    const int look = m_in.ButtonType;
    const auto colour = [&](const QImage& pic, int x, int y) {
        blit(x, y, pic, 0, false, false, false, false);
    };
    const auto silhouette = [&](const QImage& pic, int x, int y, OleColor c, bool darkOnly) {
        blit(x, y, pic, c, true, darkOnly, false, false);
    };

    if (pictureState == 0) {
        if (m_in.IsOver && look == 9) {
            // The picture is lifted by a pixel to the upper left and its shadow falls a pixel to
            // the lower right, so the shadow has to be drawn first.
            pictureEffect(-1, normal);
            silhouette(normal, X + 1, Y + 1, m_pal.ShadowColor, false);
            colour(normal, X - 1, Y - 1);
        } else if (m_in.IsOver) {
            const QImage& pic = over.isNull() ? normal : over;
            pictureEffect(0, pic);
            colour(pic, X, Y);
        } else {
            pictureEffect(0, normal);
            // With UseGreyscale set, look 9 isn't faded, since blit() tests greyscale first.
            blit(X, Y, normal, 0, false, false, m_in.UseGreyscale, look == 9);
        }
    } else if (pictureState == 1) {
        if (!over.isNull() && look != 9) {
            // Pressed pictures move one pixel with the face, except in looks 5 and 9, which keep
            // them in place.
            const int d = look == 5 ? 0 : 1;
            colour(over, X + d, Y + d);
        } else if (look != 5 && look != 9) {
            pictureEffect(1, normal);
            colour(normal, X + 1, Y + 1);
        } else {
            pictureEffect(0, normal);
            colour(normal, X, Y);
        }
    } else {
        if (look == 3) {
            blit(X + 1, Y + 1, normal, 0, false, false, true, false);
        } else if (look == 5 || look == 6 || look == 9) {
            silhouette(normal, X, Y, look == 9 ? S(m_pal.ShadowColor, 13) : m_pal.ShadowColor,
                       true);
        } else {
            // The light copy goes first, so the shadow coloured one covers it except along the
            // lower right edges, giving an etched look.
            silhouette(normal, X + 1, Y + 1, m_pal.HighlightColor, true);
            silhouette(normal, X, Y, m_pal.ShadowColor, true);
        }
    }

    // A background picture has just been painted over the caption, so the caption is drawn again
    // in the last style.
    if (m_in.PicturePosition == zvBackground)
        caption(m_lastStyle);
}

} // namespace velmora::controls
