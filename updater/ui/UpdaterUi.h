#pragma once

#include "updater/core/UpdaterPorts.h"

#include <QStringList>

#include <memory>

namespace velmora::updater {

class UpdateRun;
class frmmain;
class frmSplash;

// The program's windows and system behind the run.
class UpdaterUi : public UpdaterPorts
{
public:
    UpdaterUi();
    ~UpdaterUi() override;

    // Starts the program with its arguments (after its own name); false when
    // it is to end at once.
    bool start(const QStringList& arguments);

    UpdateRun& run() { return *m_run; }
    frmSplash* splash() const { return m_splash.get(); }

    void message(Icon icon, const QString& title, const QString& text) override;
    bool question(const QString& title, const QString& text) override;
    bool okCancel(const QString& text) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    void unpack(const QString& zipFile) override;
    void translateWindow(Translator& translator) override;
    void showMainWindow() override;
    void closeSplash() override;
    void showSkipButton() override;
    void setBusy(bool busy) override;
    void quit() override;

private:
    std::unique_ptr<UpdateRun> m_run;
    std::unique_ptr<frmmain> m_main;
    std::unique_ptr<frmSplash> m_splash;
    bool m_busy = false;
};

// The program: takes the command line and runs until the update run ends.
int Main(const QStringList& arguments);

} // namespace velmora::updater
