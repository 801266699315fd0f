/*
 * Builds the fixed-size About window in code and handles its few actions. The constructor places
 * the labels and buttons and installs the window as event filter on the picture and the maker's
 * text, so a left click on either ends in subLink. The system information button leads to a
 * message, shown by a presenter that all windows of the process share, or by a message box when
 * none is set.
 */
#include "controls/colour-picker/AboutWindow.h"

#include "common/support/Publisher.h"
#include "controls/colour-picker/PaletteLayout.h"

#include <QDesktopServices>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

namespace velmora::tintaro {

namespace {

// Created at the first call. The reference lets setMessagePresenter assign to the same object that
// StartSysInfo reads.
AboutWindow::MessagePresenter& presenter()
{
    static AboutWindow::MessagePresenter p;
    return p;
}

QFont textFont(bool bold)
{
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    f.setPointSize(8);
    f.setBold(bold);
    return f;
}

// The library's picture: its own standard colours.
QPixmap picture()
{
    // Eight columns and six rows of 12 pixels plus one closing grid line give 97 by 73, the size
    // of the label that shows it.
    QPixmap pm(8 * 12 + 1, 6 * 12 + 1);
    pm.fill(QColor(0x80, 0x80, 0x80));
    QPainter p(&pm);
    // Colour numbers start at 1. For i = 10 the column is 2 and the row 1, so colour 11 fills 11
    // by 11 pixels at (25, 13); the twelfth pixel stays grey as the grid line.
    for (int i = 0; i < 48; ++i)
        p.fillRect(1 + 12 * (i % 8), 1 + 12 * (i / 8), 11, 11, toQColor(standardColor(i + 1)));
    return pm;
}

} // namespace

AboutWindow::AboutWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("Info"));
    setFixedSize(400, 232);
    // Child widgets inherit this font; the title and the heading replace it with the bold one.
    setFont(textFont(false));

    m_picture = new QLabel(this);
    m_picture->setGeometry(16, 16, 97, 73);
    m_picture->setPixmap(picture());
    auto* title = new QLabel(QStringLiteral("Tintaro"), this);
    title->setFont(textFont(true));
    title->setGeometry(132, 16, 250, 18);
    auto* version = new QLabel(this);
    version->setGeometry(132, 36, 250, 16);
    version->setText(QStringLiteral("Version ") + QString::number(VELMORA_VERSION_MAJOR) +
                     QLatin1Char('.') + QString::number(VELMORA_VERSION_MINOR) + QLatin1Char('.') +
                     QString::number(VELMORA_VERSION_PATCH));
    version->setObjectName(QStringLiteral("lblVersion"));
    auto* heading = new QLabel(QStringLiteral("Konzipiert und Entwickelt von:"), this);
    heading->setFont(textFont(true));
    heading->setGeometry(132, 64, 250, 16);
    m_maker = new QLabel(this);
    m_maker->setGeometry(132, 84, 250, 70);
    m_maker->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_maker->setText(publisher::companyName() + QLatin1Char('\n') + publisher::street() +
                     QLatin1Char('\n') + publisher::postcodeAndTown() + QLatin1Char('\n') +
                     publisher::webHost());
    // A QLabel has no click signal, so the window watches the events of both labels in
    // eventFilter.
    for (QLabel* clickable : {m_picture, m_maker}) {
        clickable->setCursor(Qt::PointingHandCursor);
        clickable->installEventFilter(this);
    }

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(16, 160, 368, 2);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setGeometry(284, 172, 100, 24);
    // Makes Enter press OK.
    m_ok->setDefault(true);
    m_sysInfo = new QPushButton(QStringLiteral("&System-Info..."), this);
    m_sysInfo->setGeometry(284, 200, 100, 24);
    // Escape closes the window through the dialog's own cancel handling.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_sysInfo, &QPushButton::clicked, this, &AboutWindow::StartSysInfo);

    // Centres on the primary screen, not on the parent. A 1920 by 1080 screen at the origin has
    // its centre at (959, 539) and the window its own at (199, 115), so it goes to (760, 424).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void AboutWindow::StartSysInfo()
{
    const QString text = QStringLiteral("Systeminformationsprogramm zur Zeit nicht verfügbar.");
    // An empty std::function tests false. A presenter that is set replaces the box completely, so
    // nothing blocks here unless it does so itself.
    if (presenter()) {
        presenter()(this, text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Tintaro"), text, QMessageBox::Ok, this);
    box.exec();
}

// The link is passed by value, so the prefix goes onto a local copy.
void AboutWindow::subLink(QString link)
{
    if (!link.startsWith(QLatin1String("http://")) && !link.startsWith(QLatin1String("mailto:")))
        link.prepend(QStringLiteral("http://"));
    QDesktopServices::openUrl(QUrl(link));
}

// Applies to windows already open as well, since the presenter is looked up at each use. An empty
// function brings the message box back.
void AboutWindow::setMessagePresenter(MessagePresenter p)
{
    presenter() = std::move(p);
}

// Acts on the release of the left button and returns true, so the label does not see that event.
// Everything else goes on to QDialog.
bool AboutWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The type test has to stand before the cast, which is valid for mouse events only.
    if ((watched == m_picture || watched == m_maker) &&
        event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        subLink(publisher::webHost());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace velmora::tintaro
