#include "common/errors/Pannix.h"

#include "common/basic/Twips.h"
#include "common/errors/WrappingButton.h"
#include "common/widgets/WorkArea.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <limits>

namespace velmora::errors {

namespace {

using basic::px;

constexpr int kFrameWidth = 7215;
constexpr int kCommentFrameHeight = 975;
constexpr int kCommentHeight = 615;
constexpr int kFehlerFrameHeight = 1695;
constexpr int kDescriptionWidth = 5205;
constexpr int kDescriptionHeight = 675;
constexpr int kBangX = 90;
constexpr int kTitleX = 960;
const int kErrorRows[] = {240, 960, 1200, 1440};
const int kButtonX[] = {240, 2040, 3840, 5640};

QFont sansSerif(qreal points, bool bold = false, bool italic = false)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QGroupBox* frame(QWidget* parent, const QString& caption, int heightTwips)
{
    auto* box = new QGroupBox(caption, parent);
    box->setFont(sansSerif(8.25, false, true));
    box->setStyleSheet(QStringLiteral("QGroupBox::title { color: red; }"));
    box->resize(px(kFrameWidth), px(heightTwips));
    return box;
}

QLabel* label(QWidget* parent, const QString& text, int x, int y)
{
    auto* l = new QLabel(text, parent);
    l->setFont(sansSerif(8.25));
    l->move(px(x), px(y));
    return l;
}

// Gives a word-wrapped label its designed height, or the height its text needs
// when the font wraps it to more lines than that holds; returns the extra pixels.
int fitWrapped(QLabel* label, int designedTwips)
{
    const int designed = px(designedTwips);
    const int needed = std::max(designed, label->heightForWidth(label->width()));
    label->resize(label->width(), needed);
    return needed - designed;
}

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\' || c == u'_' || c == u'.' || c == u'-';
}

// Lets a stretch of text without a break opportunity (a path, an address) that
// is wider than `width` break after its separators, and a piece still too wide
// anywhere, so that no character is cut at the right. The breaks are zero-width
// spaces for the window's eyes only: the report keeps the text as it is.
QString breakableRuns(const QString& text, const QFontMetrics& fm, int width)
{
    const QChar zwsp(0x200B);
    QString out;
    out.reserve(text.size());
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    qsizetype from = 0;
    for (qsizetype to = lines.toNextBoundary(); to != -1; to = lines.toNextBoundary()) {
        const QString run = text.mid(from, to - from);
        from = to;
        if (fm.horizontalAdvance(run.trimmed()) <= width) {
            out += run;
            continue;
        }
        qsizetype start = 0;
        for (qsizetype i = 0; i < run.size(); ++i) {
            if (!isSeparator(run.at(i)) && i + 1 < run.size())
                continue;
            const QStringView piece = QStringView(run).mid(start, i + 1 - start);
            if (start > 0)
                out += zwsp;
            start = i + 1;
            if (fm.horizontalAdvance(piece.trimmed().toString()) <= width) {
                out += piece;
                continue;
            }
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, piece.toString());
            qsizetype g = 0;
            for (qsizetype next = graphemes.toNextBoundary(); next != -1;
                 next = graphemes.toNextBoundary()) {
                if (g > 0)
                    out += zwsp;
                out += piece.mid(g, next - g);
                g = next;
            }
        }
    }
    return out;
}

void placeButtons(QGroupBox* box, QPushButton* (&buttons)[4], const char* const captions[4])
{
    for (int i = 0; i < 4; ++i) {
        buttons[i] = new WrappingButton(QString::fromUtf8(captions[i]), box);
        buttons[i]->setFont(sansSerif(8.25));
        buttons[i]->setGeometry(px(kButtonX[i]), px(240), px(1335), px(495));
        buttons[i]->setAutoDefault(false);
    }
}

// The call-stack list: as many whole rows as its designed height holds, one
// at least, its height ending on the last of them, whatever the row height
// and whether or not a long entry brings the horizontal scroll bar.
class CallStackList : public QListWidget
{
public:
    CallStackList(QWidget* parent, int room) : QListWidget(parent), m_room(room)
    {
        connect(model(), &QAbstractItemModel::rowsInserted, this, [this] { fit(); });
    }

protected:
    bool viewportEvent(QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            fit();
        return QListWidget::viewportEvent(event);
    }

private:
    void fit()
    {
        const int row = count() > 0 ? sizeHintForRow(0) : 0;
        if (row <= 0)
            return;
        const int chrome = height() - viewport()->height();
        const int rows = std::max(1, (m_room - chrome) / row);
        const int h = chrome + rows * row;
        if (h != height())
            resize(width(), h);
    }

    int m_room;
};

QPointer<Pannix> g_window;

} // namespace

Pannix::Pannix(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("ACHTUNG ! Ein Fehler ist aufgetreten ..."));
    setFont(sansSerif(8.25));
    setModal(true);

    m_framComment = frame(this, QStringLiteral("Hinweise:"), kCommentFrameHeight);
    m_lblComment = label(m_framComment, QString(), 120, 240);
    m_lblComment->resize(px(6855), px(kCommentHeight));
    m_lblComment->setWordWrap(true);

    m_framFehler = frame(this, QStringLiteral("Fehlerbeschreibung:"), kFehlerFrameHeight);
    // The box holds its text and ends before the titles in whatever font
    // stands in for Arial: a wider one is taken smaller until it fits.
    m_bang = label(m_framFehler, QStringLiteral(" ! "), kBangX, 240);
    m_bang->setStyleSheet(QStringLiteral("QLabel { color: red; border: 1px solid black; }"));
    m_bang->setIndent(0);
    QFont bangFont = sansSerif(36, true);
    const int bangRoom = px(kTitleX) - px(kBangX) - 4; // a few pixels clear of them
    for (;;) {
        m_bang->setFont(bangFont);
        m_bang->adjustSize();
        if (m_bang->width() <= bangRoom || bangFont.pointSizeF() <= 8)
            break;
        bangFont.setPointSizeF(bangFont.pointSizeF() - 1);
    }
    static const char* const titles[] = {"Fehler-Nr:", "Modul:", "Prozedur:", "Zeilen-Nr.:"};
    for (int i = 0; i < 4; ++i) {
        m_lblErrTitel[i] =
            label(m_framFehler, QString::fromUtf8(titles[i]), kTitleX, kErrorRows[i]);
        m_lblErrTitel[i]->setFont(sansSerif(8.25, false, true));
        m_lblError[i] = label(m_framFehler, QString(), 1920, kErrorRows[i]);
    }
    m_lblError[0]->resize(px(kDescriptionWidth), px(kDescriptionHeight));
    m_lblError[0]->setWordWrap(true);
    m_lblError[0]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A description longer than the screen leaves room for goes into an area
    // without a border in the label's place, and scrolls there.
    m_descriptionArea = new QScrollArea(m_framFehler);
    m_descriptionArea->setFrameShape(QFrame::NoFrame);
    m_descriptionArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_descriptionArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_descriptionArea->viewport()->setAutoFillBackground(false);
    m_descriptionArea->hide();

    m_framProgInfo = frame(this, QStringLiteral("Programm-Infos:"), 615);
    m_lblProgInfo = label(m_framProgInfo, QString(), 30, 240);
    m_lblProgInfo->resize(px(7110), px(195));
    m_lblProgInfo->setAlignment(Qt::AlignCenter);

    m_framProtocol = frame(this, QStringLiteral("Fehlerprotokoll ..."), 855);
    static const char* const protocol[] = {"&Drucken", "&Speichern", "&EMail", "&WWW"};
    placeButtons(m_framProtocol, m_protocol, protocol);

    m_framCallStack = frame(this, QStringLiteral("CallStack:"), 975);
    m_lstCallStack = new CallStackList(m_framCallStack, px(675));
    // The window's font does not come down to it through the styled frame: it
    // takes it as the labels do, or the desktop's cuts its second row.
    m_lstCallStack->setFont(sansSerif(8.25));
    m_lstCallStack->setGeometry(px(120), px(240), px(6975), px(675));

    m_framContinue = frame(this, QStringLiteral("Weiterer Programmablauf..."), 855);
    static const char* const answers[] = {"Befehl wieder&holen", "Fortsetzen mit &nächsten Befehl",
                                          "&Prozedur verlassen", "Programm &beenden"};
    placeButtons(m_framContinue, m_continue, answers);

    // Procedures that run while the window waits (timers of other windows) show
    // up in the list as they register.
    m_refresh = new QTimer(this);
    m_refresh->setInterval(250);
    connect(m_refresh, &QTimer::timeout, this, [this] {
        if (m_shownVersion == callStackVersion())
            return;
        m_shownVersion = callStackVersion();
        m_lstCallStack->clear();
        m_lstCallStack->addItems(callStackEntries());
    });

    for (int i = 0; i < 4; ++i) {
        connect(m_protocol[i], &QPushButton::clicked, this, [this, i] { cmdProtocol_Click(i); });
        connect(m_continue[i], &QPushButton::clicked, this, [this, i] { cmdContinue_Click(i); });
    }
}

void Pannix::fill()
{
    const QStringList values = errorValues();
    m_description = values.at(0);
    for (int i = 1; i < 4; ++i) {
        m_lblError[i]->setText(values.at(i));
        m_lblError[i]->adjustSize();
    }
    m_lblProgInfo->setText(progInfo());
    m_shownVersion = callStackVersion();
    m_lstCallStack->clear();
    m_lstCallStack->addItems(callStackEntries());
}

// Sets the description into its label, wrapped to the lines it needs, and
// gives its area the designed height or more, at most `spare` more; the rest
// scrolls. Returns the pixels the area grew by.
int Pannix::fitDescription(int spare)
{
    QLabel* label = m_lblError[0];
    const int designed = px(kDescriptionHeight);
    const int width = px(kDescriptionWidth);
    auto wrapTo = [&](int w) {
        label->setText(breakableRuns(m_description, label->fontMetrics(), w));
        return std::max(designed, label->heightForWidth(w));
    };
    int labelWidth = width;
    int needed = wrapTo(labelWidth);
    spare = std::max(0, spare); // the designed room stays on a screen too small for it
    const bool scrolls = needed - designed > spare;
    if (scrolls) {
        labelWidth -= m_descriptionArea->verticalScrollBar()->sizeHint().width();
        needed = wrapTo(labelWidth);
    }
    const int shown = scrolls ? designed + spare : needed;
    const QRect place(px(1920), px(kErrorRows[0]), width, shown);
    if (scrolls) {
        if (m_descriptionArea->widget() != label) {
            m_descriptionArea->setWidget(label);
            label->setAutoFillBackground(false);
        }
        m_descriptionArea->setGeometry(place);
        label->resize(labelWidth, needed);
        m_descriptionArea->verticalScrollBar()->setValue(0);
        m_descriptionArea->show();
    } else {
        if (m_descriptionArea->widget() == label) {
            m_descriptionArea->takeWidget();
            label->setParent(m_framFehler);
            label->show();
        }
        m_descriptionArea->hide();
        label->setGeometry(place);
    }
    return shown - designed;
}

QMargins Pannix::ownFrame() const
{
    const QMargins now = widgets::framedWindow(*this).frame;
    return now.isNull() ? m_lastFrame : now;
}

void Pannix::ArrangeFrames()
{
    const Options o = options();
    int top = 0;
    m_framComment->move(0, 0);
    m_framComment->show();
    m_lblComment->setText(noticeText());
    // A wrapped text that needs more lines than its label was drawn for pushes
    // what stands below it down, so every line shows whole in any font.
    m_framComment->resize(px(kFrameWidth),
                          px(kCommentFrameHeight) + fitWrapped(m_lblComment, kCommentHeight));
    top += m_framComment->height();

    // The description grows as far as the screen the window is on leaves room
    // for; the window and its answer buttons stay on that screen.
    const QScreen* screen = this->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QMargins frame = widgets::dialogFrame(ownFrame(), widgets::framedWindows(this));
    int designedHeight = top + px(kFehlerFrameHeight) + m_framProgInfo->height() +
                         m_framProtocol->height() + m_framContinue->height();
    if (o.ShowCallStackFrame)
        designedHeight += m_framCallStack->height();
    const int spare = screen ? area.height() - frame.top() - frame.bottom() - designedHeight
                             : std::numeric_limits<int>::max();
    const int longer = fitDescription(spare);
    for (int i = 1; i < 4; ++i) {
        m_lblErrTitel[i]->move(px(kTitleX), px(kErrorRows[i]) + longer);
        m_lblError[i]->move(px(1920), px(kErrorRows[i]) + longer);
    }
    m_framFehler->resize(px(kFrameWidth), px(kFehlerFrameHeight) + longer);
    for (QGroupBox* box : {m_framFehler, m_framProgInfo, m_framProtocol}) {
        box->move(0, top);
        box->show();
        top += box->height();
    }
    m_protocol[1]->show();
    m_protocol[2]->show();
    m_protocol[0]->setVisible(o.ShowPrintAndWeb);
    m_protocol[3]->setVisible(o.ShowPrintAndWeb);
    if (o.ShowCallStackFrame) {
        m_framCallStack->move(0, top);
        m_framCallStack->show();
        top += m_framCallStack->height();
    } else {
        m_framCallStack->hide();
    }
    m_framContinue->move(0, top);
    top += m_framContinue->height();
    for (QPushButton* b : m_continue)
        b->show();
    setFixedSize(px(kFrameWidth), top);
    // Placed by its inner area, so that a frame not yet known stays within the
    // margins allowed for it.
    if (screen)
        setGeometry(widgets::centredWithin(size(), frame, area));
}

short Pannix::ask()
{
    fill();
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    // Kept out of the task bar: it belongs to the window the user works in,
    // and shows on that window's screen.
    QWidget* active = QApplication::activeWindow();
    if (active && active != this && active->windowHandle()) {
        winId();
        windowHandle()->setTransientParent(active->windowHandle());
        setScreen(active->screen());
    }
    ArrangeFrames();
    QApplication::beep();
    m_answer = Leave;
    m_refresh->start();
    // Answered, it gives the keyboard back where it came from as every
    // dialog of the program does.
    exec();
    m_refresh->stop();
    return m_answer;
}

void Pannix::cmdContinue_Click(int Index)
{
    m_answer = short(Index);
    hide();
    done(QDialog::Accepted);
}

void Pannix::reject()
{
    // Left only through the four answer buttons.
}

void Pannix::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

void Pannix::hideEvent(QHideEvent* event)
{
    // The answer closes the window, which drops its native window and the
    // frame known with it; the next report is placed by that frame.
    if (const QMargins m = widgets::framedWindow(*this).frame; !m.isNull())
        m_lastFrame = m;
    QDialog::hideEvent(event);
}

bool Pannix::message(const QString& text, bool yesNo)
{
    if (m_message)
        return m_message(text, yesNo);
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text,
                    yesNo ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok, this);
    if (yesNo)
        box.setDefaultButton(QMessageBox::Yes);
    return box.exec() != QMessageBox::No;
}

void Pannix::cmdProtocol_Click(int Index)
{
    const QString text = buildReport();
    switch (Index) {
    case 0: {
        if (QPrinterInfo::defaultPrinter().isNull()) {
            message(QStringLiteral("Es ist kein Drucker eingerichtet."), false);
            return;
        }
        QPrinter printer;
        printReport(printer, text);
        return;
    }
    case 1: {
        const QString path = reportPath(QStringLiteral(".ERR"));
        const SaveResult r =
            saveReport([this](const QString& p) { return message(overwriteQuestion(p), true); });
        if (r == SaveResult::Written)
            message(savedMessage(path), false);
        else if (r == SaveResult::Failed)
            message(QStringLiteral("Die Datei '") + path +
                        QStringLiteral("' konnte nicht geschrieben werden !"),
                    false);
        return;
    }
    case 2:
        message(mailMessage(), false);
        QGuiApplication::clipboard()->setText(text);
        QDesktopServices::openUrl(QUrl(mailLink(), QUrl::TolerantMode));
        return;
    case 3:
        QGuiApplication::clipboard()->setText(text);
        QDesktopServices::openUrl(QUrl::fromUserInput(webAddress()));
        return;
    default:
        return;
    }
}

void Pannix::printReport(QPrinter& printer, const QString& report)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    const QRect page = painter.viewport();
    const int step = painter.fontMetrics().lineSpacing();
    int y = 0;
    for (const QString& line : printLines(report)) {
        if (y + step > page.height() && y > 0) {
            printer.newPage();
            y = 0;
        }
        painter.drawText(QRect(0, y, page.width(), step),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs,
                         line);
        y += step;
    }
    painter.end();
}

void installReportWindow(const Options& options)
{
    setOptions(options);
    setPrompt([](const ErrorInfo&) {
        if (!g_window)
            g_window = new Pannix;
        return g_window->ask();
    });
}

Pannix* reportWindow()
{
    return g_window.data();
}

void unloadReportWindow()
{
    delete g_window.data();
}

} // namespace velmora::errors
