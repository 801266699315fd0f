/*
 * Declares the colour field: stored properties for the host, signals for its input, and the state
 * behind its drawn face. Setters store and announce a value, and those that affect the face redraw
 * it. Each property is one member whose default appears here or in the constructor and again in
 * ReadProperties and WriteProperties, so these places have to change together. The mouse handlers,
 * DropDown and paletteClosed share the palette pointer and the flags at the end of the class.
 */
#pragma once

#include "controls/colour-picker/frmColorPalette.h"

#include <QImage>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

namespace velmora::tintaro {

// Stored as a plain int, so the host can set other numbers as well.
enum cpAppearanceConstants : int {
    Flat = 0,
    ThreeD = 1, // "3D"
};

// The closed colour field with its drop button; a click opens the palette.
// Colours are 0x00BBGGRR or system colour references (0x800000nn).
class TINTARO_EXPORT ColorPicker : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(quint32 Color READ Color WRITE setColor)
    Q_PROPERTY(quint32 DefaultColor READ DefaultColor WRITE setDefaultColor)
    Q_PROPERTY(int Appearance READ Appearance WRITE setAppearance)
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(bool ShowDefault READ ShowDefault WRITE setShowDefault)
    Q_PROPERTY(bool ShowCustomColors READ ShowCustomColors WRITE setShowCustomColors)
    Q_PROPERTY(bool ShowMoreColors READ ShowMoreColors WRITE setShowMoreColors)
    Q_PROPERTY(QString DefaultCaption READ DefaultCaption WRITE setDefaultCaption)
    Q_PROPERTY(QString MoreColorsCaption READ MoreColorsCaption WRITE setMoreColorsCaption)
    Q_PROPERTY(bool ShowSysColorButton READ ShowSysColorButton WRITE setShowSysColorButton)
    Q_PROPERTY(bool ShowToolTips READ ShowToolTips WRITE setShowToolTips)
public:
    explicit ColorPicker(QWidget* parent = nullptr);
    ~ColorPicker() override;

    // Also changes when a palette closes without being cancelled; the host learns of that through
    // Click, not propertyChanged.
    OleColor Color() const { return m_color; }
    void setColor(OleColor value);
    OleColor DefaultColor() const { return m_defaultColor; }
    void setDefaultColor(OleColor value);
    int Appearance() const { return m_appearance; }
    void setAppearance(int value);
    OleColor BackColor() const { return m_backColor; }
    void setBackColor(OleColor value);
    bool ShowDefault() const { return m_showDefault; }
    void setShowDefault(bool value);
    bool ShowCustomColors() const { return m_showCustomColors; }
    void setShowCustomColors(bool value);
    bool ShowMoreColors() const { return m_showMoreColors; }
    void setShowMoreColors(bool value);
    QString DefaultCaption() const { return m_defaultCaption; }
    void setDefaultCaption(const QString& value);
    QString MoreColorsCaption() const { return m_moreColorsCaption; }
    void setMoreColorsCaption(const QString& value);
    bool ShowSysColorButton() const { return m_showSysColorButton; }
    void setShowSysColorButton(bool value);
    bool ShowToolTips() const { return m_showToolTips; }
    void setShowToolTips(bool value);

    // The host's stored properties: keys match without regard to case, absent
    // keys take their defaults, and only values that differ are written.
    void ReadProperties(const QVariantMap& bag);
    // Returns an empty map for a field in its default state.
    QVariantMap WriteProperties() const;

    // Shows the library's About window modally.
    void About();

    // Stays true while the palette holds the focus.
    bool HasFocus() const { return m_hasFocus; }
    bool DropPressed() const { return m_dropPressed; }
    // Both rectangles are in the field's own pixels and date from the last DrawFace.
    WinRect SwatchRect() const { return m_swatchRect; }
    WinRect DropRect() const { return m_dropRect; }
    // The palette while it is open.
    frmColorPalette* openPalette() const { return m_palette; }

    // 100 by 21 pixels.
    QSize sizeHint() const override;

signals:
    // For the left button it comes after the palette has closed, cancelled or not; for other
    // buttons at the release. The release after a double click sends none.
    void Click();
    void DblClick();
    void KeyDown(short KeyCode, short Shift);
    // Carries character codes from 0 to 255.
    void KeyPress(short KeyAscii);
    void KeyUp(short KeyCode, short Shift);
    // X and Y in twips.
    void MouseDown(short Button, short Shift, float X, float Y);
    void MouseMove(short Button, short Shift, float X, float Y);
    void MouseUp(short Button, short Shift, float X, float Y);
    // Sent before the minimum height is applied, so the host may read a smaller height in its
    // slot.
    void Resize();
    // A stored property changed (not sent for a colour taken from the palette).
    void propertyChanged(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Has to run after a change to any member that the face shows, since painting merely copies
    // the finished image.
    void DrawFace();
    void DropDown();
    void paletteClosed();
    void changed(const char* name);

    OleColor m_color = 0xFFFFFF;
    OleColor m_defaultColor = 0xFFFFFF;
    int m_appearance = ThreeD;
    // A system colour reference with index 0x0C, resolved when the face is drawn.
    OleColor m_backColor = 0x8000000C;
    bool m_showDefault = true;
    bool m_showCustomColors = true;
    bool m_showMoreColors = true;
    QString m_defaultCaption;
    QString m_moreColorsCaption;
    bool m_showSysColorButton = true;
    bool m_showToolTips = true;

    bool m_hasFocus = false;
    // True from a left press on the drop button until the pointer leaves it or the button is
    // released.
    bool m_dropPressed = false;
    WinRect m_swatchRect;
    WinRect m_dropRect;
    // The finished face, always as large as the field after DrawFace.
    QImage m_surface;
    // Becomes null by itself if the palette is destroyed elsewhere, so the field keeps no dangling
    // pointer.
    QPointer<frmColorPalette> m_palette;
    Qt::MouseButtons m_pressed; // buttons pressed on the field, for Click
    // Set by a double click and cleared by the next normal press, so the release between them
    // sends no Click.
    bool m_afterDoubleClick = false;
    // Holds a left click back from the release until paletteClosed sends it.
    bool m_clickPending = false;
};

} // namespace velmora::tintaro
