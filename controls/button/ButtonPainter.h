#pragma once

#include "controls/button/ButtonLayout.h"

#include <QFont>
#include <QImage>
#include <QPainter>

// Draws a styled button's face on an image: the looks, the caption and the
// pictures. The control owns the inputs and decides when to paint.
namespace velmora::controls {

struct FaceInputs
{
    int W = 0;
    int H = 0;
    int ButtonType = 2;
    bool Enabled = true;
    bool IsOver = false;
    bool HasFocus = false;
    bool ShowFocusRect = true;
    bool DisplayAsDefault = false;
    int ColorScheme = UseWindows;
    bool SoftBevel = false;
    int SpecialEffect = zvNone;
    int PicturePosition = zvLeft;
    bool UseMaskColor = true;
    bool UseGreyscale = false;
    ButtonPalette pal;
    CaptionLayout layout;
    QString Caption;
    QFont font;
    QImage PictureNormal; // null: none
    QImage PictureOver;
    QSize pictureSize; // size of PictureNormal in pixels
    QRect InnerRect;
    const QImage* background = nullptr; // look 11: the parent's pixels under the button
};

// How the face draws its caption: centred, wrapped at its area's width.
inline constexpr int kCaptionDrawFlags =
    Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;

// Measures the caption in the font and lays it out with the picture.
CaptionLayout LayoutCaption(int w, int h, int picturePosition, QSize picture, bool hasPicture,
                            const QString& caption, const QFont& font,
                            const CaptionLayout& previous);

// The font and place the face draws its caption in when up: look 14 draws
// its default button's caption bold, laid out for the bold font.
struct CaptionFace
{
    QFont font;
    CaptionLayout layout;
};
CaptionFace upCaptionFace(const FaceInputs& in);

// Paints the face fill, the look for the state (0 up, 2 down; disabled when
// !Enabled) and the picture. lastCaptionStyle is read and updated.
void paintFace(QImage& surface, const FaceInputs& in, int state, int& lastCaptionStyle);

class FacePainter
{
public:
    FacePainter(QImage& surface, const FaceInputs& in, int state, int& lastCaptionStyle);
    ~FacePainter();

    void paint();

    // Primitives in the image's pixel coordinates.
    void fill(int x, int y, int w, int h, OleColor c);
    void frame(int x, int y, int w, int h, OleColor c);
    void line(int x1, int y1, int x2, int y2, OleColor c); // excludes (x2, y2)
    void pixel(int x, int y, OleColor c);
    void corners(OleColor c);
    void bevel(OleColor c1, OleColor c2, OleColor c3, OleColor c4, int inset, bool single = false);
    void ellipse(OleColor outline, OleColor fillColor);
    void focus();

    OleColor S(OleColor c, int n) const { return ShiftColor(c, n, false, m_in.SoftBevel); }
    OleColor Sb(OleColor c, int n) const { return ShiftColor(c, n, true, m_in.SoftBevel); }

    // Caption, ButtonCaption.cpp.
    void caption(int style, OleColor effectBase = 0, bool baseGiven = false);
    void captionEffect(QRect r, OleColor base);
    void captionText(QRect r, OleColor c, const QFont& font);
    void plainCaption(OleColor c); // look 5 down: no effect, no style recorded

    // Pictures, ButtonPicture.cpp.
    void pictureAndCaption(int pictureState);

private:
    void up();
    void down();
    void disabled();
    void upLook3();
    void downLook3();
    void look4Up(int captionStyle);
    void look14Gradient();
    void look14Frame();
    void look5CaptionFrame();
    void background();
    void captionUp() { caption(m_in.IsOver ? 1 : 0); }

    void blit(int x, int y, const QImage& picture, OleColor tint, bool tinted, bool darkOnly,
              bool greyscale, bool fade);
    void pictureEffect(int offset, const QImage& picture);

    QImage& m_img;
    const FaceInputs& m_in;
    const ButtonPalette& m_pal;
    int m_state;
    int& m_lastStyle;
    QPainter m_p;
    const int W;
    const int H;
    // The layout the caption is drawn with: look 14 lays out anew in bold.
    CaptionLayout m_layout;
    QFont m_font;
};

} // namespace velmora::controls
