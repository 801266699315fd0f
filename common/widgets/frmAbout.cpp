/*
 * Builds a fixed-size information dialog from absolutely placed labels and buttons, and answers
 * the clicks on it. The constructor creates the children and connects them, and only then does
 * Form_Load fill in icon, title, version and address. Button clicks come through
 * onStyledButtonClick, clicks on the picture and the address through eventFilter. Web links all
 * pass through subLink. The system information button looks up a program in the registry and
 * starts it, and its failures end in showMessage, whose display a presenter shared by the whole
 * program can take over.
 */
#include "common/widgets/frmAbout.h"

#include "common/widgets/FormLook.h"

#include "common/errors/ErrorReporter.h"
#include "common/support/Publisher.h"
#include "common/widgets/StyledButtonSeam.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QLinearGradient>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QUrl>

namespace velmora::widgets {

namespace {

QPixmap productPicture(const QSize& size)
{
    // A new pixmap holds undefined pixels; the opaque gradient over the whole rectangle is what
    // initialises it, so it has to be painted before the text.
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0x1F, 0x4E, 0x8C));
    g.setColorAt(1, QColor(0x8F, 0xB8, 0xE8));
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::white);
    p.setFont(arial(18, true));
    // Cutting 30 pixels off the bottom of the rectangle moves the centred text up by 15, which
    // leaves room for the line at the bottom.
    p.drawText(pm.rect().adjusted(0, 0, 0, -30), Qt::AlignCenter, QStringLiteral("Quor\nVelmora"));
    p.setFont(arial(9));
    p.drawText(pm.rect().adjusted(0, 0, 0, -10), Qt::AlignHCenter | Qt::AlignBottom,
               QStringLiteral("2005"));
    return pm;
}

frmAbout::MessagePresenter& presenter()
{
    // Created on first use and returned by reference, so setMessagePresenter assigns to the same
    // object that showMessage reads. While it is empty, message boxes are used.
    static frmAbout::MessagePresenter p;
    return p;
}

} // namespace

// CustomizeWindowHint drops the default title bar buttons, so only the title itself is asked for.
frmAbout::frmAbout(QWidget* parent, const QIcon& icon, const QString& title)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("Info"));
    setFixedSize(px(6915), px(5430));
    // Set on the dialog so that labels without a font of their own inherit it.
    setFont(arial(8.25));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(pal);
    setAutoFillBackground(true);

    const auto label = [this](const char* name, const QRect& r) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(r);
        return l;
    };
    m_picIcon = label("picIcon", twipsRect(240, 240, 540, 540));
    m_lblTitle = label("lblTitle", twipsRect(1050, 240, 5625, 360));
    m_lblTitle->setFont(arial(9.75, true));
    m_lblVersion = label("lblVersion", twipsRect(1050, 600, 2535, 225));
    m_picture1 = label("Picture1", twipsRect(240, 1200, 3060, 2550));
    // The picture is painted at the label's size, so the label needs its geometry first.
    m_picture1->setPixmap(productPicture(m_picture1->size()));
    m_label1 = label("Label1", twipsRect(3840, 1200, 2895, 225));
    m_label1->setFont(arial(8.25, true));
    m_label1->setText(QStringLiteral("Konzipiert und Entwickelt von:"));
    m_lblAdress = label("lblAdress", twipsRect(3840, 1680, 2775, 2085));
    m_lblAdress->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // QLabel has no click signal, so these two are watched by eventFilter, which compares against
    // the same two members. A further clickable label needs a branch there as well.
    for (QLabel* clickable : {m_picture1, m_lblAdress}) {
        clickable->setCursor(Qt::WhatsThisCursor);
        clickable->installEventFilter(this);
    }

    const auto button = [this](const char* name, const QString& caption, const QRect& r) {
        QWidget* b = makeStyledButton(caption, ButtonLook{}, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(r);
        return b;
    };
    m_cmdInfo = button("cmdInfo", QStringLiteral("Infos zum Quor Velmora 2005"),
                       twipsRect(3720, 3840, 3015, 375));
    m_cmdOK = button("cmdOK", QStringLiteral("OK"), twipsRect(5160, 4440, 1575, 375));
    m_cmdSysInfo =
        button("cmdSysInfo", QStringLiteral("System-Info..."), twipsRect(5160, 4920, 1575, 375));
    // Qt does not support exceptions leaving a slot or an event handler, so what a click runs goes
    // through the errors wrappers, here and in eventFilter.
    onStyledButtonClick(m_cmdOK, this, errors::guarded([this] { cmdOK_Click(); }));
    onStyledButtonClick(m_cmdSysInfo, this, errors::guarded([this] { cmdSysInfo_Click(); }));
    onStyledButtonClick(m_cmdInfo, this, errors::guarded([this] { cmdInfo_Click(); }));

    // Comes last because Form_Load writes into labels created above.
    errors::guard([&] { Form_Load(icon, title); });
}

void frmAbout::Form_Load(const QIcon& icon, const QString& title)
{
    VELMORA_PROC("frmAbout", "Private Sub Form_Load()");
    QIcon programIcon = icon;
    // The parent may be a control deep inside a window, hence the step up to its window before
    // asking for the icon.
    if (programIcon.isNull() && parentWidget())
        programIcon = parentWidget()->window()->windowIcon();
    if (programIcon.isNull())
        programIcon = QApplication::windowIcon();
    setWindowIcon(programIcon);
    m_picIcon->setPixmap(programIcon.pixmap(m_picIcon->size()));

    m_lblVersion->setText(QStringLiteral("Version ") + QString::number(VELMORA_VERSION_MAJOR) +
                          QLatin1Char('.') + QString::number(VELMORA_VERSION_MINOR) +
                          QLatin1Char('.') + QString::number(VELMORA_VERSION_PATCH));
    // Kept in a member because showMessage titles its boxes with it; the dialog's own title bar
    // does not use it.
    m_title = title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
    m_lblTitle->setText(m_title);
    QString shown = addressBlock();
    // addressBlock separates its lines with bare carriage returns, while the label is given line
    // feeds to break at.
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_lblAdress->setText(shown);

    // Centred on the screen when it opens.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

// The two separators in a row leave an empty line between the postal address and the mail and web
// lines.
QString frmAbout::addressBlock()
{
    const QChar cr = QLatin1Char('\r');
    return publisher::companyName() + cr + publisher::street() + cr + publisher::postcodeAndTown() +
           cr + cr + QStringLiteral("mail   ") + publisher::mailAddress() + cr +
           QStringLiteral("web  ") + publisher::webHost();
}

void frmAbout::cmdOK_Click()
{
    VELMORA_PROC("frmAbout", "Private Sub cmdOK_Click()");
    accept();
}

void frmAbout::cmdSysInfo_Click()
{
    VELMORA_PROC("frmAbout", "Private Sub cmdSysInfo_Click()");
    StartSysInfo();
}

void frmAbout::cmdInfo_Click()
{
    VELMORA_PROC("frmAbout", "Private Sub cmdInfo_Click()");
    // A named variable, since subLink takes a non-const reference and may change it.
    QString link = publisher::webHost() + QStringLiteral("/velmora.html");
    subLink(link);
}

void frmAbout::lblAdress_Click()
{
    VELMORA_PROC("frmAbout", "Private Sub lblAdress_Click()");
    QString link = publisher::webHost();
    subLink(link);
}

void frmAbout::Picture1_Click()
{
    VELMORA_PROC("frmAbout", "Private Sub Picture1_Click()");
    QString link = publisher::webHost();
    subLink(link);
}

void frmAbout::subLink(QString& sLink)
{
    VELMORA_PROC("frmAbout", "Sub subLink(sLink As String)");
    // Both accepted beginnings are exactly seven characters long, so one cut serves both
    // comparisons. A host name alone matches neither and gets the scheme put in front, in the
    // caller's string too.
    const QString head = sLink.left(7);
    if (head != QLatin1String("http://") && head != QLatin1String("mailto:"))
        sLink.prepend(QStringLiteral("http://"));
    // The outcome is not looked at: without a browser nothing happens.
    QDesktopServices::openUrl(QUrl(sLink));
}

bool frmAbout::GetKeyValue(registry::Hive KeyRoot, const QString& KeyName, const QString& SubKeyRef,
                           QString& KeyVal)
{
    VELMORA_PROC("frmAbout", "Public Function GetKeyValue(KeyRoot As Long, KeyName As String, "
                             "SubKeyRef As String, ByRef KeyVal As String) As Boolean");
    // Cleared first, so every return of false leaves the result empty.
    KeyVal.clear();
    const std::optional<QVariant> v = registry::read(KeyRoot, KeyName, SubKeyRef);
    // A value of another type, such as a number, counts as not found and is not converted to text.
    if (!v || v->typeId() != QMetaType::QString)
        return false;
    QString text = v->toString();
    // The value had to fit a buffer of 1024 characters with its terminator.
    if (text.size() >= 1024)
        return false;
    // The length was tested before this cut: 1023 characters pass, but 1500 with a null at
    // position 10 have already failed. A null at position 0 gives an empty text and still returns
    // true.
    const qsizetype zero = text.indexOf(QChar(0));
    if (zero >= 0)
        text.truncate(zero);
    KeyVal = text;
    return true;
}

void frmAbout::StartSysInfo()
{
    VELMORA_PROC("frmAbout", "Public Sub StartSysInfo()");
    const QString notAvailable =
        QStringLiteral("Systeminformationsprogramm zur Zeit nicht verfügbar.");
    // Its own handling: whatever fails ends in the message, never in a report.
    try {
        QString path;
        // This value names the program itself and is used without a file check; if it cannot be
        // started, the message at the end follows. Only when it cannot be read is the folder value
        // tried.
        if (!GetKeyValue(registry::Hive::LocalMachine,
                         QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                         QStringLiteral("PATH"), path)) {
            QString folder;
            if (!GetKeyValue(registry::Hive::LocalMachine,
                             QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                             QStringLiteral("MSINFO"), folder)) {
                showMessage(notAvailable);
                return;
            }
            path = folder + QStringLiteral("/MSINFO32.EXE");
            // False for a missing file and for a directory alike.
            if (!QFileInfo(path).isFile()) {
                showMessage(notAvailable);
                return;
            }
        }
        // The program is started as it stands, never through a shell.
        if (QProcess::startDetached(path, {}))
            return;
    } catch (...) {
    }
    // Reached when the start fails and when an exception was swallowed above; a successful start
    // has already returned.
    showMessage(notAvailable);
}

// Applies to every dialog of this class, open ones included; an empty presenter brings the message
// box back.
void frmAbout::setMessagePresenter(MessagePresenter p)
{
    presenter() = std::move(p);
}

void frmAbout::showMessage(const QString& text)
{
    if (presenter()) {
        presenter()(this, text, m_title);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, m_title, text, QMessageBox::Ok, this);
    box.exec();
}

void frmAbout::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // The etched separator: a grey line with a white one just below it.
    QPainter p(this);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    p.drawLine(px(240), px(4305), px(6720), px(4305));
    p.setPen(QPen(Qt::white, 2));
    // At 15 twips a pixel the grey line lies on row 287. The white pen is two wide and centred on
    // 289, so it covers rows 288 and 289 and touches the grey without painting over it.
    p.drawLine(px(240), px(4320) + 1, px(6720), px(4320) + 1);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested first because the cast to a mouse event is valid only after it. Returning
    // true keeps a handled release from the label; everything else goes on to QDialog.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == m_picture1) {
            errors::guard([this] { Picture1_Click(); });
            return true;
        }
        if (watched == m_lblAdress) {
            errors::guard([this] { lblAdress_Click(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace velmora::widgets
