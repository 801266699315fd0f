#pragma once

#include "launcher/startup/StartupPorts.h"

#include <QObject>

namespace velmora::launcher {

// The start's outside effects as the running program has them: message boxes,
// processes and the information-page window. The bar it asks for, and the
// later starts it is told of, go to whoever listens (LauncherApp).
class StartupUi : public QObject, public StartupPorts
{
    Q_OBJECT
public:
    StartupUi();
    ~StartupUi() override;

    void critical(const QString& text) override;
    bool startProgram(const QString& program, const QString& argument, const QString& workingDir,
                      QString* error) override;
    void showInformationPage(const QString& caption, const QString& path) override;
    void loadBar() override { emit barRequested(); }
    void bringForward() override { emit bringForwardRequested(); }

signals:
    void barRequested();
    void bringForwardRequested();
};

} // namespace velmora::launcher
