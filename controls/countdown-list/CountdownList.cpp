/*
 * Keeps an auction list as plain row records and leaves the drawing to a surface widget that is
 * told to update after each change. Row 0 is a template made in the constructor; subInitListe must
 * run before rows are added, since it sets the column places, resets the count and appends the
 * header as row 1. Each append copies the template, fills the copy and asks for larger scroll
 * limits, which reach the widgets together later. Scrolling runs from the slider to the scroll
 * bar, whose change moves the surface offset and writes the value back to the slider. Clicks mark
 * a row and call the host's hooks.
 */
#include "controls/countdown-list/CountdownList.h"
#include "controls/countdown-list/CountdownSurface.h"

#include "common/errors/ErrorReporter.h"
#include "common/suite/IniValues.h"
#include "platform/Clock.h"

#include <QEvent>
#include <QScrollBar>

namespace velmora::controls {

namespace {

constexpr long kWhite = 0xFFFFFF;
constexpr long kGrey = 0xE0E0E0;
constexpr long kRed = 0x0000FF;
constexpr int kScrollWidth = 255;

// Converts at 15 twips to the pixel, rounded to the nearest. Integer division cuts towards zero,
// so the 7 takes the sign of the value: 255 gives 262 / 15 = 17, and -2000 gives -2007 / 15 =
// -133.
int px(int twips)
{
    return (twips + (twips >= 0 ? 7 : -7)) / 15;
}

} // namespace

// Red is the lowest byte, so 0x0000FF comes out as pure red, not blue.
QColor fromBgr(long value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QString calendarCutText(QString& text, long flag)
{
    VELMORA_PROC("modGlobal", "Public Function cutText(text As String, flag As Long) As String");
    // The cut text with its dots is exactly as long as the limit: 53 characters become 49 + 3 =
    // 52, while 52 stay as they are. Any other flag leaves the text alone.
    if (flag == 1 && text.size() > 52)
        text = text.left(49) + QStringLiteral("...");
    else if (flag == 2 && text.size() > 22)
        text = text.left(19) + QStringLiteral("...");
    return text;
}

CountdownListVariant CountdownListVariant::countdownClock()
{
    CountdownListVariant v;
    // Flag 1 of the clock's own cut leaves the title whole; the label clips it.
    v.cutTitle = [](const QString& t) { return t; };
    return v;
}

CountdownListVariant CountdownListVariant::calendar()
{
    CountdownListVariant v;
    v.cutTitle = [](const QString& t) {
        // The cut writes into its argument, so it gets a copy; the entry's full title is still
        // needed for the tooltip.
        QString copy = t;
        return calendarCutText(copy, 1);
    };
    v.rebuildFlag = false;
    v.fillsDetails = false;
    v.dateColumnClick = false;
    v.trimTagForLink = false;
    v.clearingUnmarks = true;
    v.rowEnablesApply = false;
    v.designPlace = QRect(2280, 420, 11745, 2415);
    return v;
}

CountdownList::CountdownList(const CountdownListVariant& variant, QWidget* parent)
    : QWidget(parent), m_variant(variant)
{
    setObjectName(QStringLiteral("picContainer"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, fromBgr(kGrey));
    setPalette(pal);
    // Qt holds back the resize event of a widget that isn't shown yet. This matters here, because
    // resizeEvent places the scroll bar and the surface, which are only created below.
    setGeometry(px(variant.designPlace.x()), px(variant.designPlace.y()),
                px(variant.designPlace.width()), px(variant.designPlace.height()));

    m_surface = new CountdownSurface(this);
    m_scr = new QScrollBar(Qt::Vertical, this);
    m_scr->setObjectName(QStringLiteral("scrListe"));
    // The value is a row number counted from 1, the row at the top of the view. An empty list
    // therefore has the range 1 to 1, not 0 to 0.
    m_scr->setRange(1, 1);
    m_scr->setSingleStep(1);
    m_scr->setPageStep(1);
    m_scr->installEventFilter(this);
    connect(m_scr, &QScrollBar::valueChanged, this,
            errors::guarded([this](int) { scrListe_Change(); }));

    m_slider = new CountdownSlider(this);
    m_slider->setObjectName(QStringLiteral("Slider1"));
    // In pixels this is x = -133 with a width of 93, entirely left of the container. The slider
    // stays out of sight but can still take the keyboard focus.
    m_slider->setGeometry(px(-2000), px(720), px(1395), px(675));
    m_slider->setRange(0, 10);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(5);
    connect(m_slider, &CountdownSlider::scrolled, this, [this](int v) { Slider1_Scroll(v); });

    // This becomes row 0. Everything set on it is inherited by each later row through the copy in
    // newRow, apart from the visibility flags, which newRow clears.
    Row tmpl;
    tmpl.art.align = Qt::AlignRight;
    tmpl.text.align = Qt::AlignLeft;
    tmpl.endet.align = Qt::AlignHCenter;
    tmpl.clickVisible = true;
    tmpl.top = kGap;
    m_rows.append(tmpl);
}

CountdownList::~CountdownList() = default;

QWidget* CountdownList::Slider1() const
{
    return m_slider;
}

QScrollBar* CountdownList::scrListe() const
{
    flushMaxima();
    return m_scr;
}

int CountdownList::sliderMaximum() const
{
    flushMaxima();
    return m_slider->maximum();
}

// Records the limits and queues one flush for a whole batch of appends, however many rows it has.
// A negative slider argument leaves the slider's limit alone, as the header row does. The lowest
// slider limit is remembered too, because flushMaxima has to pass through it.
void CountdownList::raiseMaxima(int scroll, int slider)
{
    // Raising a maximum never moves the value, so the widgets may take it later.
    m_pendingScrollMax = scroll;
    if (slider >= 0) {
        m_pendingSliderMax = slider;
        if (m_pendingSliderLow < 0 || slider < m_pendingSliderLow)
            m_pendingSliderLow = slider;
    }
    if (!m_flushQueued) {
        m_flushQueued = true;
        QMetaObject::invokeMethod(this, [this] { flushMaxima(); }, Qt::QueuedConnection);
    }
}

// Runs from the queue and also before any read of a limit or the slider value, so callers don't
// see a stale one. A queued call that comes after such a read finds nothing pending and does
// nothing. It is const for the sake of those getters, hence the mutable fields and the cast.
void CountdownList::flushMaxima() const
{
    auto* self = const_cast<CountdownList*>(this);
    self->m_flushQueued = false;
    if (m_pendingScrollMax > 0) {
        m_scr->setMaximum(m_pendingScrollMax);
        m_pendingScrollMax = 0;
    }
    if (m_pendingSliderMax >= 0) {
        // The track bar clamps its value at each maximum it is given.
        if (m_pendingSliderLow >= 0 && m_pendingSliderLow < m_slider->maximum())
            self->setSliderMaximum(m_pendingSliderLow);
        self->setSliderMaximum(m_pendingSliderMax);
        m_pendingSliderMax = m_pendingSliderLow = -1;
    }
}

int CountdownList::sliderValue() const
{
    flushMaxima();
    return m_slider->value();
}

void CountdownList::setSliderValueByUser(int value)
{
    flushMaxima();
    m_slider->scrollTo(value);
}

QSize CountdownList::sizeHint() const
{
    return QSize(px(m_variant.designPlace.width()), px(m_variant.designPlace.height()));
}

const CountdownList::Row& CountdownList::row(int n) const
{
    checkRow(n, "row");
    return m_rows[n];
}

void CountdownList::checkRow(long n, const char*) const
{
    if (n < 0 || n >= m_rows.size())
        throw errors::Error(340, QStringLiteral("Steuerelementfeld-Element '") +
                                     QString::number(n) + QStringLiteral("' existiert nicht"));
}

int CountdownList::picScrollWidth() const
{
    // Takes off one border pixel on each side before going to twips: a width of 795 gives 793 * 15
    // - 255 = 11640.
    return (width() - 2) * 15 - kScrollWidth;
}

void CountdownList::placeScrollBar()
{
    // The container's single border takes one pixel on each side.
    m_scr->setGeometry(width() - 1 - px(kScrollWidth), 1, px(kScrollWidth), height() - 2);
    m_surface->setGeometry(1, 1, qMax(0, width() - 2 - px(kScrollWidth)), qMax(0, height() - 2));
}

void CountdownList::layoutSteps()
{
    placeScrollBar();
    m_picScrollHeight = 0;
    Row& t = m_rows[0];
    m_iconLeft = 3 * kGap;
    m_iconWidth = 270;
    m_artLeft = m_iconLeft + m_iconWidth + kGap;
    m_artWidth = 1170;
    m_textLeft = m_artLeft + m_artWidth + kGap;
    m_textWidth = 18145;
    m_endetLeft = kGap;
    m_endetWidth = 1665;
    // New rows copy these click widths from the template. A date panel moved by setDatePanel
    // reaches them only after the next layoutSteps, and rows already present keep their old
    // widths.
    t.top = kGap;
    t.clickWidth = m_datePanel.x();
    t.click1Width = m_datePanel.width();
    // Drops a scroll limit still waiting from the old rows, so the flush can't put it back after
    // the reset. Shrinking the range to 1 also pulls a scrolled list back to the top through
    // scrListe_Change.
    m_pendingScrollMax = 0;
    flushMaxima();
    m_scr->setRange(1, 1);
    m_lZeilen = 0;
    refreshSurface();
}

void CountdownList::subInitListe()
{
    VELMORA_PROC("frmmain", "Public Sub subInitListe()");
    layoutSteps();
    subAddListeueberschrift(QStringLiteral("Artikelnr"), QStringLiteral("Artikelbezeichnung"),
                            QStringLiteral("Datum"), true, false);
}

void CountdownList::subClearListe()
{
    VELMORA_PROC("frmmain", "Public Sub subClearListe()");
    if (m_variant.clearingUnmarks)
        m_iMarkiert = 0;
    // Keeps only the template. layoutSteps then sets the count to 0, so the new header gets index
    // 1 again and count and list stay in step.
    m_rows.resize(1);
    layoutSteps();
    if (m_variant.rowEnablesApply && m_hooks.disableApply)
        m_hooks.disableApply();
    subAddListeueberschrift(QStringLiteral("Artikelnr"), QStringLiteral("Artikelbezeichnung"),
                            QStringLiteral("Datum"), true, false);
}

void CountdownList::newRow(int n)
{
    // Refused before anything is changed. Callers raise m_lZeilen only after newRow returns, so a
    // failed append leaves the count equal to the last row's index.
    if (n > kMaxRows)
        throw errors::Error(6, QStringLiteral("Überlauf"));
    Row r = m_rows[0];
    r.art.visible = r.text.visible = r.endet.visible = false;
    r.clickVisible = false;
    m_rows.append(r);
    Q_ASSERT(m_rows.size() == n + 1);
}

void CountdownList::subAddListeueberschrift(const QString& sArtikel,
                                            const QString& sArtikelbezeichnung,
                                            const QString& sZeit, bool bUeberschrift, bool)
{
    VELMORA_PROC("frmmain",
                 "Public Sub subAddListeueberschrift(ByVal sArtikel As String, ByVal "
                 "sArtikelbezeichnung As String, ByVal sZeit As String, Optional bUeberschrift "
                 "As Boolean = False, Optional bleer As Boolean)");
    const int n = int(m_lZeilen + 1);
    newRow(n);
    m_lZeilen = n;
    Row& r = m_rows[n];
    if (bUeberschrift) {
        r.art.align = Qt::AlignHCenter;
        r.text.align = Qt::AlignLeft;
        r.endet.align = Qt::AlignHCenter;
        r.art.bold = r.text.bold = r.endet.bold = true;
    }
    // Each row takes 255 + 15 = 270 twips after a first gap of 15. Row 1 starts at 15 and row 2 at
    // 285, and the total height with two rows is 555.
    m_picScrollHeight = (m_labHeight + kGap) * n + kGap;
    r.top = (m_labHeight + kGap) * (n - 1) + kGap;
    r.art.caption = QStringLiteral(" ") + sArtikel;
    r.text.caption = QStringLiteral(" ") + sArtikelbezeichnung;
    r.endet.caption = QStringLiteral(" ") + sZeit;
    r.art.visible = r.endet.visible = r.text.visible = true;
    // The row before loses its click areas: for the header these are the
    // template's, visible as designed until here.
    m_rows[n - 1].clickVisible = false;
    raiseMaxima(n, -1);
    refreshSurface();
}

void CountdownList::subAddListe(const CountdownEntry& a)
{
    VELMORA_PROC("frmmain", "Public Sub subAddListe(clsAuktionen As Variant)");
    const int n = int(m_lZeilen + 1);
    newRow(n);
    m_lZeilen = n;
    // Wall times: a fill asks once per row, and now() costs a time-zone look-up each time.
    if (!a.dEndet.isValid() || Clock::wallMsecs(a.dEndet) < Clock::instance().localMsecs())
        makecolor(n, kRed);
    Row& r = m_rows[n];
    if (a.bEbaycancel)
        r.text.strike = true;
    m_picScrollHeight = (m_labHeight + kGap) * n + kGap;
    r.top = (m_labHeight + kGap) * (n - 1) + kGap;
    r.text.caption = QStringLiteral(" ") + m_variant.cutTitle(a.sBezeichnung);
    r.endet.caption = endText(a.dEndet);
    // Holds the whole title, since the caption may have been cut.
    r.tooltip = a.sBezeichnung;
    r.art.visible = r.text.visible = r.endet.visible = true;
    r.clickVisible = true;
    r.art.caption = a.sArtikelnummer + QStringLiteral("  ");
    // The bare number, without the blanks added to the caption. A double click hands this on to
    // the host.
    r.tag = a.sArtikelnummer;
    raiseMaxima(n, n);
    if (m_variant.rowEnablesApply && m_hooks.enableApply)
        m_hooks.enableApply();
    if (m_hooks.resize)
        m_hooks.resize();
    refreshSurface();
}

QString CountdownList::endText(const QDateTime& end)
{
    return suite::generalDate(end);
}

void CountdownList::makeBackground(int ID, long lfarbe)
{
    VELMORA_PROC("frmmain", "Public Sub makeBackground(ID As Integer, lfarbe As Long)");
    checkRow(ID, "makeBackground");
    Row& r = m_rows[ID];
    const QColor c = fromBgr(lfarbe);
    r.art.back = r.text.back = r.endet.back = c;
    refreshSurface();
}

void CountdownList::makecolor(long ID, long lfarbe)
{
    VELMORA_PROC("frmmain", "Public Sub makecolor(ID As Long, lfarbe As Long)");
    // The row number must fit 16 bits, else error 6 is raised; a number that fits but has no row
    // gives error 340 from checkRow.
    if (ID < -32768 || ID > 32767)
        throw errors::Error(6, QStringLiteral("Überlauf"));
    checkRow(ID, "makecolor");
    Row& r = m_rows[int(ID)];
    const QColor c = fromBgr(lfarbe);
    // Skips the repaint when all three cells already have the colour.
    if (r.art.fore == c && r.text.fore == c && r.endet.fore == c)
        return;
    r.art.fore = r.text.fore = r.endet.fore = c;
    refreshSurface();
}

void CountdownList::labClick_Click(int Index)
{
    VELMORA_PROC("frmmain", "Private Sub labClick_Click(Index As Integer)");
    if (Index != m_iMarkiert || (m_variant.rebuildFlag && m_bListeNeu)) {
        // White goes first, then grey. When a rebuilt list marks the same row again, both calls
        // hit one row and the reverse order would leave it unmarked. With nothing marked, the
        // white lands on the template, whose background new rows inherit.
        makeBackground(m_iMarkiert, kWhite);
        m_iMarkiert = Index;
        makeBackground(Index, kGrey);
        m_bListeNeu = false;
    }
    VELMORA_LINE;
    // Also runs when the row was already marked, so a repeated click refreshes the host's details.
    if (m_variant.fillsDetails && m_hooks.fillInfo)
        m_hooks.fillInfo(Index);
    m_slider->setFocus(Qt::OtherFocusReason);
}

void CountdownList::labClick1_Click(int Index)
{
    VELMORA_PROC("frmmain", "Private Sub labClick1_Click(Index As Integer)");
    labClick_Click(Index);
}

void CountdownList::labClick_DblClick(int Index)
{
    VELMORA_PROC("frmmain", "Private Sub labClick_DblClick(Index As Integer)");
    checkRow(Index, "labText");
    const QString tag = m_rows[Index].tag;
    if (m_hooks.openItem)
        m_hooks.openItem(m_variant.trimTagForLink ? tag.trimmed() : tag);
}

void CountdownList::labClick_MouseUp(int Index, Qt::MouseButton button, QPoint globalPos)
{
    VELMORA_PROC("frmmain", "Private Sub labClick_MouseUp(Index As Integer, Button As Integer, "
                            "Shift As Integer, X As Single, Y As Single)");
    rowMouseUp(Index, button, globalPos);
}

void CountdownList::labClick1_MouseUp(int Index, Qt::MouseButton button, QPoint globalPos)
{
    VELMORA_PROC("frmmain", "Private Sub labClick1_MouseUp(Index As Integer, Button As Integer, "
                            "Shift As Integer, X As Single, Y As Single)");
    rowMouseUp(Index, button, globalPos);
}

void CountdownList::rowMouseUp(int Index, Qt::MouseButton button, QPoint globalPos)
{
    // The header can't be marked and has no menu.
    if (Index == 1)
        return;
    // Any button marks the row, and this happens before the menu opens, so the popup hook finds
    // its row already marked.
    labClick_Click(Index);
    if (button == Qt::RightButton && m_hooks.popup)
        m_hooks.popup(Index, globalPos);
}

void CountdownList::scrListe_Change()
{
    VELMORA_PROC("frmmain", "Private Sub scrListe_Change()");
    const int v = m_scr->value();
    m_settingSlider = true;
    m_slider->setValue(v);
    m_settingSlider = false;
    // The offset is zero or negative: value 1 gives 0 and value 4 gives -270 * 3 = -810, which
    // puts row 4 where row 1 was.
    m_picScrollTop = -(m_labHeight + kGap) * (v - 1);
    refreshSurface();
}

void CountdownList::Slider1_Scroll(int value)
{
    // The range test below needs the current limits, so waiting ones are applied first. Without
    // that test the scroll bar would clamp: the slider starts at 0, and a 0 would throw the list
    // back to the top.
    flushMaxima();
    // A value the scroll bar refuses leaves the list where it is.
    if (value < m_scr->minimum() || value > m_scr->maximum())
        return;
    m_scr->setValue(value);
}

void CountdownList::scrListe_GotFocus()
{
    m_slider->setFocus(Qt::OtherFocusReason);
}

void CountdownList::setSliderMaximum(int value)
{
    m_settingSlider = true;
    // Lowering the maximum can change the slider's value. With signals blocked, that doesn't come
    // back as a scroll by the user.
    const QSignalBlocker block(m_slider);
    m_slider->setMaximum(value);
    m_settingSlider = false;
}

void CountdownList::setDatePanel(int left, int width, int height)
{
    m_datePanel = QRect(left, 0, width, height);
    refreshSurface();
}

QRect CountdownList::iconRect(int n) const
{
    return QRect(m_iconLeft, m_rows[n].top, m_iconWidth, m_labHeight);
}

QRect CountdownList::artRect(int n) const
{
    return QRect(m_artLeft, m_rows[n].top, m_artWidth, m_labHeight);
}

QRect CountdownList::textRect(int n) const
{
    return QRect(m_textLeft, m_rows[n].top, m_textWidth, m_labHeight);
}

QRect CountdownList::endetRect(int n) const
{
    // The column's place is relative to the date panel, so the panel's left edge is added: 9780 +
    // 15 = 9795 with the default panel.
    return QRect(m_datePanel.x() + m_endetLeft, m_rows[n].top, m_endetWidth, m_labHeight);
}

// Finds the row by division instead of a search. y = 300 gives 285 / 270 + 1 = 2, and row 2 covers
// 285 to 539; y = 545 also gives 2 but lies in the gap below it, so the result is 0. The date flag
// is written only once a clickable row is found, so callers must set it beforehand.
int CountdownList::hitRow(QPoint t, bool* date) const
{
    const int pitch = m_labHeight + kGap;
    if (t.y() < kGap)
        return 0;
    const int n = (t.y() - kGap) / pitch + 1;
    if (n < 1 || n > m_lZeilen || t.y() >= m_rows[n].top + m_labHeight)
        return 0;
    const Row& r = m_rows[n];
    if (!r.clickVisible)
        return 0;
    // QRect::right() is the last column inside the rectangle, so adding 1 gives the exclusive
    // edge.
    const bool inPanel = t.x() >= m_datePanel.x() && t.x() < m_datePanel.right() + 1 &&
                         t.y() < m_datePanel.height();
    if (date)
        *date = inPanel;
    if (inPanel) {
        const int x = t.x() - m_datePanel.x();
        return (x >= kGap && x < kGap + r.click1Width) ? n : 0;
    }
    return (t.x() >= kGap && t.x() < kGap + r.clickWidth) ? n : 0;
}

void CountdownList::refreshSurface()
{
    m_surface->update();
}

void CountdownList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeScrollBar();
}

bool CountdownList::eventFilter(QObject* watched, QEvent* event)
{
    // Focus on the scroll bar is passed to the slider, which handles the keys. The event itself
    // isn't swallowed, so a mouse press still works the scroll bar.
    if (watched == m_scr &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress))
        scrListe_GotFocus();
    return QWidget::eventFilter(watched, event);
}

} // namespace velmora::controls
