/*
 * Stores property values and brings everything derived from them up to date. A typical setter
 * writes its field, rebuilds what depends on it (palette, picture image, caption layout or
 * cursor), redraws and then calls notify(). The order matters, because drawing works from the
 * derived data and not from the raw property. WriteProperties and ReadProperties turn the same
 * fields into a keyed map and back. Loading writes most fields directly with painting switched
 * off, then does the measuring and layout once at the end.
 */
#include "controls/button/Zuvaro.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPalette>

#include <array>
#include <cmath>

// Property assignments, the pointer image and the host window's description.
namespace velmora::controls {

// Outside user mode the hover colour follows the face colour, so a separate hover colour has to be
// assigned after this one. In user mode the two stay independent.
void Zuvaro::setBackColor(uint c)
{
    m_backColor = c;
    if (!m_userMode)
        m_backOver = c;
    MakePalette();
    Redraw(m_lastState, true);
    notify();
}

void Zuvaro::setForeColor(uint c)
{
    m_foreColor = c;
    if (!m_userMode)
        m_foreOver = c;
    MakePalette();
    Redraw(m_lastState, true);
    notify();
}

void Zuvaro::setBackOver(uint c)
{
    m_backOver = c;
    MakePalette();
    Redraw(m_lastState, true);
    notify();
}

void Zuvaro::setForeOver(uint c)
{
    m_foreOver = c;
    MakePalette();
    Redraw(m_lastState, true);
    notify();
}

void Zuvaro::setMaskColor(uint c)
{
    m_maskColor = c;
    MakePalette();
    Redraw(m_lastState, true);
    notify();
}

void Zuvaro::setSoftBevel(bool on)
{
    m_softBevel = on;
    MakePalette();
    Redraw(m_lastState, true);
    notify();
}

void Zuvaro::setButtonType(int t)
{
    // Look 5 turns the font bold outside user mode. Look 11 takes its background from behind the
    // button, and does so only while painting is enabled. The bold change goes through changeFont
    // without a notification, so the host still hears of one change, from the end of this method.
    m_buttonType = t;
    if (t == 5 && !m_userMode)
        setFontBold(true);
    else if (t == 11 && m_paintEnabled)
        CaptureBackground();
    handleResize();
    notify();
}

void Zuvaro::setCaption(const QString& caption)
{
    m_caption = caption;
    // The access key and the caption's place both come from the new text, so they are renewed
    // before the redraw.
    SetAccessKey();
    LayoutCaption();
    Redraw(0, true);
    notify();
}

void Zuvaro::setEnabledProperty(bool enabled)
{
    // Compared before the assignment, because Qt sends no change event when the state stays the
    // same. In that case the redraw has to be made here.
    const bool changes = Enabled() != enabled;
    setEnabled(enabled); // the change event repaints
    if (!changes)
        Redraw(0, true);
    notify();
}

// Shared end of the font setters. A new font changes the caption's size, so the layout is redone
// before drawing. The setters for a single attribute pass false for notifyHost, and only the
// whole-font property passes true.
void Zuvaro::changeFont(const QFont& f, bool notifyHost)
{
    setFont(f);
    LayoutCaption();
    Redraw(0, true);
    if (notifyHost)
        notify();
}

void Zuvaro::setFontProperty(const QFont& f)
{
    changeFont(f, true);
}

// Copies the current font and alters one attribute, so the others survive. The italic, underline,
// size and name setters work the same way.
void Zuvaro::setFontBold(bool on)
{
    QFont f = font();
    f.setBold(on);
    changeFont(f, false);
}

void Zuvaro::setFontItalic(bool on)
{
    QFont f = font();
    f.setItalic(on);
    changeFont(f, false);
}

void Zuvaro::setFontUnderline(bool on)
{
    QFont f = font();
    f.setUnderline(on);
    changeFont(f, false);
}

void Zuvaro::setFontSize(short size)
{
    QFont f = font();
    f.setPointSize(size);
    changeFont(f, false);
}

void Zuvaro::setFontName(const QString& name)
{
    QFont f = font();
    f.setFamily(name);
    changeFont(f, false);
}

short Zuvaro::FontSize() const
{
    const QFont f = font();
    double pt = f.pointSizeF();
    // Qt returns -1 as the point size of a font that was set in pixels. The pixel size is then
    // converted at 96 dots per inch: 16 pixels give 16 * 72 / 96 = 12 points.
    if (pt <= 0)
        pt = f.pixelSize() * 72.0 / 96.0;
    return short(std::nearbyint(pt));
}

void Zuvaro::setColorScheme(int scheme)
{
    m_colorScheme = scheme;
    MakePalette();
    Redraw(0, true);
    notify();
}

void Zuvaro::setShowFocusRect(bool on)
{
    m_showFocusRect = on;
    Redraw(m_lastState, true);
    notify();
}

void Zuvaro::setSpecialEffect(int effect)
{
    m_specialEffect = effect;
    Redraw(m_lastState, true);
    notify();
}

void Zuvaro::setCheckBoxBehaviour(bool on)
{
    m_checkBoxBehaviour = on;
    Redraw(m_lastState, true);
    notify();
}

void Zuvaro::setValue(bool on)
{
    m_value = on;
    // The value is recorded in any case, but it changes the picture of the button only when it
    // behaves as a check box.
    if (m_checkBoxBehaviour)
        Redraw(0, true);
    notify();
}

void Zuvaro::setPictureNormal(const QPixmap& picture)
{
    m_pictureNormal = picture;
    // The image copy must be replaced together with the pixmap. Measuring comes before the layout
    // because the picture's size decides how much room the caption gets.
    m_normalImage = picture.isNull() ? QImage() : picture.toImage();
    MeasurePicture();
    LayoutCaption();
    Redraw(m_lastState, true);
    notify();
}

void Zuvaro::setPictureOver(const QPixmap& picture)
{
    m_pictureOver = picture;
    m_overImage = picture.isNull() ? QImage() : picture.toImage();
    // The hover picture is neither measured nor laid out here, so it takes the place worked out
    // for the normal one. A redraw is needed only while the pointer is over the button.
    if (m_isOver)
        Redraw(m_lastState, true);
    notify();
}

void Zuvaro::setPicturePosition(int position)
{
    m_picturePosition = position;
    notify();
    LayoutCaption();
    Redraw(m_lastState, true);
}

void Zuvaro::setUseMaskColor(bool on)
{
    m_useMaskColor = on;
    // The mask colour concerns the picture, so without a normal picture the switch is merely
    // recorded.
    if (!m_pictureNormal.isNull())
        Redraw(m_lastState, true);
    notify();
}

void Zuvaro::setUseGreyscale(bool on)
{
    m_useGreyscale = on;
    if (!m_pictureNormal.isNull())
        Redraw(m_lastState, true);
    notify();
}

// ---- pointer image ---------------------------------------------------------

void Zuvaro::applyCursor()
{
    // The system's mouse-pointer constants 2 to 15.
    static constexpr std::array<Qt::CursorShape, 14> shapes{
        Qt::CrossCursor,     Qt::IBeamCursor,   Qt::ArrowCursor,     Qt::SizeAllCursor,
        Qt::SizeBDiagCursor, Qt::SizeVerCursor, Qt::SizeFDiagCursor, Qt::SizeHorCursor,
        Qt::UpArrowCursor,   Qt::WaitCursor,    Qt::ForbiddenCursor, Qt::BusyCursor,
        Qt::WhatsThisCursor, Qt::SizeAllCursor};
    // Value 99 means a custom pointer, where the hand wins over a user icon. With neither of them
    // set, 99 falls through to unsetCursor, as do 0 and values out of range, and the widget then
    // inherits its parent's cursor. From 2 to 15 the table is used with an offset of 2: 11 reads
    // shapes[9], the wait cursor.
    const int p = m_mousePointer;
    if (p == 1)
        setCursor(Qt::ArrowCursor);
    else if (p == 99 && m_handCursor)
        setCursor(Qt::PointingHandCursor);
    else if (p == 99 && !m_mouseIcon.isNull())
        setCursor(QCursor(m_mouseIcon));
    else if (p >= 2 && p <= 15)
        setCursor(shapes[size_t(p - 2)]);
    else
        unsetCursor();
}

void Zuvaro::setMousePointer(short pointer)
{
    m_mousePointer = pointer;
    applyCursor();
    notify();
}

void Zuvaro::setMouseIcon(const QPixmap& icon)
{
    m_mouseIcon = icon;
    // Clearing the hand lets the icon show, but only when the pointer is 99. With another value
    // the icon is stored and the cursor keeps its shape.
    m_handCursor = false;
    applyCursor();
    notify();
}

void Zuvaro::setHandPointer(bool on)
{
    m_handPointer = on;
    // Hand and icon exclude each other, so switching the hand either way drops the icon. Switching
    // it off leaves pointer 1, the plain arrow, and not the value held before.
    m_mouseIcon = QPixmap();
    m_handCursor = on;
    m_mousePointer = on ? 99 : 1;
    applyCursor();
    notify();
}

// ---- the host window's description -----------------------------------------

namespace {

// Map lookup is case-sensitive, hence the linear scan; if keys differ only in case, the first in
// map order wins. The result is null when nothing matches. It points into the bag, so the bag must
// outlive it unchanged.
const QVariant* findKey(const QVariantMap& bag, const char* key)
{
    const QString k = QLatin1String(key);
    for (auto it = bag.constBegin(); it != bag.constEnd(); ++it)
        if (it.key().compare(k, Qt::CaseInsensitive) == 0)
            return &it.value();
    return nullptr;
}

template <typename T> T readKey(const QVariantMap& bag, const char* key, const T& fallback)
{
    const QVariant* v = findKey(bag, key);
    if (!v || !v->isValid())
        return fallback;
    // The fallback covers missing and invalid entries only. An entry of a type that cannot be
    // converted gives a default-constructed T instead.
    return v->value<T>();
}

uint readColour(const QVariantMap& bag, const char* key, uint fallback)
{
    const QVariant* v = findKey(bag, key);
    if (!v || !v->isValid())
        return fallback;
    // Colours are saved as signed 32-bit numbers, so those with the top bit set come back
    // negative. The mask undoes the sign extension: -2147483633 becomes 0x8000000F again.
    return uint(v->toLongLong() & 0xFFFFFFFFll);
}

} // namespace

// The keys and number types here must stay in step with ReadProperties, which replaces a key it
// cannot find with a default without reporting it.
QVariantMap Zuvaro::WriteProperties() const
{
    const auto colour = [](uint c) { return QVariant::fromValue(qint32(c)); };
    QVariantMap bag;
    bag.insert(QStringLiteral("BTYPE"), qint32(m_buttonType));
    bag.insert(QStringLiteral("TX"), m_caption);
    bag.insert(QStringLiteral("ENAB"), Enabled());
    bag.insert(QStringLiteral("FONT"), font());
    bag.insert(QStringLiteral("COLTYPE"), qint32(m_colorScheme));
    bag.insert(QStringLiteral("FOCUSR"), m_showFocusRect);
    bag.insert(QStringLiteral("BCOL"), colour(m_backColor));
    bag.insert(QStringLiteral("BCOLO"), colour(m_backOver));
    bag.insert(QStringLiteral("FCOL"), colour(m_foreColor));
    bag.insert(QStringLiteral("FCOLO"), colour(m_foreOver));
    bag.insert(QStringLiteral("MCOL"), colour(m_maskColor));
    bag.insert(QStringLiteral("MPTR"), QVariant::fromValue(qint16(m_mousePointer)));
    bag.insert(QStringLiteral("MICON"), m_mouseIcon);
    bag.insert(QStringLiteral("PICN"), m_pictureNormal);
    bag.insert(QStringLiteral("PICH"), m_pictureOver);
    bag.insert(QStringLiteral("UMCOL"), m_useMaskColor);
    bag.insert(QStringLiteral("SOFT"), m_softBevel);
    bag.insert(QStringLiteral("PICPOS"), qint32(m_picturePosition));
    bag.insert(QStringLiteral("NGREY"), m_useGreyscale);
    bag.insert(QStringLiteral("FX"), qint32(m_specialEffect));
    bag.insert(QStringLiteral("HAND"), m_handPointer);
    bag.insert(QStringLiteral("CHECK"), m_checkBoxBehaviour);
    bag.insert(QStringLiteral("VALUE"), m_value);
    return bag;
}

void Zuvaro::ReadProperties(const QVariantMap& bag)
{
    // Loading paints nothing: the first paint comes with showing or resizing.
    const bool painting = m_paintEnabled;
    m_paintEnabled = false;
    m_buttonType = readKey<qint32>(bag, "BTYPE", 2);
    m_caption = readKey<QString>(bag, "TX", QString());
    // Held back and applied near the end, because the change event it can raise would otherwise
    // act on half-loaded fields.
    const bool enabled = readKey<bool>(bag, "ENAB", true);
    setFont(readKey<QFont>(bag, "FONT", font()));
    m_colorScheme = readKey<qint32>(bag, "COLTYPE", 1);
    m_showFocusRect = readKey<bool>(bag, "FOCUSR", true);
    m_backColor = readColour(bag, "BCOL", SysColor(SysButtonFace));
    // Each hover colour falls back to the plain colour read just before it, so a bag without BCOLO
    // or FCOLO gives a button that keeps its colours under the pointer. Swapping the lines would
    // use the old colours.
    m_backOver = readColour(bag, "BCOLO", m_backColor);
    m_foreColor = readColour(bag, "FCOL", SysColor(SysButtonText));
    m_foreOver = readColour(bag, "FCOLO", m_foreColor);
    m_maskColor = readColour(bag, "MCOL", 0xC0C0C0);
    m_mousePointer = readKey<qint16>(bag, "MPTR", 0);
    m_mouseIcon = readKey<QPixmap>(bag, "MICON", QPixmap());
    m_handCursor = false;
    applyCursor();
    m_pictureNormal = readKey<QPixmap>(bag, "PICN", QPixmap());
    // The picture setters are bypassed here, so the image copies they would keep in step are
    // rebuilt by hand, with a null image for a null pixmap.
    m_normalImage = m_pictureNormal.isNull() ? QImage() : m_pictureNormal.toImage();
    m_pictureOver = readKey<QPixmap>(bag, "PICH", QPixmap());
    m_overImage = m_pictureOver.isNull() ? QImage() : m_pictureOver.toImage();
    m_useMaskColor = readKey<bool>(bag, "UMCOL", true);
    m_softBevel = readKey<bool>(bag, "SOFT", false);
    m_picturePosition = readKey<qint32>(bag, "PICPOS", 0);
    m_useGreyscale = readKey<bool>(bag, "NGREY", false);
    m_specialEffect = readKey<qint32>(bag, "FX", 0);
    setHandPointer(readKey<bool>(bag, "HAND", false));
    m_checkBoxBehaviour = readKey<bool>(bag, "CHECK", false);
    m_value = readKey<bool>(bag, "VALUE", false);
    setEnabled(enabled);
    MeasurePicture();
    LayoutCaption();
    SetAccessKey();
    // Puts back the earlier setting instead of true, so a caller that had already switched
    // painting off keeps it off.
    m_paintEnabled = painting;
}

} // namespace velmora::controls
