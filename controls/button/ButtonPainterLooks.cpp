/*
 * Draws the pressed and disabled looks that paint() selects, on top of the face fill it has
 * already made. down() mostly mirrors up() with light and shadow exchanged, which makes the face
 * look sunken, while disabled() keeps raised or flat edges and changes the caption style. Neither
 * draws the picture, which follows once they return. The caption style numbers passed here tell
 * caption() which appearance is wanted.
 */
#include "controls/button/ButtonPainter.h"

#include <cmath>

// The down and disabled appearances.
namespace velmora::controls {

void FacePainter::downLook3()
{
    const OleColor bf = m_pal.BrightFaceColor;
    // Most pressed shades start from this darker base, except the inner right line, which uses the
    // bright face itself.
    const OleColor f = Sb(bf, -32);
    const float step = 25.0f / float(H);
    for (int i = 1; i <= H; ++i)
        line(0, H - i, W, H - i, Sb(f, -int(std::nearbyint(float(i) * step))));
    caption(2);
    frame(0, 0, W, H, 0x00733C00);
    corners(0x007B4D10);
    line(2, H - 2, W - 2, H - 2, Sb(f, 16));
    line(1, H - 3, W - 2, H - 3, Sb(f, 10));
    line(W - 2, 2, W - 2, H - 2, Sb(f, 5));
    line(W - 3, 3, W - 3, H - 3, bf);
    line(2, 1, W - 2, 1, Sb(f, -32));
    line(1, 2, W - 2, 2, Sb(f, -24));
    line(1, 2, 1, H - 2, Sb(f, -32));
    line(2, 2, 2, H - 2, Sb(f, -22));
}

void FacePainter::down()
{
    const ButtonPalette& p = m_pal;
    const bool over = m_in.IsOver;
    switch (m_in.ButtonType) {
    case 1:
        caption(2);
        bevel(p.ShadowColor, p.HighlightColor, p.ShadowColor, p.HighlightColor, 1);
        frame(0, 0, W, H, p.DarkShadowColor);
        focus();
        break;
    case 2:
        caption(2);
        // A pressed default button gets two flat frames in place of the bevel.
        if (m_in.ShowFocusRect && m_in.DisplayAsDefault) {
            frame(0, 0, W, H, p.DarkShadowColor);
            frame(1, 1, W - 2, H - 2, p.ShadowColor);
            focus();
        } else {
            bevel(p.DarkShadowColor, p.HighlightColor, p.ShadowColor, p.LightColor, 0);
        }
        break;
    case 3:
        downLook3();
        break;
    case 4: {
        const OleColor sh = p.ShadowColor;
        fill(1, 1, W - 2, H - 2, S(sh, -16));
        // The caption gets the colour just filled in as its effect base, since this look no longer
        // shows the palette's face colour. Keep the two shades equal.
        caption(2, S(sh, -16), true);
        frame(0, 0, W, H, p.DarkShadowColor);
        frame(1, 1, W - 2, H - 2, S(sh, -64));
        frame(2, 2, W - 4, H - 4, S(sh, -32));
        pixel(2, 2, S(sh, -64));
        pixel(3, 3, S(sh, -32));
        corners(p.DarkShadowColor);
        line(W - 3, 1, W - 3, H - 3, sh);
        line(1, H - 3, W - 2, H - 3, sh);
        pixel(W - 4, H - 4, sh);
        line(W - 2, 3, W - 2, H - 2, S(sh, -16));
        line(3, H - 2, W - 2, H - 2, S(sh, -16));
        // A diagonal of two pixels, (W-2, H-3) and (W-3, H-2), as the end point is left out. It
        // rounds the bottom right corner and has to follow the straight lines that cross there.
        line(W - 2, H - 3, W - 4, H - 1, S(sh, -32));
        pixel(2, H - 2, S(sh, -32));
        pixel(W - 2, 2, S(sh, -32));
        break;
    }
    case 5:
        fill(1, 1, W - 2, H - 2, S(p.ShadowColor, 16));
        // The dark frame stops one pixel short on the right and bottom, leaving that column and
        // row for the highlight lines.
        frame(0, 0, W - 1, H - 1, S(p.ShadowColor, -26));
        line(W - 1, 1, W - 1, H, p.HighlightColor);
        line(1, H - 1, W - 1, H - 1, p.HighlightColor);
        plainCaption(p.TextOverColor);
        look5CaptionFrame();
        break;
    case 6:
        caption(2);
        bevel(p.ShadowColor, S(p.LightColor, 8), p.ShadowColor, S(p.LightColor, 8), 0);
        focus();
        break;
    case 7:
    case 8:
        caption(2);
        bevel(p.ShadowColor, p.HighlightColor, 0, 0, 0, true);
        focus();
        break;
    case 9:
        if (over) {
            // In the Custom scheme MakePalette() sets the hot face equal to the face, so the
            // pressed colour is a darker face. The other schemes blend it from the hot border.
            const OleColor c = m_in.ColorScheme == Custom ? S(p.HotFaceColor, -32)
                                                          : BlendColor(p.HotBorderColor, 128);
            fill(0, 0, W, H, c);
        }
        caption(2);
        // Unlike in the raised state, the border doesn't depend on the pointer being over the
        // button.
        frame(0, 0, W, H, p.HotBorderColor);
        focus();
        break;
    case 11:
        background();
        caption(2);
        focus();
        break;
    case 12:
        caption(2);
        bevel(p.DarkShadowColor, p.HighlightColor, p.ShadowColor, p.LightColor, 0);
        focus();
        break;
    case 13:
        ellipse(p.DarkShadowColor, S(p.FaceColor, -32));
        caption(2);
        break;
    case 14:
        // Starts at (1,1) with the full size and relies on clipping. The frame then covers the top
        // row and left column.
        fill(1, 1, W, H, S(p.FaceColor, -9));
        frame(0, 0, W, H, S(p.ShadowColor, -48));
        line(2, H - 2, W - 2, H - 2, p.HighlightColor);
        line(W - 2, 2, W - 2, H - 1, p.HighlightColor);
        caption(7);
        focus();
        break;
    default:
        break;
    }
}

// No case calls focus(), so a disabled button shows no focus rectangle even if HasFocus is set.
void FacePainter::disabled()
{
    const ButtonPalette& p = m_pal;
    switch (m_in.ButtonType) {
    case 1:
        caption(3);
        bevel(p.HighlightColor, p.ShadowColor, p.HighlightColor, p.ShadowColor, 1);
        frame(0, 0, W, H, p.DarkShadowColor);
        break;
    case 2:
        caption(3);
        bevel(p.HighlightColor, p.DarkShadowColor, p.LightColor, p.ShadowColor, 0);
        break;
    case 3: {
        const OleColor bf = p.BrightFaceColor;
        // Covers the whole face with one flat shade, replacing both the fill from paint() and the
        // gradient of the enabled states.
        fill(0, 0, W, H, Sb(bf, -24));
        caption(5);
        frame(0, 0, W, H, Sb(bf, -84));
        corners(Sb(bf, -72));
        break;
    }
    case 4:
        look4Up(3);
        break;
    case 5:
        caption(4);
        frame(0, 0, W, H, p.ShadowColor);
        break;
    case 6:
        caption(4);
        bevel(S(p.LightColor, 8), p.ShadowColor, S(p.LightColor, 8), p.ShadowColor, 0);
        break;
    case 7:
        caption(3);
        bevel(p.HighlightColor, p.ShadowColor, 0, 0, 0, true);
        break;
    case 8:
    case 12:
    case 13:
        // These looks have no edge when disabled, just the caption on the plain face fill.
        caption(3);
        break;
    case 9:
        caption(4);
        break;
    case 11:
        background();
        caption(3);
        break;
    case 14:
        look14Gradient();
        look14Frame();
        caption(6);
        break;
    default:
        break;
    }
}

} // namespace velmora::controls
