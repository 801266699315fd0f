/*
 * Shows notices in a frameless window whose layout, in twips, is held by a model that the widgets
 * follow. A notice enters through MessageCentre::funAddMessage, goes into the model and is then
 * laid out by sync(), shown and announced with playTon. Mouse input runs the other way: the list
 * turns a point into a notice number, the form hands it to the model, and sync() or a repaint
 * brings the result to the screen. Clicks leave as backMessage, which MessageCentre passes on. A
 * closed window deletes itself later, and the next notice gets a fresh one.
 */
#include "launcher/messagecentre/frmQuorMessage.h"

#include "common/widgets/FormLook.h"

#include "common/errors/ErrorReporter.h"
#include "common/widgets/PaintedText.h"
#include "common/widgets/StyledButtonSeam.h"
#include "common/widgets/WorkArea.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <utility>

namespace velmora::launcher {

namespace {
constexpr const char* kModule = "frmQuorMessage";
constexpr int kTwips = widgets::kTwipsPerPixel;
const QColor kBack(0xFF, 0xFF, 0xC0); // &H00C0FFFF
const QColor kBlue(0x00, 0x00, 0xFF); // &H00FF0000
constexpr int kUnbounded = 1 << 20;   // pixels, far beyond any list

using widgets::px;

QRect pxRect(const MessageCentreModel::Rect& r)
{
    return {px(r.left), px(r.top), px(r.width), px(r.height)};
}

// Numbers the button for the model's clickNotice: left 1, right 2, middle 4. Other buttons give 0
// and are still passed on.
int mouseButton(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

// Where the notices stand, less what rounding to the screen's pixels may add
// at its edge.
QRect noticeArea(const frmQuorMessage::Hooks& hooks)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The hook replaces the area alone; the rounding slack is still worked out with the primary
    // screen.
    const QRect area = hooks.workArea ? hooks.workArea() : screen->availableGeometry();
    return widgets::withRoundingSlack(area, screen);
}
} // namespace

FontMeasure::FontMeasure(const QFont& font) : m_metrics(font) {}

// Measures the string as a whole, so kerning counts and the result can differ from the sum of
// charWidth over its characters.
int FontMeasure::textWidth(const QString& text) const
{
    return m_metrics.horizontalAdvance(text) * kTwips;
}

// Widths are kept by UTF-16 code unit. The cache needs no clearing because the metrics are set
// once, in the constructor.
int FontMeasure::charWidth(QChar c) const
{
    auto it = m_charWidths.constFind(c.unicode());
    if (it != m_charWidths.cend())
        return *it;
    const int w = m_metrics.horizontalAdvance(c) * kTwips;
    m_charWidths.insert(c.unicode(), w);
    return w;
}

// Where the font gives the W no height, 13 pixels stand in, so the model is not handed a line
// height of zero.
int FontMeasure::lineHeight() const
{
    return m_metrics.boundingRect(QLatin1Char('W')).height() > 0 ? m_metrics.height() * kTwips
                                                                 : 13 * kTwips;
}

int FontMeasure::wrappedHeight(const QString& text, int width) const
{
    // Only the width bounds the layout; the height is what it takes.
    const QRect room(0, 0, px(width), kUnbounded);
    // These flags must be the ones paintEvent draws with; other wrapping there would make the text
    // taller or shorter than its label.
    return m_metrics.boundingRect(room, kLabelFlags, text).height() * kTwips;
}

// The scrolled list of notices, drawn from the model: only the visible ones are
// painted, so a long list costs nothing until it is scrolled into view.
class NoticeList : public QWidget
{
    Q_OBJECT
public:
    explicit NoticeList(frmQuorMessage* form) : QWidget(form), m_form(form)
    {
        // Without tracking, move events would come only while a button is held, and mere hovering
        // would not reach noticeMouseMove.
        setMouseTracking(true);
        setCursor(Qt::PointingHandCursor);
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, kBack);
        setPalette(pal);
        // The same font the form's measure is built from, so the drawn text fits the label heights
        // worked out with it.
        setFont(frmQuorMessage::messageFont());
    }

    // Notice under a point of this widget: (index, on its text).
    std::pair<long, bool> hit(QPoint p) const
    {
        const MessageCentreModel& m = m_form->model();
        // Painting adds scrollTop, so it is taken off here: with scrollTop at -300, a point 100
        // twips down the widget is at 400 in the model.
        const int y = p.y() * kTwips - m.scrollTop();
        // Tops grow with the index: binary search for the last label above y.
        long lo = 1, hi = m.count(), found = 0;
        while (lo <= hi) {
            const long mid = (lo + hi) / 2;
            if (m.iconRect(mid).top <= y) {
                found = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        // Notices count from 1, so 0 stands for an empty list or a point above the first icon.
        if (found == 0)
            return {0, false};
        const auto label = m.labelRect(found);
        const auto icon = m.iconRect(found);
        const int x = p.x() * kTwips;
        // The far edges are exclusive, so touching rectangles do not both claim a point. Text is
        // tested before the icon, so a point in both counts as text and can be clicked.
        if (y >= label.top && y < label.top + label.height && x >= label.left &&
            x < label.left + label.width)
            return {found, true};
        if (y >= icon.top && y < icon.top + icon.height && x >= icon.left &&
            x < icon.left + icon.width)
            return {found, false};
        return {0, false};
    }

    QRect labelRect(long k) const
    {
        const MessageCentreModel& m = m_form->model();
        // Position and scroll offset are converted to pixels separately and then added, as
        // paintEvent does for the icon, so label and icon shift by the same number of pixels.
        return pxRect(m.labelRect(k)).translated(0, px(m.scrollTop()));
    }

    // The notices' texts where the paint code puts them, those not wholly in
    // sight marked so. A notice's row ends where the next one's label begins,
    // less their gap.
    Q_INVOKABLE QVariantList paintedTexts() const
    {
        QList<widgets::PaintedText> texts;
        const MessageCentreModel& m = m_form->model();
        for (long k = 1; k <= m.count(); ++k) {
            const QRect label = labelRect(k);
            QRect row;
            // The last notice has no next label to end its row, so its row stays an empty QRect.
            if (k < m.count()) {
                const int top = m.labelRect(k).top;
                row = pxRect({0, top, 0,
                              m.labelRect(k + 1).top - MessageCentreModel::kNoticeGap - top})
                          .translated(0, px(m.scrollTop()));
                // The rectangle was built with width 0; a row spans the whole widget, not just the
                // label.
                row.setWidth(width());
            }
            texts.append({m.notice(k).text, label, font(), FontMeasure::kLabelFlags, row,
                          rect().contains(label)});
        }
        return widgets::toVariantList(texts);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        const MessageCentreModel& m = m_form->model();
        const QRect clip = event->rect();
        for (long k = 1; k <= m.count(); ++k) {
            const QRect label = labelRect(k);
            const QRect icon = pxRect(m.iconRect(k)).translated(0, px(m.scrollTop()));
            // Notices stand in ascending order: those wholly above the clip are skipped, and the
            // first icon below it ends the loop, as no later one can be in sight.
            if (label.bottom() < clip.top() && icon.bottom() < clip.top())
                continue;
            if (icon.top() > clip.bottom())
                break;
            const auto& n = m.notice(k);
            // A null picture leaves the icon's place blank; the label stands where the model puts
            // it either way.
            if (!n.picture.isNull())
                painter.drawPixmap(icon, n.picture);
            painter.setPen(n.blue ? kBlue : Qt::black);
            painter.drawText(label, FontMeasure::kLabelFlags, n.text);
        }
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Being over the icon is enough here, whereas a click has to land on the text.
        const auto [index, onText] = hit(event->position().toPoint());
        Q_UNUSED(onText);
        // Leaving a notice is not reported from here; the form's timer finds out by polling the
        // cursor.
        if (index > 0)
            m_form->noticeMouseMove(index);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Qt sends the release to the widget that got the press, even when the pointer has left
        // it. Without the rect() test, a release outside could hit a notice that is scrolled out
        // of sight.
        const auto [index, onText] = hit(event->position().toPoint());
        if (index > 0 && onText && rect().contains(event->position().toPoint()))
            m_form->noticeClicked(index, mouseButton(event->button()));
    }

private:
    frmQuorMessage* m_form;
};

// The form, its measure and the list all take their font from here; if one differed, wrapped
// heights and drawn text would no longer agree. The size is in pixels, so it does not follow the
// screen's DPI.
QFont frmQuorMessage::messageFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    return font;
}

// m_measure is built from m_font and the model from m_measure, so the class must keep declaring
// them in that order.
frmQuorMessage::frmQuorMessage(Hooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus),
      m_hooks(std::move(hooks)), m_font(messageFont()), m_measure(m_font)
{
    setObjectName(QStringLiteral("frmQuorMessage"));
    // It is worked with the mouse alone and belongs to no window the user types
    // in: a window manager neither gives it the keyboard when it appears nor
    // falls back to it when the user's dialog closes.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(m_font);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBack);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    const QRect area = noticeArea(m_hooks);
    // The model gets the right and bottom edges as position plus size: an area at x 0 with width
    // 1920 gives 1920, while QRect::right() would give 1919.
    m_model = std::make_unique<MessageCentreModel>(m_measure, (area.x() + area.width()) * kTwips,
                                                   (area.y() + area.height()) * kTwips);

    m_imgHead = new QLabel(this);
    m_imgHead->setScaledContents(true);
    m_imgHead->setPixmap(m_hooks.headPicture);
    m_labHead = new QLabel(this);
    QFont bold = m_font;
    bold.setBold(true);
    m_labHead->setFont(bold);
    m_labHead->setWordWrap(true);
    m_labHead->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Created before the slider, because later siblings lie on top: the slider has to stay above
    // the track to be seen and to get the mouse.
    m_track = new QLabel(this);
    m_track->setAutoFillBackground(true);
    QPalette trackPal = m_track->palette();
    trackPal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    m_track->setPalette(trackPal);
    widgets::ButtonLook closeLook;
    closeLook.BackColor = QColor(0xC0, 0x00, 0x00); // &H000000C0
    m_cmdEnde = widgets::makeStyledButton(QStringLiteral("X"), closeLook, this);
    m_cmdEnde->setFont(bold);
    widgets::ButtonLook scrollLook; // &H00C8D0D4, system colours
    m_cmdUp = widgets::makeStyledButton(QStringLiteral("\u25B2"), scrollLook, this);
    m_cmdDown = widgets::makeStyledButton(QStringLiteral("\u25BC"), scrollLook, this);
    m_cmdSlider = widgets::makeStyledButton(QString(), scrollLook, this);
    m_list = new NoticeList(this);
    for (QWidget* b : {m_cmdEnde, m_cmdUp, m_cmdDown, m_cmdSlider})
        b->setCursor(Qt::ArrowCursor);

    widgets::onStyledButtonClick(m_cmdEnde, this, errors::guarded([this] { cmdEnde_Click(); }));
    widgets::onStyledButtonClick(m_cmdUp, this, errors::guarded([this] { cmdUp_Click(); }));
    widgets::onStyledButtonClick(m_cmdDown, this, errors::guarded([this] { cmdDown_Click(); }));
    // Dragging needs the mouse's y position, which a click signal does not carry, so slider and
    // track are watched through eventFilter().
    m_cmdSlider->installEventFilter(this);
    m_track->installEventFilter(this);
    // This sets the interval alone; noticeMouseMove starts the timer when the model asks for it.
    m_timMouseOver.setInterval(100);
    connect(&m_timMouseOver, &QTimer::timeout, this,
            errors::guarded([this] { timMouseOver_Timer(); }));
    sync();
}

frmQuorMessage::~frmQuorMessage() = default;

QWidget* frmQuorMessage::list() const
{
    return m_list;
}

QString frmQuorMessage::headingText() const
{
    return m_labHead->text();
}

// Puts every child where the model says.
void frmQuorMessage::sync()
{
    // Copies from the model and changes nothing in it, so it has to follow each model change that
    // moves or resizes something. A mere change of colour needs just m_list->update().
    const MessageCentreModel& m = *m_model;
    const auto form = m.form();
    // Only the notices size it: a window manager's resize has no hold on it.
    setFixedSize(px(form.width), px(form.height));
    setGeometry(px(form.left), px(form.top), px(form.width), px(form.height));
    m_imgHead->setGeometry(pxRect(m.headIcon()));
    m_labHead->setGeometry(pxRect(m.headLabel()));
    m_labHead->setText(m.heading());
    m_cmdEnde->setGeometry(pxRect(m.closeButton()));
    // The dividing line is painted by the form itself and not by a child, so it moves only with a
    // repaint.
    update();
    m_list->setGeometry(pxRect(m.container()));
    m_cmdUp->setGeometry(pxRect(m.upButton()));
    m_cmdDown->setGeometry(pxRect(m.downButton()));
    m_cmdSlider->setGeometry(pxRect(m.slider()));
    m_track->setGeometry(pxRect(m.track()));
    const bool scroll = m.scrollMode();
    m_cmdUp->setVisible(scroll);
    m_cmdDown->setVisible(scroll);
    m_track->setVisible(scroll);
    m_cmdSlider->setVisible(scroll);
    m_list->update();
}

long frmQuorMessage::funAddMessage(const QString& sMessage, const QPixmap& picIcon,
                                   const QString& sTag, bool bUpdate)
{
    // Zero or less means the model added nothing to show: the window stays as it is, no sound is
    // asked for, and the caller gets the number unchanged.
    const long k = m_model->funAddMessage(sMessage, picIcon, sTag, bUpdate);
    if (k <= 0)
        return k;
    // Showing, the sound and placing may fail without taking the notice back.
    errors::ignoringErrors([&] {
        // Laid out before show(), so the window does not appear with its old size. A step that
        // throws skips those after it; subMoveForm() comes last and reads the work area again.
        sync();
        show();
        emit playTon();
        subMoveForm();
    });
    return k;
}

void frmQuorMessage::subMoveForm()
{
    // Read anew at each call, so the window follows a work area that has changed. When the model
    // answers false, the window closes and is not laid out again.
    const QRect area = noticeArea(m_hooks);
    if (!m_model->subMoveForm((area.x() + area.width()) * kTwips,
                              (area.y() + area.height()) * kTwips)) {
        close();
        return;
    }
    sync();
}

void frmQuorMessage::cmdEnde_Click()
{
    // closedByItself is not sent from here; it belongs to a close that follows a click on a
    // notice.
    VELMORA_PROC(kModule, "Private Sub cmdEnde_Click()");
    close();
}

void frmQuorMessage::cmdUp_Click()
{
    m_model->cmdUp_Click();
    sync();
}

void frmQuorMessage::cmdDown_Click()
{
    m_model->cmdDown_Click();
    sync();
}

void frmQuorMessage::noticeMouseMove(long index)
{
    errors::guard([&] {
        // The model answers true when the timer is wanted. Starting a timer that already runs
        // begins its 100 ms again.
        if (m_model->mouseMoveOver(index)) {
            m_timMouseOver.start();
            m_list->update();
        }
    });
}

void frmQuorMessage::timMouseOver_Timer()
{
    const QPoint cursor = m_hooks.cursorPos ? m_hooks.cursorPos() : QCursor::pos();
    // With left 100 and width 300, x from 100 to 400 counts as inside, one pixel more than
    // QRect::contains allows.
    const QRect frame = geometry();
    // Edges count as inside.
    const bool inside = cursor.x() >= frame.left() && cursor.x() <= frame.left() + frame.width() &&
                        cursor.y() >= frame.top() && cursor.y() <= frame.top() + frame.height();
    // Once the model has no more need of ticks the polling ends, until the next noticeMouseMove.
    // The repaint below shows any change of colour.
    if (!m_model->mouseOverTick(inside))
        m_timMouseOver.stop();
    m_list->update();
}

void frmQuorMessage::noticeClicked(long index, int button)
{
    errors::guard([&] {
        if (!m_model->clickNotice(index, button,
                                  [this](const QString& tag, int b) { emit backMessage(tag, b); }))
            return;
        // closeEvent() deletes by deleteLater(), so the object is still alive after close() and
        // can send closedByItself.
        if (m_model->closed()) {
            close();
            emit closedByItself();
            return;
        }
        sync();
    });
}

bool frmQuorMessage::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    // The cast holds because just the three mouse event types get past the test above.
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Pixels from the control's top in twips, as the slider's own limits are.
    const int y = int(mouse->position().y()) * kTwips;
    errors::guard([&] {
        // y counts from the slider's own top, and that top moves with sync() during a drag; the
        // model has to reckon with both.
        if (watched == m_cmdSlider) {
            if (type == QEvent::MouseButtonPress)
                m_model->cmdSlider_MouseDown(y);
            else if (type == QEvent::MouseMove)
                m_model->cmdSlider_MouseMove(y);
            else
                m_model->cmdSlider_MouseUp();
            sync();
        } else if (watched == m_track && type == QEvent::MouseButtonPress) {
            m_model->imgSliderBack_MouseDown(y);
            sync();
        }
    });
    // True keeps the slider's mouse events from the button's own handling; the track's go on to
    // its label.
    return watched == m_cmdSlider;
}

void frmQuorMessage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    const int y = px(m_model->lineY());
    painter.drawLine(0, y, width(), y);
    // The thin border a tool window has.
    painter.setPen(QColor(0x80, 0x80, 0x80));
    // A one-pixel pen draws one pixel beyond the rectangle's width and height. Taking 1 off keeps
    // the border inside: a window 200 wide is drawn from column 0 to 199.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void frmQuorMessage::closeEvent(QCloseEvent* event)
{
    m_timMouseOver.stop();
    // deleteLater() acts only when the event loop gets to it. Until then MessageCentre's pointer
    // still finds this window, and closing() tells it not to put new notices here.
    m_closing = true;
    event->accept();
    deleteLater();
}

MessageCentre::MessageCentre(frmQuorMessage::Hooks hooks, QObject* parent)
    : QObject(parent), m_hooks(std::move(hooks))
{
}

MessageCentre::~MessageCentre()
{
    // The window is made without a parent, so it is deleted here. The pointer is null when the
    // window has already gone, and deleting null does nothing.
    delete m_window.data();
}

long MessageCentre::funAddMessage(const QString& text, const QPixmap& picture, const QString& tag,
                                  bool update)
{
    // A window that is closing is gone for new notices: start a fresh one.
    if (m_window && m_window->closing())
        m_window = nullptr;
    // Dropping the pointer above does not delete the old window; its own deleteLater() does that.
    if (!m_window) {
        m_window = new frmQuorMessage(m_hooks);
        // Connected before the notice goes in, since the window sends playTon from within
        // funAddMessage.
        connect(m_window, &frmQuorMessage::backMessage, this, &MessageCentre::backMessage);
        connect(m_window, &frmQuorMessage::playTon, this, &MessageCentre::playTon);
    }
    return m_window->funAddMessage(text, picture, tag, update);
}

void MessageCentre::subMoveForm()
{
    if (m_window)
        m_window->subMoveForm();
}

} // namespace velmora::launcher

#include "frmQuorMessage.moc"
