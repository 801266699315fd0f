/*
 * Keeps the notices of the message window and computes its layout in twips, without touching a
 * widget. A new notice gets its height from its text and is stacked below the one before; up to
 * five notices make the window taller, while from the sixth on it keeps its height and the list
 * scrolls. The scroll buttons set m_scrollTop and then derive the slider from it, a drag sets the
 * slider and then derives m_scrollTop. Notice indexes count from 1 in the methods and from 0 in
 * m_notices. Removing the last notice marks the model closed, and the next one added starts the
 * layout anew.
 */
#include "launcher/messagecentre/MessageCentreModel.h"

#include "common/errors/ErrorReporter.h"

#include <algorithm>
#include <cmath>

namespace velmora::launcher {

namespace {
constexpr const char* kModule = "frmQuorMessage";
constexpr int kTemplateLabelTop = 30;
constexpr int kTemplateLabelHeight = 60;
} // namespace

MessageCentreModel::MessageCentreModel(const TextMeasure& measure, int workWidth, int workHeight)
    : m_measure(measure)
{
    load(workWidth, workHeight);
}

// Runs from the constructor and again when a notice arrives after closing, so sizes and scroll
// values that grew with earlier notices have to be set back here.
void MessageCentreModel::load(int workWidth, int workHeight)
{
    VELMORA_PROC(kModule, "Private Sub Form_Load()");
    m_step = 180;
    m_hoverIndex = -1;
    m_lineHeight = m_measure.lineHeight();
    // 300 by 30 pixels at 15 twips each: 4500 by 450.
    m_formWidth = 300 * 15;
    m_formHeight = 30 * 15;
    m_workWidth = workWidth;
    m_workHeight = workHeight;
    m_formLeft = m_workWidth - m_formWidth;
    m_formTop = m_workHeight - m_formHeight;

    m_buttonLeft = m_formWidth - kButtonSize - 45;
    m_lineY = headIcon().top + headIcon().height + 15;
    m_containerWidth = m_formWidth - kButtonSize - 90;
    m_containerHeight = 10;
    m_scrollTop = 0;
    m_scrollHeight = 10;
    // Template icon at (90, 30); its label beside it.
    m_labelLeft = 90 + kIconSize + 90;
    m_labelWidth = m_containerWidth - kIconSize - 210;
    m_cmdUpTop = m_lineY + 30;
    // Provisional while the window is empty: 450 - 255 - 45 puts the down button at 150, above the
    // up button at 315. funAddMessage works out these limits again from the grown window when it
    // turns scrolling on.
    m_cmdDownTop = m_formHeight - kButtonSize - 45;
    m_sliderMin = m_cmdUpTop + kButtonSize;
    m_sliderMax = m_cmdDownTop - kButtonSize;
    m_sliderRange = m_sliderMax - m_sliderMin;
    m_sliderPos = 0;
    m_sliderTop = m_sliderMin;
    m_trackHeight = 0;
    m_scrollVisible = false;
    m_heading = QStringLiteral("Quor Velmora 2005 Message Center");
}

MessageCentreModel::Rect MessageCentreModel::headLabel() const
{
    const Rect icon = headIcon();
    return {icon.left + icon.width + 90, 30, m_formWidth - icon.left - icon.width - 210, 375};
}

MessageCentreModel::Rect MessageCentreModel::labelRect(long index) const
{
    // Index 0 is the template above the first notice. It gives relayFrom and iconRect a
    // predecessor for notice 1, whose top becomes 30 + 60 + 15 = 105.
    if (index < 1)
        return {m_labelLeft, kTemplateLabelTop, m_labelWidth, kTemplateLabelHeight};
    const Notice& n = m_notices.at(index - 1);
    return {m_labelLeft, n.top, m_labelWidth, n.height};
}

// Each icon stands at the bottom of the label before it, its label 15 below.
void MessageCentreModel::relayFrom(long index)
{
    // Has to run upwards, since each top builds on the one just set; notices before index are not
    // affected. With heights of 285 the tops are 105, 405, 705.
    for (long k = std::max(index, 1L); k <= m_notices.size(); ++k) {
        const Rect before = labelRect(k - 1);
        m_notices[k - 1].top = before.top + before.height + kNoticeGap;
    }
}

MessageCentreModel::Rect MessageCentreModel::iconRect(long index) const
{
    const Rect before = labelRect(index - 1);
    return {90, before.top + before.height, kIconSize, kIconSize};
}

void MessageCentreModel::setHeading(long n)
{
    m_heading = QStringLiteral("Quor Velmora 2005 Message Center (") + QString::number(n) +
                QLatin1Char(')');
}

long MessageCentreModel::funAddMessage(const QString& sMessage, const QPixmap& picIcon,
                                       const QString& sTag, bool bUpdate)
{
    // Whoever posts the notice reports what fails here.
    VELMORA_PROC_NO_HANDLER(kModule,
                            "Public Function funAddMessage(ByVal sMessage As String, picIcon As "
                            "Picture, sTag As String, Optional bUpdate As Boolean = False) As Long");
    const long n = m_notices.size();
    // Every addition passes this search, so a tag stands in the list at most once and the first
    // hit settles the matter.
    for (long i = 1; i <= n; ++i) {
        if (m_notices.at(i - 1).tag != sTag)
            continue;
        if (!bUpdate)
            return -1;
        // An update does not edit the old notice in place: it is removed and the new text goes to
        // the end of the list.
        if (!funKillMessage(i))
            return -2;
        break;
    }
    // Adding to a window that the removal above closed starts it anew.
    if (m_closed) {
        m_closed = false;
        load(m_workWidth, m_workHeight);
    }
    VELMORA_LINE;
    const long k = m_notices.size() + 1;
    // Checked after the removal above, so a notice already shown can still be updated when the
    // list holds 256.
    if (k > kMaxNotices)
        return 0;
    Notice notice;
    notice.tag = sTag;
    notice.picture = picIcon;
    notice.text = sMessage;
    // Changes notice.text, not the caller's string, and must come before wrappedHeight so that
    // both measure the text the label will show.
    const long lines = funCountLines(notice.text, m_labelWidth);
    // The count sums single characters while the label wraps whole words with
    // kerning and its own line spacing; the two can differ by a line, and a
    // label cut short hides the end of its text.
    notice.height = std::max(int(lines) * m_lineHeight + 90,
                             m_measure.wrappedHeight(notice.text, m_labelWidth));
    // Appended before formResize is called, which leaves the container height alone while the list
    // is empty.
    m_notices.append(notice);
    relayFrom(k);
    setHeading(k);
    // funKillMessage takes off the same height + 15, so a notice's height must not change while it
    // is in the list.
    m_scrollHeight += notice.height + 15;

    // From the sixth notice on, the slider limits are worked out from the present window height
    // and the list is scrolled to its end, so that the new notice is in view.
    if (k > 5) {
        m_cmdDownTop = m_formHeight - kButtonSize - 45;
        m_sliderMax = m_cmdDownTop - kButtonSize;
        m_sliderRange = m_sliderMax - m_sliderMin;
        m_sliderPos = m_sliderRange;
        m_sliderTop = m_sliderMax;
        m_trackHeight = m_cmdDownTop - m_cmdUpTop - kButtonSize;
        m_scrollVisible = true;
        m_scrollTop = m_containerHeight - m_scrollHeight - 105;
    } else {
        m_formHeight += notice.height + 15;
        // Moves up by as much as the height grows, which keeps the bottom edge in place.
        m_formTop -= notice.height + 15;
        formResize();
    }
    subMoveForm(m_workWidth, m_workHeight);
    return k;
}

// Breaks at the last blank of a line, or inside a word that has none. With characters 100 wide and
// w = 530 the limit is 500: "abc defghi" breaks at its blank when the width reaches 600, the
// second line " defgh" reaches 600 again with no new blank, so one is inserted before "i". The
// result is 3 lines and the text "abc defgh i".
long MessageCentreModel::funCountLines(QString& text, int w) const
{
    // The pair goes first; otherwise "a\r\nb" would become "a, , b" instead of "a, b".
    text.replace(QLatin1String("\r\n"), QLatin1String(", "));
    text.replace(QLatin1Char('\r'), QLatin1String(", "));
    text.replace(QLatin1Char('\n'), QLatin1String(", "));
    if (m_measure.textWidth(text) <= w)
        return 1;

    // One pass: the width of the current line is kept as characters join it and
    // re-measured only from the blank where a line breaks.
    long lines = 1;
    qsizetype start = 0; // 0-based first character of the line
    qsizetype lastBlank = -1;
    qint64 width = 0; // characters start .. i-1
    for (qsizetype i = 0;; ++i) {
        if (i < text.size() && text.at(i) == QLatin1Char(' '))
            lastBlank = i;
        if (width > w - 30) {
            ++lines;
            // A blank equal to start already opened this line and cannot break it a second time.
            if (lastBlank > start) {
                start = lastBlank;
                width = 0;
                for (qsizetype j = start; j < i; ++j)
                    width += m_measure.charWidth(text.at(j));
            } else {
                text.insert(i, QLatin1Char(' '));
                // The inserted blank sits at i and belongs to no line, so the test below leaves
                // its width out.
                start = i + 1;
                width = 0;
            }
        }
        if (i >= start && i < text.size())
            width += m_measure.charWidth(text.at(i));
        // The size is read anew in each round because an inserted blank makes the text longer.
        if (i + 1 >= text.size())
            break;
    }
    return lines;
}

bool MessageCentreModel::funKillMessage(long index)
{
    VELMORA_PROC(kModule, "Private Function funKillMessage(ByVal Index As Long) As Boolean");
    const long n = m_notices.size();
    if (index < 1 || index > n)
        return false;
    // The highlight is dropped before the removal, since the indexes behind the removed notice
    // shift and m_hoverIndex could then mean another one.
    if (m_hoverIndex >= 1 && m_hoverIndex <= n)
        m_notices[m_hoverIndex - 1].blue = false;
    m_hoverIndex = -1;
    const int h = m_notices.at(index - 1).height;
    m_notices.removeAt(index - 1);
    relayFrom(index);
    m_scrollHeight -= h + 15;

    // One more than the notices left. Going from six to five (m = 6) only ends the scrolling, as a
    // sixth notice never made the window taller; with fewer left the window gives up the removed
    // height and its gap.
    const long m = m_notices.size() + 1;
    if (m == 6) {
        m_scrollVisible = false;
    } else if (m <= 5) {
        m_formTop += h + 15;
        m_formHeight -= h + 15;
        formResize();
    }
    // The list has become shorter, so the old scroll position may lie beyond its end; this pulls
    // it back.
    if (remainingToEnd() < m_step)
        scrollToEnd();
    subSetSlider();
    setHeading(m - 1);
    if (m == 1)
        m_closed = true;
    return true;
}

void MessageCentreModel::formResize()
{
    // Example: one notice of height 285 makes the window 450 + 300 = 750 high, which leaves 750 -
    // 285 - 60 = 405 for the container.
    if (!m_notices.isEmpty())
        m_containerHeight = m_formHeight - m_lineY - 60;
}

bool MessageCentreModel::subMoveForm(int workWidth, int workHeight)
{
    VELMORA_PROC(kModule, "Public Sub subMoveForm()");
    // With nothing to show, the new work area is not stored and the window is reported as closed.
    if (m_notices.isEmpty()) {
        m_closed = true;
        return false;
    }
    m_workWidth = workWidth;
    m_workHeight = workHeight;
    m_formLeft = m_workWidth - m_formWidth;
    m_formTop = m_workHeight - m_formHeight;
    return true;
}

// Twips still to scroll. m_scrollTop is 0 at the top and turns negative as the list moves up; 105
// is spare room below the last notice. A list of 2000 in a container of 1500 has 605 to go at the
// top and 0 at m_scrollTop = -605.
int MessageCentreModel::remainingToEnd() const
{
    return m_scrollHeight - m_containerHeight + m_scrollTop + 105;
}

void MessageCentreModel::scrollToEnd()
{
    m_scrollTop = m_containerHeight - m_scrollHeight - 105;
}

void MessageCentreModel::cmdDown_Click()
{
    VELMORA_PROC(kModule, "Private Sub cmdDown_Click()");
    // A remainder smaller than a step goes exactly to the end: from 605, three steps of 180 leave
    // 65, which the fourth click covers.
    if (remainingToEnd() >= m_step)
        m_scrollTop -= m_step;
    else
        scrollToEnd();
    subSetSlider();
}

void MessageCentreModel::cmdUp_Click()
{
    VELMORA_PROC(kModule, "Private Sub cmdUp_Click()");
    // m_scrollTop is negative when scrolled, hence the absolute value; the last short step stops
    // at 0.
    if (std::abs(m_scrollTop) >= m_step)
        m_scrollTop += m_step;
    else
        m_scrollTop = 0;
    subSetSlider();
}

void MessageCentreModel::cmdFastDown_Click()
{
    VELMORA_PROC(kModule, "Private Sub cmdFastDown_Click()");
    if (remainingToEnd() >= 10 * m_step)
        m_scrollTop -= 10 * m_step;
    else
        scrollToEnd();
    subSetSlider();
}

void MessageCentreModel::cmdFastUp_Click()
{
    VELMORA_PROC(kModule, "Private Sub cmdFastUp_Click()");
    if (std::abs(m_scrollTop) >= 10 * m_step)
        m_scrollTop += 10 * m_step;
    else
        m_scrollTop = 0;
    subSetSlider();
}

void MessageCentreModel::imgSliderBack_MouseDown(int yTwips)
{
    VELMORA_PROC(kModule, "Private Sub imgSliderBack_MouseDown(Button As Integer, Shift As "
                          "Integer, X As Single, Y As Single)");
    // m_sliderPos is an offset from m_sliderMin, the top of track(), so yTwips is compared as an
    // offset from there. A click exactly at the position does nothing.
    if (yTwips < m_sliderPos)
        cmdFastUp_Click();
    else if (yTwips > m_sliderPos)
        cmdFastDown_Click();
}

void MessageCentreModel::cmdSlider_MouseDown(int yTwips)
{
    VELMORA_PROC(kModule, "Private Sub cmdSlider_MouseDown(Button As Integer, Shift As Integer, "
                          "X As Single, Y As Single)");
    m_drag = true;
    m_grabY = yTwips;
}

void MessageCentreModel::cmdSlider_MouseMove(int yTwips)
{
    VELMORA_PROC(kModule, "Private Sub cmdSlider_MouseMove(Button As Integer, Shift As Integer, "
                          "X As Single, Y As Single)");
    if (!m_drag)
        return;
    // yTwips counts from the slider's own top, which moves along, so m_grabY stays fixed during
    // the drag. Grabbed at 100 and now at 130, the slider goes 30 down.
    const int t = m_sliderTop + (yTwips - m_grabY);
    if (t < m_sliderMin) {
        m_sliderPos = 0;
        m_sliderTop = m_sliderMin;
    } else if (t > m_sliderMax) {
        m_sliderPos = m_sliderRange;
        m_sliderTop = m_sliderMax;
    } else {
        m_sliderPos = t - m_sliderMin;
        m_sliderTop = t;
    }
    subSetScroll();
}

void MessageCentreModel::cmdSlider_MouseUp()
{
    VELMORA_PROC(kModule, "Private Sub cmdSlider_MouseUp(Button As Integer, Shift As Integer, X "
                          "As Single, Y As Single)");
    m_drag = false;
}

// Example: container 1500, list 2000, range 800. m_scrollTop = -250 gives -250 / -500 = 0.5 and
// position 400. At the end, -605 / -500 exceeds 1 because of the spare 105, so the ratio is
// capped.
void MessageCentreModel::subSetSlider()
{
    VELMORA_PROC(kModule, "Private Sub subSetSlider()");
    const int span = m_containerHeight - m_scrollHeight;
    double r = span != 0 ? double(m_scrollTop) / double(span) : 0.0;
    if (r > 1)
        r = 1;
    m_sliderPos = int(std::nearbyint(r * m_sliderRange));
    m_sliderTop = m_sliderMin + m_sliderPos;
}

void MessageCentreModel::subSetScroll()
{
    VELMORA_PROC(kModule, "Private Sub subSetScroll()");
    // A range of 0 counts as the end. Below 1 the ratio covers only the plain difference of the
    // heights; the full ratio goes through scrollToEnd to include the spare 105 as well.
    const double r = m_sliderRange != 0 ? double(m_sliderPos) / double(m_sliderRange) : 1.0;
    if (r >= 1)
        scrollToEnd();
    else
        m_scrollTop = int((m_containerHeight - m_scrollHeight) * r);
}

bool MessageCentreModel::mouseMoveOver(long index)
{
    VELMORA_PROC(kModule, "Private Sub labMessage_MouseMove(Index As Integer, Button As Integer, "
                          "Shift As Integer, X As Single, Y As Single)");
    if (index == m_hoverIndex || index == 0 || index > m_notices.size())
        return false;
    // The old highlight goes first, so only one notice is blue at a time.
    if (m_hoverIndex >= 1 && m_hoverIndex <= m_notices.size())
        m_notices[m_hoverIndex - 1].blue = false;
    m_notices[index - 1].blue = true;
    m_hoverIndex = index;
    return true;
}

// A cursor leaving the window may pass over no other notice, so mouseMoveOver would not clear the
// highlight; this check does, and then lets the timer stop.
bool MessageCentreModel::mouseOverTick(bool cursorInsideWindow)
{
    VELMORA_PROC(kModule, "Private Sub timMouseOver_Timer()");
    if (m_hoverIndex < 0)
        return false;
    if (cursorInsideWindow)
        return true;
    if (m_hoverIndex >= 1 && m_hoverIndex <= m_notices.size())
        m_notices[m_hoverIndex - 1].blue = false;
    m_hoverIndex = -1;
    return false;
}

bool MessageCentreModel::clickNotice(long index, int button,
                                     const std::function<void(const QString&, int)>& backMessage)
{
    VELMORA_PROC(kModule, "Private Sub labMessage_MouseUp(Index As Integer, Button As Integer, "
                          "Shift As Integer, X As Single, Y As Single)");
    // The click-back may run code that brings in another click; that one is refused until this one
    // is done.
    if (m_clickBusy || index < 1 || index > m_notices.size())
        return false;
    m_clickBusy = true;
    // Clears the flag on every way out, also when the click-back throws; a flag left set would
    // make the model ignore all later clicks.
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_clickBusy};
    // Copied, because the click-back may remove the notice or shift its index.
    const QString tag = m_notices.at(index - 1).tag;
    VELMORA_LINE;
    if (backMessage)
        backMessage(tag, button);
    // The click-back may have changed the list; remove the clicked notice by its tag.
    for (long i = 1; i <= m_notices.size(); ++i) {
        if (m_notices.at(i - 1).tag == tag) {
            funKillMessage(i);
            break;
        }
    }
    return true;
}

} // namespace velmora::launcher
