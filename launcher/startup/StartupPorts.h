#pragma once

#include <QString>

namespace velmora::launcher {

// What the start needs of the world outside: a message box, starting a
// program, the modal information page and loading the bar window. The program
// gives the real ones; tests record.
class StartupPorts
{
public:
    virtual ~StartupPorts() = default;
    // A message box with the critical icon, captioned with the program's title.
    virtual void critical(const QString& text) = 0;
    // Starts `program` with the one argument `argument` in `workingDir` ("" for
    // none) and does not wait. False, with the reason in `error`, when it
    // cannot be started.
    virtual bool startProgram(const QString& program, const QString& argument,
                              const QString& workingDir, QString* error) = 0;
    // Shows the page `path` in the information-page window titled `caption`,
    // modally: returns when the user has closed it.
    virtual void showInformationPage(const QString& caption, const QString& path) = 0;
    // Loads the bar window, whose load does the rest of the start.
    virtual void loadBar() = 0;
    // A later start of the program happened: the bar comes forward.
    virtual void bringForward() {}
};

} // namespace velmora::launcher
