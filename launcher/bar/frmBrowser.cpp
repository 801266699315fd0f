#include "launcher/bar/frmBrowser.h"

#include "common/widgets/FormLook.h"

#include "common/errors/ErrorReporter.h"
#include "common/support/LateModule.h"
#include "common/widgets/StyledButtonSeam.h"
#include "common/widgets/WorkArea.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QOpenGLContext>
#include <QResizeEvent>
#include <QUrl>

#include <memory>

// Qt's own setter of the context that QOpenGLContext::globalShareContext()
// returns; exported, but declared in no public header.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace velmora::launcher {

namespace {

QOpenGLContext* sharedContext = nullptr;

// Goes while the application still has its window system.
void dropSharedContext()
{
    qt_gl_set_global_share_context(nullptr);
    delete sharedContext;
    sharedContext = nullptr;
}

QtMessageHandler passedOn = nullptr;

void withoutLateAttributeWarning(QtMsgType type, const QMessageLogContext& context,
                                 const QString& message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("AA_ShareOpenGLContexts")))
        return;
    if (passedOn)
        passedOn(type, context, message);
}

// The web engine draws through a context that every OpenGL context of the
// program shares; without one it gets no OpenGL at all. Asked for before the
// application exists, Qt makes it at the start, which costs the bar's first
// showing tens of milliseconds on a real display: it is made here, before the
// web engine loads.
void shareOpenGLContexts()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto context = std::make_unique<QOpenGLContext>();
    if (!context->create())
        return;
    sharedContext = context.release();
    qAddPostRoutine(dropSharedContext);
    qt_gl_set_global_share_context(sharedContext);
    // Widgets that draw through OpenGL read the attribute at run time, so it is
    // set this late as Qt's own web engine set-up does; Qt's warning that it
    // comes after the start would be the user's to read at every first page.
    passedOn = qInstallMessageHandler(withoutLateAttributeWarning);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qInstallMessageHandler(passedOn);
}

// The web engine comes with the first information page, not with the start.
QWidget* makeWebView(QWidget* parent)
{
    shareOpenGLContexts();
    using Create = QWidget* (*)(QWidget*);
    static const auto create = reinterpret_cast<Create>(
        support::lateSymbol(QStringLiteral("VelmoraWebView"), "velmoraCreateWebView"));
    return create ? create(parent) : new QWidget(parent);
}

// Nothing shows in the stand-in of a view whose module could not be loaded.
void showPage(QWidget* view, const QUrl& url)
{
    using Load = void (*)(QWidget*, const QUrl&);
    static const auto load = reinterpret_cast<Load>(
        support::lateSymbol(QStringLiteral("VelmoraWebView"), "velmoraLoadWebView"));
    if (load)
        load(view, url);
}

} // namespace

QString frmBrowser::missingPageHtml(const QString& path)
{
    return QStringLiteral("<!DOCTYPE html><html lang=\"de\"><head><meta charset=\"utf-8\"></head>"
                          "<body style=\"font-family: 'Liberation Sans', Arial, sans-serif; "
                          "margin: 24px;\"><h3>Die Informationsseite ist nicht vorhanden.</h3>"
                          "<p>Die Datei <code>") +
           path.toHtmlEscaped() +
           QStringLiteral("</code> wurde nicht gefunden. Bitte installieren Sie Velmora "
                          "erneut, um die Informationsseiten wiederherzustellen.</p></body></html>");
}

frmBrowser::frmBrowser(QWidget* parent) : QWidget(parent, Qt::Window), m_view(makeWebView(this))
{
    setObjectName(QStringLiteral("frmBrowser"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(pal);
    resize(widgets::px(11490), widgets::px(8340));
    m_cmdClose =
        widgets::makeStyledButton(QStringLiteral("Schließen"), widgets::ButtonLook(), this);
    // Fixed in pixels: it keeps the design font.
    m_cmdClose->setFont(widgets::arial(8.25));
    m_cmdClose->resize(widgets::px(1215), widgets::px(375));
    widgets::onStyledButtonClick(m_cmdClose, this, [this] { close(); });
    // No least size of its own; no larger than the work area.
    new widgets::OuterMinimum(this, QSize(0, 0));
}

void frmBrowser::startnavi()
{
    VELMORA_PROC("frmBrowser", "Public Sub startnavi()");
    const bool local = QFileInfo(StartingAddress).isAbsolute();
    if (local && !QFileInfo(StartingAddress).isFile()) {
        // The engine's own error page is English and says nothing to the user.
        showPage(m_view, QUrl(QStringLiteral("data:text/html;charset=utf-8,") +
                              QString::fromLatin1(
                                  QUrl::toPercentEncoding(missingPageHtml(StartingAddress)))));
    } else {
        showPage(m_view, local ? QUrl::fromLocalFile(StartingAddress)
                               : QUrl::fromUserInput(StartingAddress));
    }
    setWindowTitle(sCaption);
}

void frmBrowser::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isMinimized())
        return;
    const int inner = height();
    m_view->setGeometry(0, 0, width(),
                        std::max(0, inner - m_cmdClose->height() - widgets::px(200)));
    m_cmdClose->move(width() - m_cmdClose->width() - widgets::px(100),
                     m_view->height() + widgets::px(100));
}

} // namespace velmora::launcher
