/*
 * Measures a button's caption, places it and paints it with its relief and its shadow copies. The
 * layout code yields one rectangle for the raised caption and one for the pressed caption, and the
 * painter draws into these without measuring again. A bold caption therefore needs a layout of its
 * own before it is painted.
 */
#include "controls/button/ButtonPainter.h"

#include <QFontMetrics>

namespace velmora::controls {

namespace {

// With the mnemonic flag an ampersand takes no width: "&OK" measures as "OK" with its underline.
constexpr int kMeasureFlags =
    Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;

} // namespace

// An empty caption skips the measuring and is placed with a size of 0 x 0. The lower bounds of 1
// keep the measuring rectangle from being empty on a tiny button; at h = 20 it is 160 high.
CaptionLayout LayoutCaption(int w, int h, int picturePosition, QSize picture, bool hasPicture,
                            const QString& caption, const QFont& font,
                            const CaptionLayout& previous)
{
    const QRect area = captionArea(w, h, picturePosition, picture, previous);
    QSize measured(0, 0);
    if (!caption.isEmpty()) {
        const QFontMetrics fm(font);
        // Wraps at the area's width; a word wider than that widens the result.
        const QRect br = fm.boundingRect(
            QRect(area.x(), area.y(), std::max(area.width(), 1), std::max(h, 1) * 8), kMeasureFlags,
            caption);
        measured = br.size();
    }
    return placeCaption(w, h, picturePosition, picture, hasPicture, caption, area, measured,
                        previous);
}

CaptionFace upCaptionFace(const FaceInputs& in)
{
    CaptionFace face{in.font, in.layout};
    // Bold glyphs run wider and may wrap differently, so the layout made for the plain font no
    // longer holds.
    if (in.ButtonType == 14 && in.DisplayAsDefault) {
        face.font.setBold(true);
        face.layout = LayoutCaption(in.W, in.H, in.PicturePosition, in.pictureSize,
                                    !in.PictureNormal.isNull() || !in.PictureOver.isNull(),
                                    in.Caption, face.font, in.layout);
    }
    return face;
}

void FacePainter::captionText(QRect r, OleColor c, const QFont& font)
{
    if (m_in.Caption.isEmpty())
        return;
    m_p.setFont(font);
    m_p.setPen(QColor(redOf(c), greenOf(c), blueOf(c)));
    m_p.drawText(r, kCaptionDrawFlags, m_in.Caption);
}

// Must run before the caption proper, which covers the middle of these copies. Embossed puts the
// darker copy at +1,+1 and the lighter at -1,-1, engraved the reverse; any other positive effect
// gets just the darker copy at +1,+1.
void FacePainter::captionEffect(QRect r, OleColor base)
{
    const int fxv = m_in.SpecialEffect;
    if (fxv <= 0)
        return;
    const bool soft = m_in.SoftBevel;
    const OleColor lighter = ShiftColor(base, 40, false, soft);
    const OleColor darker = ShiftColor(base, -40, false, soft);
    captionText(r.translated(1, 1), fxv == zvEngraved ? lighter : darker, m_font);
    if (fxv == zvEmbossed)
        captionText(r.translated(-1, -1), lighter, m_font);
    else if (fxv == zvEngraved)
        captionText(r.translated(-1, -1), darker, m_font);
}

void FacePainter::caption(int style, OleColor effectBase, bool baseGiven)
{
    // Recorded even for a style that draws nothing below.
    m_lastStyle = style;
    const ButtonPalette& p = m_pal;
    const QRect up = m_layout.CaptionRect();
    const QRect dn = m_layout.CaptionDownRect();
    OleColor base = p.FaceColor;
    // A base given by the caller wins over the button type's.
    if (baseGiven)
        base = effectBase;
    else if (m_in.ButtonType == 3 || m_in.ButtonType == 4 || m_in.ButtonType == 14)
        base = p.BrightFaceColor;
    else if (m_in.ButtonType == 9 && m_state == 0 && m_in.IsOver && m_in.ColorScheme != Custom)
        base = p.HotFaceColor;

    switch (style) {
    case 0:
        captionEffect(up, base);
        captionText(up, p.TextColor, m_font);
        break;
    case 1:
        captionEffect(up, base);
        captionText(up, p.TextOverColor, m_font);
        break;
    case 2:
        captionEffect(dn, base);
        captionText(dn, m_in.ButtonType == 4 ? p.LightColor : p.TextOverColor, m_font);
        break;
    // The order matters: the copy in the down rectangle comes first so that the up caption lies
    // over it.
    case 3:
        captionText(dn, p.HighlightColor, m_font);
        captionText(up, p.ShadowColor, m_font);
        break;
    case 4:
        captionText(up, p.ShadowColor, m_font);
        break;
    case 5:
        captionText(up, ShiftColor(p.BrightFaceColor, -104, true, m_in.SoftBevel), m_font);
        break;
    case 6:
        captionText(dn, p.HighlightColor, m_font);
        captionText(up, p.FaceColor, m_font);
        break;
    case 7:
        captionText(dn, S(p.ShadowColor, -50), m_font);
        captionText(up, p.HighlightColor, m_font);
        break;
    default:
        break;
    }
}

// Draws without relief and leaves the recorded style as it was.
void FacePainter::plainCaption(OleColor c)
{
    captionText(m_layout.CaptionRect(), c, m_font);
}

} // namespace velmora::controls
