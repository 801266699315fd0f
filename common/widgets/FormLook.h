#pragma once

#include "common/basic/Twips.h"

#include <QFont>
#include <QRect>
#include <QWidget>

// The look the suite's windows share: twips to pixels, the suite's Arial
// (Liberation Sans), the light grey face.
namespace velmora::widgets {

using basic::kTwipsPerPixel;
using basic::px;

inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

inline QFont arial(qreal points, bool bold = false)
{
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// A dialog of fixed size: a title and a close box, nothing to minimise or maximise.
inline constexpr Qt::WindowFlags fixedDialogFlags()
{
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
           Qt::MSWindowsFixedSizeDialogHint;
}

inline void lightGreyFace(QWidget* w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

} // namespace velmora::widgets
