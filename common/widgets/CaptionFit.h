#pragma once

#include <QList>
#include <QSize>
#include <QString>

class QWidget;

// Buttons of a designed fixed size take the desktop's font, which may be
// larger than the one they were designed for: a caption wider than the button
// is cut. These keep the designed size as the least and grow as the caption
// needs it.
namespace velmora::widgets {

// The room a button keeps around its caption: a few pixels of frame on
// either side, above and below.
inline constexpr QSize kCaptionFrame(12, 8);

// The caption a button shows: its Caption property, else its text.
QString captionOf(const QWidget& button);

// The least size at which `button` shows its caption whole, on one line, in
// its font: `designed` or more.
QSize sizeForCaption(const QWidget& button, QSize designed);

// Fixes each of `buttons` at the size its caption needs, the designed one at
// least; buttons that share one place or one column take one size, the
// largest any of them needs. Fits again whenever one of their fonts changes.
void fitToCaptions(const QList<QWidget*>& buttons, QSize designed);

} // namespace velmora::widgets
