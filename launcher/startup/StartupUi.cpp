#include "launcher/startup/StartupUi.h"

#include "launcher/bar/frmBrowser.h"
#include "launcher/checklog/CheckLog.h"
#include "platform/process/TaskTracker.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace velmora::launcher {

StartupUi::StartupUi()
{
    // The bar is a tool window: closing a page, a dialog or a box must not end
    // the suite; it ends through the bar's own close.
    QApplication::setQuitOnLastWindowClosed(false);
    setCheckLogMessage([](const QString& text) {
        QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), text);
    });
}

StartupUi::~StartupUi() = default;

void StartupUi::critical(const QString& text)
{
    QMessageBox::critical(nullptr, QApplication::applicationName(), text);
}

bool StartupUi::startProgram(const QString& program, const QString& argument,
                             const QString& workingDir, QString* error)
{
    // A program that is not there needs no process to find out.
    const QFileInfo file(program);
    if (!file.isFile() || !file.isExecutable()) {
        if (error)
            *error = QStringLiteral("no program file ") + program;
        return false;
    }
    return process::tasks().start(program, {argument}, workingDir, error) != 0;
}

void StartupUi::showInformationPage(const QString& caption, const QString& path)
{
    // A local help page: a text browser shows it without a web engine.
    QDialog page;
    page.setObjectName(QStringLiteral("frmInfo"));
    page.setWindowTitle(caption);
    page.resize(640, 480);
    auto* browser = new QTextBrowser(&page);
    browser->setOpenExternalLinks(true);
    if (QFileInfo(path).isFile())
        browser->setSource(QUrl::fromLocalFile(path));
    else
        browser->setHtml(frmBrowser::missingPageHtml(path));
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    page.exec();
}

} // namespace velmora::launcher
