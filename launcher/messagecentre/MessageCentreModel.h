#pragma once

#include <QPixmap>
#include <QString>
#include <QVector>

#include <functional>

namespace velmora::launcher {

// Measures text in the message centre's font, in twips.
class TextMeasure
{
public:
    virtual ~TextMeasure() = default;
    virtual int textWidth(const QString& text) const = 0;
    virtual int charWidth(QChar c) const = 0;
    virtual int lineHeight() const = 0; // height of "W"
    // Height the notice label needs for the text as its own layout wraps it
    // within the given width.
    virtual int wrappedHeight(const QString& text, int width) const = 0;
};

// Everything the message centre knows about its notices and its own layout,
// in twips, apart from any widget. The window draws what this says.
class MessageCentreModel
{
public:
    static constexpr int kMaxNotices = 256;
    static constexpr int kButtonSize = 255; // the styled buttons
    static constexpr int kIconSize = 240;
    // Between a notice's label and the next one's.
    static constexpr int kNoticeGap = 15;

    struct Notice
    {
        QString text; // prepared: line breaks replaced
        QString tag;
        QPixmap picture;
        int height = 0;
        int top = 0; // label top inside the list
        bool blue = false;
    };

    struct Rect
    {
        int left = 0, top = 0, width = 0, height = 0;
    };

    explicit MessageCentreModel(const TextMeasure& measure, int workWidth, int workHeight);

    // Results as the poster expects them: index of the new notice, -1 tag shown
    // and no update, -2 the old notice could not go, 0 the window is full.
    long funAddMessage(const QString& sMessage, const QPixmap& picIcon, const QString& sTag,
                       bool bUpdate = false);
    bool funKillMessage(long index);
    // Lines a text takes at width w; replaces its line breaks by ", " and may
    // insert blanks where an over-long word has to break.
    long funCountLines(QString& text, int w) const;

    // Re-reads the work area; false when there is nothing to show (close).
    bool subMoveForm(int workWidth, int workHeight);

    void cmdUp_Click();
    void cmdDown_Click();
    void cmdFastUp_Click();
    void cmdFastDown_Click();
    void imgSliderBack_MouseDown(int yTwips);
    void cmdSlider_MouseDown(int yTwips);
    void cmdSlider_MouseMove(int yTwips);
    void cmdSlider_MouseUp();

    // Hover: index from a move over a notice's text or icon. Returns true when
    // the highlight changed (the timer then runs).
    bool mouseMoveOver(long index);
    // The 100 ms check: returns true when the timer keeps running.
    bool mouseOverTick(bool cursorInsideWindow);
    long hoverIndex() const { return m_hoverIndex; }

    // Notice click: the tag and button go to the click-back, then it leaves.
    // Returns false when ignored (a click is being handled).
    bool clickNotice(long index, int button,
                     const std::function<void(const QString& tag, int button)>& backMessage);

    int count() const { return m_notices.size(); }
    const Notice& notice(long index) const { return m_notices.at(index - 1); }
    bool closed() const { return m_closed; }
    bool scrollMode() const { return m_scrollVisible; }
    QString heading() const { return m_heading; }

    // Geometry, twips.
    Rect form() const { return {m_formLeft, m_formTop, m_formWidth, m_formHeight}; }
    Rect container() const { return {0, m_lineY + 15, m_containerWidth, m_containerHeight}; }
    int scrollTop() const { return m_scrollTop; }
    int scrollHeight() const { return m_scrollHeight; }
    Rect labelRect(long index) const; // inside the scrolled list
    Rect iconRect(long index) const;
    Rect headIcon() const { return {30, 30, kIconSize, kIconSize}; }
    Rect headLabel() const;
    Rect closeButton() const { return {m_buttonLeft, 15, kButtonSize, kButtonSize}; }
    int lineY() const { return m_lineY; }
    Rect upButton() const { return {m_buttonLeft, m_cmdUpTop, kButtonSize, kButtonSize}; }
    Rect downButton() const { return {m_buttonLeft, m_cmdDownTop, kButtonSize, kButtonSize}; }
    Rect slider() const { return {m_buttonLeft, m_sliderTop, kButtonSize, kButtonSize}; }
    Rect track() const { return {m_buttonLeft, m_sliderMin, kIconSize, m_trackHeight}; }
    int sliderPos() const { return m_sliderPos; }
    int sliderMin() const { return m_sliderMin; }
    int sliderMax() const { return m_sliderMax; }
    int lineHeight() const { return m_lineHeight; }
    int labelWidth() const { return m_labelWidth; }
    int labelLeft() const { return m_labelLeft; }

private:
    void load(int workWidth, int workHeight);
    void formResize();
    void subSetSlider();
    void subSetScroll();
    void scrollToEnd();
    int remainingToEnd() const;
    void setHeading(long n);
    void relayFrom(long index);

    const TextMeasure& m_measure;
    bool m_closed = false;

    int m_formWidth = 0, m_formHeight = 0, m_formLeft = 0, m_formTop = 0;
    int m_lineHeight = 0;
    int m_workWidth = 0, m_workHeight = 0;
    int m_step = 180;
    int m_sliderMin = 0, m_sliderMax = 0, m_sliderPos = 0, m_sliderRange = 0;
    int m_sliderTop = 0;
    int m_grabY = 0;
    bool m_drag = false;
    bool m_clickBusy = false;
    long m_hoverIndex = -1;

    int m_lineY = 0;
    int m_buttonLeft = 0;
    int m_containerWidth = 0, m_containerHeight = 10;
    int m_scrollTop = 0, m_scrollHeight = 10;
    int m_labelLeft = 0, m_labelWidth = 0;
    int m_cmdUpTop = 0, m_cmdDownTop = 0, m_trackHeight = 0;
    bool m_scrollVisible = false;
    QString m_heading;

    QVector<Notice> m_notices;
};

} // namespace velmora::launcher
