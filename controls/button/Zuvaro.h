/*
 * Declares a button widget whose stored properties, derived drawing data and event state live side
 * by side in one object. Properties are what a host reads, writes and saves; palette, layout,
 * region and picture size are worked out from them and must be renewed when their sources change.
 * The drawn face is held in an image that Redraw replaces and the window copies. Hosts that change
 * many things at once can bracket them with DisableRefresh and Refresh.
 */
#pragma once

#include "controls/button/ButtonLayout.h"
#include "controls/button/ColorMath.h"
#include "controls/button/ZuvaroExport.h"

#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QVariantList>
#include <QVariantMap>
#include <QWidget>

namespace velmora::controls {

// A forward declaration is enough for a private method returning it by value; only code that calls
// or defines faceInputs needs the full type.
struct FaceInputs;

// The suite's styled push button. Colours are 0x00BBGGRR values or system
// colour references (0x800000nn). Events are the signals below; their
// reference arguments may be changed by a directly connected handler and the
// button goes on with the changed value.
class ZUVARO_EXPORT Zuvaro : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(uint BackOver READ BackOver WRITE setBackOver)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(uint ForeOver READ ForeOver WRITE setForeOver)
    Q_PROPERTY(uint MaskColor READ MaskColor WRITE setMaskColor)
    Q_PROPERTY(int ButtonType READ ButtonType WRITE setButtonType)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledProperty)
    Q_PROPERTY(QFont Font READ Font WRITE setFontProperty)
    Q_PROPERTY(bool FontBold READ FontBold WRITE setFontBold)
    Q_PROPERTY(bool FontItalic READ FontItalic WRITE setFontItalic)
    Q_PROPERTY(bool FontUnderline READ FontUnderline WRITE setFontUnderline)
    Q_PROPERTY(short FontSize READ FontSize WRITE setFontSize)
    Q_PROPERTY(QString FontName READ FontName WRITE setFontName)
    Q_PROPERTY(int ColorScheme READ ColorScheme WRITE setColorScheme)
    Q_PROPERTY(bool ShowFocusRect READ ShowFocusRect WRITE setShowFocusRect)
    Q_PROPERTY(short MousePointer READ MousePointer WRITE setMousePointer)
    Q_PROPERTY(QPixmap MouseIcon READ MouseIcon WRITE setMouseIcon)
    Q_PROPERTY(bool HandPointer READ HandPointer WRITE setHandPointer)
    Q_PROPERTY(qint64 hwnd READ hwnd)
    Q_PROPERTY(bool SoftBevel READ SoftBevel WRITE setSoftBevel)
    Q_PROPERTY(QPixmap PictureNormal READ PictureNormal WRITE setPictureNormal)
    Q_PROPERTY(QPixmap PictureOver READ PictureOver WRITE setPictureOver)
    Q_PROPERTY(int PicturePosition READ PicturePosition WRITE setPicturePosition)
    Q_PROPERTY(bool UseMaskColor READ UseMaskColor WRITE setUseMaskColor)
    Q_PROPERTY(bool UseGreyscale READ UseGreyscale WRITE setUseGreyscale)
    Q_PROPERTY(int SpecialEffect READ SpecialEffect WRITE setSpecialEffect)
    Q_PROPERTY(bool CheckBoxBehaviour READ CheckBoxBehaviour WRITE setCheckBoxBehaviour)
    Q_PROPERTY(bool Value READ Value WRITE setValue)
    Q_PROPERTY(QString Version READ Version)

public:
    explicit Zuvaro(QWidget* parent = nullptr);
    ~Zuvaro() override;

    uint BackColor() const { return m_backColor; }
    uint BackOver() const { return m_backOver; }
    uint ForeColor() const { return m_foreColor; }
    uint ForeOver() const { return m_foreOver; }
    uint MaskColor() const { return m_maskColor; }
    int ButtonType() const { return m_buttonType; }
    QString Caption() const { return m_caption; }
    // Reports the button's own setting, not the effective state: inside a disabled parent it still
    // returns true while isEnabled() returns false.
    bool Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
    QFont Font() const { return font(); }
    bool FontBold() const { return font().bold(); }
    bool FontItalic() const { return font().italic(); }
    bool FontUnderline() const { return font().underline(); }
    short FontSize() const;
    QString FontName() const { return font().family(); }
    int ColorScheme() const { return m_colorScheme; }
    bool ShowFocusRect() const { return m_showFocusRect; }
    short MousePointer() const { return m_mousePointer; }
    QPixmap MouseIcon() const { return m_mouseIcon; }
    bool HandPointer() const { return m_handPointer; }
    // Without a native window of its own the button reports that of its nearest native ancestor,
    // so the value need not be unique to it.
    qint64 hwnd() const { return qint64(effectiveWinId()); }
    bool SoftBevel() const { return m_softBevel; }
    QPixmap PictureNormal() const { return m_pictureNormal; }
    QPixmap PictureOver() const { return m_pictureOver; }
    int PicturePosition() const { return m_picturePosition; }
    bool UseMaskColor() const { return m_useMaskColor; }
    bool UseGreyscale() const { return m_useGreyscale; }
    int SpecialEffect() const { return m_specialEffect; }
    bool CheckBoxBehaviour() const { return m_checkBoxBehaviour; }
    bool Value() const { return m_value; }
    QString Version() const { return QStringLiteral("2.0.7"); }

    void setBackColor(uint c);
    void setBackOver(uint c);
    void setForeColor(uint c);
    void setForeOver(uint c);
    void setMaskColor(uint c);
    void setButtonType(int t);
    void setCaption(const QString& caption);
    void setEnabledProperty(bool enabled);
    void setFontProperty(const QFont& f);
    void setFontBold(bool on);
    void setFontItalic(bool on);
    void setFontUnderline(bool on);
    void setFontSize(short size);
    void setFontName(const QString& name);
    void setColorScheme(int scheme);
    void setShowFocusRect(bool on);
    void setMousePointer(short pointer);
    void setMouseIcon(const QPixmap& icon);
    void setHandPointer(bool on);
    void setSoftBevel(bool on);
    void setPictureNormal(const QPixmap& picture);
    void setPictureOver(const QPixmap& picture);
    void setPicturePosition(int position);
    void setUseMaskColor(bool on);
    void setUseGreyscale(bool on);
    void setSpecialEffect(int effect);
    void setCheckBoxBehaviour(bool on);
    void setValue(bool on);

    // Stops painting until Refresh, though showing the button also turns it on again. The window
    // keeps displaying the last image.
    Q_INVOKABLE void DisableRefresh();
    // Renews palette and layout and paints in the last state, whether or not DisableRefresh came
    // first.
    Q_INVOKABLE void Refresh();

    // Paints when forced or when the state (0 up, 2 down) or the caption changed.
    void Redraw(int state, bool force);

    // The host window's description: the 23 keys, every one written.
    QVariantMap WriteProperties() const;
    // Reads the keys without regard to case; a missing key takes its default.
    void ReadProperties(const QVariantMap& bag);
    // A fresh instance as a designer creates it, captioned with the display name.
    void InitProperties(const QString& displayName);

    // Ambient properties of the container.
    void setAmbientUserMode(bool userMode) { m_userMode = userMode; }
    // Repaints even when the value is the same as before.
    void setAmbientDisplayAsDefault(bool on);
    // To be called when colours around the button changed: the palette is rebuilt and the face
    // redrawn in its last state.
    void AmbientChanged();

    // What the last paint drew, W by H; the window shows this.
    QImage surface() const { return m_surface; }
    // The face for a state drawn into a new image of the current size, without
    // touching what the button shows.
    QImage renderImage(int state);

    // Instance state, read-only for hosts and checks.
    bool IsOver() const { return m_isOver; }
    bool HasFocus() const { return m_hasFocus; }
    bool PaintEnabled() const { return m_paintEnabled; }
    // The state as painted, so a checked button reports 2 even when 0 was asked for.
    int LastState() const { return m_lastState; }
    QRect InnerRect() const { return m_innerRect; }
    CaptionLayout captionLayout() const { return m_layout; }
    QSize pictureSize() const { return m_pictureSize; }
    // The caption where the face draws it and in its font, for checks of its fit.
    Q_INVOKABLE QVariantList paintedTexts() const;
    // Empty when the shape has no area; the window mask is then a single pixel outside the button,
    // because Qt takes an empty mask for none.
    QRegion windowRegion() const { return m_region; }
    // Null when the caption defines no key.
    QChar AccessKey() const { return m_accessKey; }
    ButtonPalette buttonPalette() const { return m_palette; }
    // The pointer at this local position is over the button's own window.
    bool IsMouseOver(QPoint local) const;

signals:
    // Comes from a left click, the access key or the release of key code 32, after a check box
    // value has flipped and the face is repainted, so a handler reads the new Value.
    void Click();
    // Emitted before the face goes down, and also for the second press of a double click, then
    // with Shift, X and Y at 0.
    void MouseDown(short& Button, short& Shift, float& X, float& Y);
    void MouseMove(short& Button, short& Shift, float& X, float& Y);
    // Precedes the Click of the same release; a handler that disables the button here prevents
    // that Click.
    void MouseUp(short& Button, short& Shift, float& X, float& Y);
    // Follows KeyDown, and only for keys that produce text; it carries the first UTF-16 unit of
    // that text.
    void KeyPress(short& KeyAscii);
    void KeyDown(short& KeyCode, short& Shift);
    void KeyUp(short& KeyCode, short& Shift);
    void MouseOver();
    // Emitted once per hover session, also when the session ends because the button was disabled.
    void MouseOut();
    // Persisted data changed (a designer marks the host window modified).
    void propertyBagChanged();

protected:
    // Handles only the shortcut grabbed under m_shortcutId; other events go on to QWidget.
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void MakePalette();
    void LayoutCaption();
    void MeasurePicture();
    void SetAccessKey();
    // Does nothing without a parent or before the first show as type 11 has created the surface.
    void CaptureBackground();
    void handleResize();
    void press(short button, short shift, float x, float y);
    void clickHandling();
    // Ends a running hover session; without one it has no effect, so callers need not check.
    void pointerLeft();
    void notify() { emit propertyBagChanged(); }
    void applyCursor();
    void changeFont(const QFont& f, bool notifyHost);
    // Shared by Redraw and renderImage: the first passes m_surface, the second an image of its
    // own.
    void paintInto(QImage& image, int state);
    FaceInputs faceInputs() const;

    // Holds the hover colour for the length of a hovered paint under Custom, and the stored value
    // otherwise.
    uint m_backColor = 0;
    uint m_backOver = 0;
    uint m_foreColor = 0;
    uint m_foreOver = 0;
    uint m_maskColor = 0xC0C0C0;
    int m_buttonType = 2;
    QString m_caption;
    int m_colorScheme = UseWindows;
    bool m_showFocusRect = true;
    short m_mousePointer = 0;
    QPixmap m_mouseIcon;
    bool m_handPointer = false;
    bool m_softBevel = false;
    QPixmap m_pictureNormal;
    QPixmap m_pictureOver;
    // The face is drawn from this image and m_overImage; the pixmaps above serve the properties
    // and the measuring.
    QImage m_normalImage;
    QImage m_overImage;
    int m_picturePosition = zvLeft;
    bool m_useMaskColor = true;
    bool m_useGreyscale = false;
    int m_specialEffect = zvNone;
    bool m_checkBoxBehaviour = false;
    bool m_value = false;

    // Button of the last press as the MouseDown handlers left it; the access key sets it to 1.
    // Click requires 1.
    quint8 m_lastButton = 0;
    quint8 m_lastKeyCode = 0;
    bool m_hasFocus = false;
    // Chooses the hover look. It can be false while m_overWatch is true, after a move with the
    // left button held.
    bool m_isOver = false;
    bool m_overWatch = false; // hover session: from the first move over until the pointer leaves
    bool m_handCursor = false;
    // While false, Redraw neither paints nor records the state or caption.
    bool m_paintEnabled = true;
    bool m_capturingBackground = false;
    // Set by a double click and cleared by the next press or release.
    bool m_skipNextClick = false;
    int m_lastState = 0;
    QString m_lastCaption;
    int m_lastCaptionStyle = 0;
    // The size that layout, region and image were made for; it follows the widget's size only in
    // handleResize, so it can lag behind while the button is hidden.
    int m_w = 0;
    int m_h = 0;
    QRect m_innerRect;
    QRegion m_region;
    // The parent's pixels behind the button, used by type 11 and refreshed on show and Refresh,
    // not when the parent repaints.
    QImage m_background;
    // Turned on at the first show as type 11; from then on the face receives m_background.
    bool m_hasBackgroundSurface = false;
    // Logical pixels, measured from the normal picture alone.
    QSize m_pictureSize{0, 0};
    ButtonPalette m_palette;
    CaptionLayout m_layout;
    QChar m_accessKey;
    // 0 while no shortcut is grabbed.
    int m_shortcutId = 0;
    bool m_userMode = true;
    bool m_displayAsDefault = false;
    // Null until the first successful Redraw; paintEvent fills with the face colour until then.
    QImage m_surface;
};

} // namespace velmora::controls
