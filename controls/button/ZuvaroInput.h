/*
 * Translates Qt mouse, modifier and key values into the numeric codes passed on with the button's
 * events. The functions are stateless: the two masks add one bit per flag, so combinations
 * survive, while keyCodeOf maps a single key. Qt flags or keys without a code here are dropped or
 * become 0.
 */
#pragma once

#include <QKeyEvent>

// Button, shift and key codes of the button's events, as hosts expect them:
// button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt; key codes
// are the virtual-key numbers (32 space, 37..40 arrows, 65..90 letters).
namespace velmora::controls {

inline short buttonMask(Qt::MouseButtons b)
{
    short m = 0;
    if (b & Qt::LeftButton)
        m |= 1;
    if (b & Qt::RightButton)
        m |= 2;
    if (b & Qt::MiddleButton)
        m |= 4;
    return m;
}

// Shift and Alt held together give 1 | 4 = 5. Other modifiers, such as the keypad flag, leave the
// mask unchanged.
inline short shiftMask(Qt::KeyboardModifiers k)
{
    short m = 0;
    if (k & Qt::ShiftModifier)
        m |= 1;
    if (k & Qt::ControlModifier)
        m |= 2;
    if (k & Qt::AltModifier)
        m |= 4;
    return m;
}

inline short keyCodeOf(const QKeyEvent* e)
{
    const int k = e->key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return short(k); // same numbers
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return short(k);
    // Function keys form one run in both numberings, so an offset is enough: F5 gives 112 + 4 =
    // 116, F24 gives 135.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return short(112 + (k - Qt::Key_F1));
    switch (k) {
    case Qt::Key_Space:
        return 32;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own, so both share code 9 and the shift mask tells them
    // apart.
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    // Callers must be ready for 0, which stands for any key not handled above.
    default:
        return 0;
    }
}

} // namespace velmora::controls
