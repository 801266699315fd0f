#include "common/program/Program.h"
#include "common/program/ShownReporter.h"

#include "common/db/DbMessageBox.h"
#include "common/db/modData.h"
#include "common/errors/BoxWatch.h"
#include "common/errors/Pannix.h"
#include "common/errors/Report.h"
#include "common/records/AuktionCore.h"
#include "common/widgets/KeyboardReturn.h"
#include "platform/instance/SingleInstance.h"
#include "platform/stacking/WindowLayers.h"

#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QWindow>

#include <cstdio>

#include <unistd.h>

namespace velmora::program {

namespace {

void (*&styledButtonInstaller())()
{
    static void (*install)() = nullptr;
    return install;
}

// The web engine refuses to run as root with its sandbox and ends the process
// at its first page; as root it runs without it, and the log says so.
void allowWebEngineAsRoot()
{
    if (::geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qWarning("running as root: the web engine runs without its sandbox");
}

} // namespace

bool installGermanQtTexts(QCoreApplication& app)
{
    // Date pop-ups and Qt's other locale-aware parts follow the default locale,
    // not the translation.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

void setStyledButtonInstaller(void (*install)())
{
    styledButtonInstaller() = install;
}

Program::Program(int& argc, char** argv, Setup setup)
    : m_app(argc, argv), m_setup(std::move(setup)),
      m_instance(std::make_unique<instance::SingleInstance>(m_setup.name))
{
    allowWebEngineAsRoot();
    installGermanQtTexts(m_app);
    QApplication::setApplicationName(m_setup.name);
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    if (m_setup.icon)
        QApplication::setWindowIcon(m_setup.icon());
    errors::installReportWindow(errors::optionsForProgram(m_setup.name));
    // A box under this program's write lock stalls every other program: the log says so.
    errors::watchModalBoxes();
    db::installMessageBox();
    widgets::keepKeyboardWithTheUser();
    platform::keepDialogsAmongOtherWindows();
    if (auto install = styledButtonInstaller())
        install();
    if (m_setup.memberName)
        records::setStandardUserSource(m_setup.memberName);
    if (!qEnvironmentVariableIsEmpty("VELMORA_REPORT_SHOWN"))
        m_shownReporter = std::make_unique<ShownReporter>();
}

Program::~Program()
{
    db::CloseDB();
    if (m_setup.memberName)
        records::setStandardUserSource(nullptr);
}

bool Program::first()
{
    switch (m_instance->check()) {
    case instance::SingleInstance::Check::AlreadyRunning:
        if (m_setup.onSecondStart)
            m_setup.onSecondStart(*m_instance);
        return false;
    case instance::SingleInstance::Check::Unavailable:
        // Nothing tells of another instance; start as the only one.
        qWarning("single-instance check unavailable: %s",
                 qUtf8Printable(m_instance->errorString()));
        return true;
    case instance::SingleInstance::Check::First:
        break;
    }
    return true;
}

instance::SingleInstance& Program::instance()
{
    return *m_instance;
}

QStringList Program::arguments() const
{
    return QCoreApplication::arguments().mid(1);
}

int Program::exec()
{
    widgets::startUpIsOver();
    return QApplication::exec();
}

} // namespace velmora::program
