#include "launcher/bar/frmBrowser.h"

#include "common/widgets/FormLook.h"

#include "common/errors/ErrorReporter.h"
#include "common/support/LateModule.h"
#include "common/widgets/StyledButtonSeam.h"

#include <QFileInfo>
#include <QResizeEvent>
#include <QUrl>

namespace velmora::launcher {

namespace {

// The web engine comes with the first information page, not with the start.
QWidget* makeWebView(QWidget* parent)
{
    using Create = QWidget* (*)(QWidget*);
    static const auto create = reinterpret_cast<Create>(
        support::lateSymbol(QStringLiteral("VelmoraWebView"), "velmoraCreateWebView"));
    return create ? create(parent) : new QWidget(parent);
}

} // namespace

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
    m_cmdClose->resize(widgets::px(1215), widgets::px(375));
    widgets::onStyledButtonClick(m_cmdClose, this, [this] { close(); });
}

void frmBrowser::startnavi()
{
    VELMORA_PROC("frmBrowser", "Public Sub startnavi()");
    // A page file may be missing: the window navigates all the same.
    const QUrl url = QFileInfo(StartingAddress).isAbsolute() ? QUrl::fromLocalFile(StartingAddress)
                                                             : QUrl::fromUserInput(StartingAddress);
    m_view->setProperty("url", url);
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
