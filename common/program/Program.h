#pragma once

#include <QApplication>
#include <QString>

#include <functional>
#include <memory>

namespace velmora::instance {
class SingleInstance;
}

// The start every program of the suite shares. A program's main is:
//
//     int main(int argc, char** argv)
//     {
//         velmora::program::Program program(argc, argv, {.name = QStringLiteral("Tikora")});
//         if (!program.first())
//             return 0;
//         tikora::ui::showMainWindow();
//         return program.exec();
//     }
//
// and its CMakeLists.txt has `velmora_add_program(Tikora SOURCES main.cpp LIBS TikoraUi)`,
// which links this library and the styled buttons, installs and registers the
// program and adds its smoke test.
namespace velmora::program {

struct Setup
{
    // The program file's name ("Velmora", "Lotrava"): application name, report
    // window options and the single-instance name.
    QString name{};
    // The window icon, made once the application exists; nullptr for none.
    QIcon (*icon)() = nullptr;
    // The member name the auction records compare with; nullptr for none.
    const QString* memberName = nullptr;
    // Runs in a later start while another instance runs, before first() says
    // false; empty ends the later start without a word.
    std::function<void(instance::SingleInstance& running)> onSecondStart{};
};

// Makes the QApplication with name, version and icon, Qt's German texts, installs the report
// window, the styled buttons, the database message box and the member-name
// source. With $VELMORA_REPORT_SHOWN set it writes "shown <title>" to standard
// output when the first window other than a splash is on screen.
class Program
{
public:
    Program(int& argc, char** argv, Setup setup);
    ~Program(); // closes the shared database

    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Claims the program's name. False when another instance holds it (after
    // onSecondStart ran); the program then ends with 0. Where no lock can be
    // made at all the program starts as the only one. Asking again gives the
    // same answer.
    bool first();
    // The instance lock, for a start that checks and refuses on its own
    // (instead of first()) or listens for later starts.
    instance::SingleInstance& instance();

    QApplication& app() { return m_app; }
    // The command line without the program.
    QStringList arguments() const;
    int exec();

private:
    QApplication m_app;
    Setup m_setup;
    std::unique_ptr<instance::SingleInstance> m_instance;
    std::unique_ptr<QObject> m_shownReporter;
};

// The suite speaks German: the default locale is German (Germany), and Qt's
// own texts (message box buttons "&Ja"/"&Nein", standard dialogs) follow when
// Qt's German translation is installed. False when it is not; Qt's English
// texts stay then.
bool installGermanQtTexts(QCoreApplication& app);

// What the styled-button library registers before main; the start runs it once
// the QApplication exists. Programs get it through velmora_add_program.
void setStyledButtonInstaller(void (*install)());

} // namespace velmora::program
