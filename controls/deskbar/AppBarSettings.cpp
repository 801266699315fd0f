/*
 * Turns the settings record into its 90 stored bytes and back. Both directions walk the same fixed
 * layout: three 32-bit values, four 16-bit ones, seventeen more 32-bit numbers from offset 20, and
 * a 16-bit TaskEntry at the end. The two lists of numbers must keep the same order, or saved
 * values come back in the wrong fields.
 */
#include "controls/deskbar/AppBarSettings.h"

#include <QtEndian>

namespace velmora::appbar {

namespace {

// The caller names T, which fixes how many bytes are written; offset plus that size must stay
// within the array.
template <typename T> void put(QByteArray& out, int offset, T value)
{
    qToLittleEndian<T>(value, out.data() + offset);
}

template <typename T> T get(const QByteArray& in, int offset)
{
    return qFromLittleEndian<T>(in.constData() + offset);
}

} // namespace

AppBarSettings AppBarSettings::defaults(QSize screen)
{
    AppBarSettings s;
    s.MaxWidth = screen.width();
    s.MaxHeight = screen.height();
    // A screen of 1024 by 768 gives limits of 512 and 384.
    s.MaxVertDockSize = screen.width() / 2;
    s.MaxHorzDockSize = screen.height() / 2;
    return s;
}

QByteArray AppBarSettings::toBytes() const
{
    QByteArray out(StoredSize, '\0');
    put<qint32>(out, 0, cbSize);
    put<qint32>(out, 4, Edge);
    put<qint32>(out, 8, Flags);
    put<qint16>(out, 12, AutoHide);
    put<qint16>(out, 14, AlwaysOnTop);
    put<qint16>(out, 16, SlideEffect);
    put<qint16>(out, 18, Reserved);
    const qint32 numbers[] = {
        SlideTime, HorzSizeInc,     VertSizeInc,     VertDockSize,    HorzDockSize,   FloatLeft,
        FloatTop,  FloatRight,      FloatBottom,     MinWidth,        MinHeight,      MaxWidth,
        MaxHeight, MinVertDockSize, MinHorzDockSize, MaxVertDockSize, MaxHorzDockSize};
    int offset = 20;
    for (qint32 n : numbers) {
        put<qint32>(out, offset, n);
        offset += 4;
    }
    // Seventeen numbers of four bytes each, starting at 20, end at 88, where the last two bytes
    // begin.
    put<quint16>(out, 88, quint16(TaskEntry & 0xFFFF));
    return out;
}

std::optional<AppBarSettings> AppBarSettings::fromBytes(const QByteArray& bytes)
{
    // With the exact length, each fixed offset below lies inside the array. The values themselves
    // are taken as they are.
    if (bytes.size() != StoredSize)
        return std::nullopt;
    AppBarSettings s;
    s.cbSize = get<qint32>(bytes, 0);
    s.Edge = get<qint32>(bytes, 4);
    s.Flags = get<qint32>(bytes, 8);
    s.AutoHide = get<qint16>(bytes, 12);
    s.AlwaysOnTop = get<qint16>(bytes, 14);
    s.SlideEffect = get<qint16>(bytes, 16);
    s.Reserved = get<qint16>(bytes, 18);
    qint32* numbers[] = {&s.SlideTime,       &s.HorzSizeInc,     &s.VertSizeInc,
                         &s.VertDockSize,    &s.HorzDockSize,    &s.FloatLeft,
                         &s.FloatTop,        &s.FloatRight,      &s.FloatBottom,
                         &s.MinWidth,        &s.MinHeight,       &s.MaxWidth,
                         &s.MaxHeight,       &s.MinVertDockSize, &s.MinHorzDockSize,
                         &s.MaxVertDockSize, &s.MaxHorzDockSize};
    int offset = 20;
    for (qint32* n : numbers) {
        *n = get<qint32>(bytes, offset);
        offset += 4;
    }
    s.TaskEntry = get<quint16>(bytes, 88);
    return s;
}

} // namespace velmora::appbar
