#pragma once

#include "launcher/bar/frmmain.h"
#include "launcher/startup/StartupPorts.h"

#include <memory>

namespace velmora::launcher {

// The start's outside effects as the running program has them: message boxes,
// processes, the information-page window and the bar.
class StartupUi : public StartupPorts
{
public:
    StartupUi();
    ~StartupUi() override;

    void critical(const QString& text) override;
    bool startProgram(const QString& program, const QString& argument, const QString& workingDir,
                      QString* error) override;
    void showInformationPage(const QString& caption, const QString& path) override;
    void loadBar() override;
    void bringForward() override;

    frmmain* bar() const { return m_bar.get(); }
    // What the running program gives the bar: its database and the checks.
    static frmmain::Hooks barHooks();

private:
    std::unique_ptr<frmmain> m_bar;
};

} // namespace velmora::launcher
