/*
 * Shows a reminder window that counts down to the end of one auction and passes the user's clicks
 * on as signals. The creator fills the public sArtikelnummer and dEndet; showing the window then
 * runs Timer1_Timer once, and a one-second timer repeats it, each time formatting the time left
 * through gettime and remainingTimeText. The item number goes out with closed once, from
 * closeEvent or else from the destructor, which share m_closedReported for this.
 */
#include "launcher/reminders/frmUhr.h"

#include "common/widgets/FormLook.h"

#include "common/data/Globals.h"
#include "common/errors/ErrorReporter.h"
#include "common/widgets/StyledButtonSeam.h"
#include "common/widgets/chbox.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QTimer>

namespace velmora::launcher {

using namespace data;

namespace {

constexpr const char* kModule = "frmUhr";

using widgets::px;

QFont arial(double points, bool bold = true)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Pads with a zero to at least two digits: 7 gives "07", while 120 stays "120".
QString twoDigits(qint64 n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

QString remainingTimeText(const QDateTime& now, const QDateTime& end)
{
    // Equal times are not yet over and give "00:00:00".
    if (end < now)
        return QStringLiteral("beendet");
    const qint64 s = now.secsTo(end);
    // These are totals, not remainders, so the return line subtracts the larger unit from each.
    // With 93784 seconds left, m is 1563, h is 26 and d is 1, which gives 26 - 24 = 2 hours, 1563
    // - 1560 = 3 minutes and 93784 - 93780 = 4 seconds: "1T  02:03:04".
    const qint64 m = s / 60, h = s / 3600, d = s / 86400;
    QString text;
    if (d > 0)
        text = QString::number(d) + QStringLiteral("T  ");
    return text + twoDigits(h - 24 * d) + QLatin1Char(':') + twoDigits(m - 60 * h) +
           QLatin1Char(':') + twoDigits(s - 60 * m);
}

void Fenster_imVordergrund_halten(QWidget* window, bool Mode)
{
    VELMORA_PROC(
        "modGlobal",
        "Public Sub Fenster_imVordergrund_halten(ByVal hwnd As Long, ByVal Mode As Boolean)");
    if (!window)
        return;
    // Position and visibility must be read before the flag changes. A window that was hidden at
    // the call stays hidden.
    const QRect geometry = window->geometry();
    const bool visible = window->isVisible();
    // Changing the flag re-creates the native window, which hides it.
    window->setWindowFlag(Qt::WindowStaysOnTopHint, Mode);
    window->setGeometry(geometry);
    if (visible)
        window->show();
}

frmUhr::frmUhr(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    // An accepted close deletes the object, so it must be created with new, and a pointer kept
    // elsewhere must not be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    // It comes from a timer, not from the user: the window the user types in
    // keeps the keyboard until the reminder is clicked.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("frmUhr"));
    setWindowTitle(QStringLiteral("Tikoraerinnerung"));
    setFixedSize(px(5460), px(2205));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(pal);
    setAutoFillBackground(true);

    // The labels, the check box and the timer have this window as their parent and are deleted
    // with it.
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setGeometry(px(120), px(120), px(480), px(480));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));

    m_lblBezeichnung = new QLabel(QStringLiteral("Die Tikora wird gestartet......."), this);
    m_lblBezeichnung->setObjectName(QStringLiteral("lblBezeichnung"));
    m_lblBezeichnung->setFont(arial(8.25));
    m_lblBezeichnung->setWordWrap(true);
    m_lblBezeichnung->setGeometry(px(720), px(120), px(4560), px(450));

    auto* label3 = new QLabel(QStringLiteral("Restzeit:"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    label3->setFont(arial(9.75));
    label3->setAlignment(Qt::AlignCenter);
    label3->setGeometry(px(120), px(690), px(1200), px(330));

    m_lblendet = new QLabel(this);
    m_lblendet->setObjectName(QStringLiteral("lblendet"));
    m_lblendet->setFont(arial(18));
    m_lblendet->setGeometry(px(1440), px(600), px(3840), px(480));

    m_chbox1 = new widgets::chbox(this);
    m_chbox1->setObjectName(QStringLiteral("chbox1"));
    m_chbox1->setCaption(QStringLiteral("Fenster im Vordergrund halten"));
    m_chbox1->setGeometry(px(120), px(1140), px(3600), px(300));

    const widgets::ButtonLook look;
    // The styled buttons' design font, not the desktop's: the captions fit.
    const QFont buttonFont = arial(8.25, false);
    m_zurAuktion = widgets::makeStyledButton(QStringLiteral("Zur Auktion"), look, this);
    m_zurAuktion->setObjectName(QStringLiteral("cmdzurauktion"));
    m_zurAuktion->setGeometry(px(120), px(1560), px(1650), px(420));
    m_zurAuktion->setFont(buttonFont);
    m_tikora = widgets::makeStyledButton(QStringLiteral("Tikora starten"), look, this);
    m_tikora->setObjectName(QStringLiteral("Zuvaro1"));
    m_tikora->setGeometry(px(1890), px(1560), px(1650), px(420));
    m_tikora->setFont(buttonFont);
    m_close = widgets::makeStyledButton(QStringLiteral("Schließen"), look, this);
    m_close->setObjectName(QStringLiteral("cmdclose"));
    m_close->setGeometry(px(3660), px(1560), px(1650), px(420));
    m_close->setFont(buttonFont);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    // The interval only sets how often the text is refreshed. The time left is computed from the
    // clock on each tick, so a late tick does not make the countdown drift.
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, errors::guarded([this] { Timer1_Timer(); }));
    // Runs from construction on, whether the window is shown or not, so dEndet should be set
    // before control returns to the event loop.
    m_timer->start();

    connect(m_chbox1, &widgets::chbox::Change, this, errors::guarded([this] {
                VELMORA_PROC(kModule, "Private Sub chbox1_Change()");
                Fenster_imVordergrund_halten(this, m_chbox1->Value());
            }));
    widgets::onStyledButtonClick(m_zurAuktion, this, errors::guarded([this] {
                                     VELMORA_PROC(kModule, "Private Sub cmdzurauktion_Click()");
                                     // Works on a copy taken at the click: the shared template
                                     // keeps its placeholder for other items, and a template
                                     // reloaded in the meantime is used. A template ending in
                                     // "item=[#Artikel#]" becomes "item=123" for item number 123.
                                     QString link = globals().sLinkArtikel;
                                     link.replace(QStringLiteral("[#Artikel#]"), sArtikelnummer);
                                     emit openLink(link, false, true);
                                 }));
    widgets::onStyledButtonClick(m_tikora, this, errors::guarded([this] {
                                     VELMORA_PROC(kModule, "Private Sub Zuvaro1_Click()");
                                     emit menuItemClick(1, 4);
                                 }));
    widgets::onStyledButtonClick(m_close, this, errors::guarded([this] {
                                     VELMORA_PROC(kModule, "Private Sub cmdclose_Click()");
                                     close();
                                 }));
}

frmUhr::~frmUhr()
{
    // Covers an end that does not pass through closeEvent, such as deletion by the parent. The
    // window is already being destroyed here, so a receiver should work with the number it is
    // given and not with the window.
    if (!m_closedReported)
        emit closed(sArtikelnummer);
}

void frmUhr::setBezeichnung(const QString& text)
{
    m_lblBezeichnung->setText(text);
}

QString frmUhr::gettime() const
{
    VELMORA_PROC(kModule, "Public Function gettime() As String");
    return remainingTimeText(Clock::instance().now(), dEndet);
}

void frmUhr::Timer1_Timer()
{
    VELMORA_PROC(kModule, "Private Sub Timer1_Timer()");
    const QString text = gettime();
    m_lblendet->setText(text);
    // The seconds left are negative after the end and would pass the test below too, so without
    // this return a window opened after the end would turn red. A label already red from the last
    // minute stays red.
    if (text == QLatin1String("beendet"))
        return;
    // 59 seconds left turn the text red, 60 do not.
    if (Clock::instance().now().secsTo(dEndet) < 60) {
        QPalette pal = m_lblendet->palette();
        pal.setColor(QPalette::WindowText, Qt::red);
        m_lblendet->setPalette(pal);
    }
}

// Fills the label at once instead of leaving it empty until the first tick. It runs again when the
// window is re-shown after the switch to or from the foreground.
void frmUhr::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Timer1_Timer();
}

// Receives only the keys that the focused child has not used itself.
void frmUhr::keyPressEvent(QKeyEvent* event)
{
    // Any key that gives a character closes the window, Enter and Escape included.
    if (!event->text().isEmpty()) {
        close();
        return;
    }
    // Keys without text, such as the arrow keys, take the normal way and leave the window open.
    QWidget::keyPressEvent(event);
}

void frmUhr::closeEvent(QCloseEvent* event)
{
    if (!m_closedReported) {
        // Set before the signal goes out, so that a receiver that closes the window again does not
        // cause a second report.
        m_closedReported = true;
        emit closed(sArtikelnummer);
    }
    QWidget::closeEvent(event);
}

} // namespace velmora::launcher
