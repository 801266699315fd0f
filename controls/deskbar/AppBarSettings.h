#pragma once

#include "platform/appbar/AppBarTypes.h"

#include <QByteArray>
#include <QSize>

#include <optional>

namespace velmora::appbar {

// The bar's settings in the layout of the stored value: 90 bytes, little-endian.
// Booleans are 16-bit, true stored as -1.
struct AppBarSettings
{
    static constexpr int StoredSize = 90;

    qint32 cbSize = StoredSize;
    qint32 Edge = EdgeFloat;
    qint32 Flags = 31;
    qint16 AutoHide = 0;
    qint16 AlwaysOnTop = -1;
    qint16 SlideEffect = -1;
    qint16 Reserved = 0;
    qint32 SlideTime = 400;
    qint32 HorzSizeInc = 1;
    qint32 VertSizeInc = 1;
    qint32 VertDockSize = 32;
    qint32 HorzDockSize = 32;
    qint32 FloatLeft = 0;
    qint32 FloatTop = 0;
    qint32 FloatRight = 0;
    qint32 FloatBottom = 0;
    qint32 MinWidth = 0;
    qint32 MinHeight = 0;
    qint32 MaxWidth = 0;
    qint32 MaxHeight = 0;
    qint32 MinVertDockSize = 0;
    qint32 MinHorzDockSize = 0;
    qint32 MaxVertDockSize = 0;
    qint32 MaxHorzDockSize = 0;
    qint32 TaskEntry = TaskEntryWhenFloating;

    // The defaults for a primary screen of the given size.
    static AppBarSettings defaults(QSize screen);

    // TaskEntry keeps its low 16 bits.
    QByteArray toBytes() const;
    // Nothing unless exactly StoredSize bytes.
    static std::optional<AppBarSettings> fromBytes(const QByteArray& bytes);

    friend bool operator==(const AppBarSettings&, const AppBarSettings&) = default;
};

inline qint16 toStoredBool(bool b)
{
    return b ? qint16(-1) : qint16(0);
}

} // namespace velmora::appbar
