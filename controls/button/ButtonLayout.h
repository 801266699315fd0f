#pragma once

#include "controls/button/ColorMath.h"
#include "controls/button/ZuvaroExport.h"

#include <QChar>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>

// The geometry and colour rules of the styled button, free of the widget so
// they can be checked on their own.
namespace velmora::controls {

enum ColorTypes : int { UseWindows = 1, Custom = 2, ForceStandard = 3, UseContainer = 4 };
enum PicPositions : int { zvLeft = 0, zvRight = 1, zvTop = 2, zvBottom = 3, zvBackground = 4 };
enum fx : int { zvNone = 0, zvEmbossed = 1, zvEngraved = 2, zvShadowed = 3 };

struct ButtonPalette
{
    OleColor FaceColor = 0;
    OleColor LightColor = 0;
    OleColor HighlightColor = 0;
    OleColor ShadowColor = 0;
    OleColor DarkShadowColor = 0;
    OleColor TextColor = 0;
    OleColor TextOverColor = 0;
    OleColor HotBorderColor = 0;
    OleColor HotFaceColor = 0;
    OleColor MaskRGB = 0;
    OleColor BrightFaceColor = 0;
};

struct PaletteInputs
{
    int ColorScheme = UseWindows;
    OleColor BackColor = 0;
    OleColor ForeColor = 0;
    OleColor ForeOver = 0;
    OleColor MaskColor = 0xC0C0C0;
    int ButtonType = 2;
    bool SoftBevel = false;
    // The container's background and text colours ("Use Container").
    OleColor ContainerBack = 0;
    OleColor ContainerText = 0;
};

ZUVARO_EXPORT ButtonPalette MakePalette(const PaletteInputs& in);

// Window region of a look for a W by H client area.
ZUVARO_EXPORT QRegion MakeRegion(int buttonType, int w, int h);

// Client rectangle shrunk by the look's margin.
ZUVARO_EXPORT QRect innerRectFor(int buttonType, int w, int h);

struct CaptionLayout
{
    // Windows-style rectangles: right and bottom are exclusive edges.
    int left = 0, top = 0, right = 0, bottom = 0;
    int downLeft = 0, downTop = 0, downRight = 0, downBottom = 0;
    int PictureLeft = 0, PictureTop = 0;

    int CaptionWidth() const { return right - left; }
    int CaptionHeight() const { return bottom - top; }
    QRect CaptionRect() const { return QRect(left, top, right - left, bottom - top); }
    QRect CaptionDownRect() const
    {
        return QRect(downLeft, downTop, downRight - downLeft, downBottom - downTop);
    }
};

// The area the caption is wrapped in, as QRect(left, top, right - left,
// bottom - top) of its exclusive edges.
ZUVARO_EXPORT QRect captionArea(int w, int h, int picturePosition, QSize picture,
                                const CaptionLayout& previous);

// Places the measured caption and the picture. measured is the wrapped text's
// size, measured from the area's top left corner.
ZUVARO_EXPORT CaptionLayout placeCaption(int w, int h, int picturePosition, QSize picture,
                                         bool hasPicture, const QString& caption, QRect area,
                                         QSize measured, const CaptionLayout& previous);

// The access key of a caption ("&" marks it, "&&" is a literal ampersand);
// a null QChar for none.
ZUVARO_EXPORT QChar accessKeyOf(const QString& caption);

} // namespace velmora::controls
