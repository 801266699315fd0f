#pragma once

#include <QString>
#include <QStringList>

namespace velmora::updater {

class Translator;

// What the run needs of the windows and the system: message boxes, starting
// programs, the unpacking window and the end of the program. The program gives
// the real ones; tests record and answer.
class UpdaterPorts
{
public:
    enum class Icon { None, Critical, Warning };

    virtual ~UpdaterPorts() = default;
    // A message box with OK; an empty title stands for the program's title.
    virtual void message(Icon icon, const QString& title, const QString& text) = 0;
    // Yes and No with the question icon; true for Yes.
    virtual bool question(const QString& title, const QString& text) = 0;
    // OK and Cancel with the error icon and the program's title; true for OK.
    virtual bool okCancel(const QString& text) = 0;
    // Starts a program and does not wait; false when it cannot be started.
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
    // Unpacks the archive in the modal status window; returns when it has closed.
    virtual void unpack(const QString& zipFile) = 0;
    // Replaces the main window's captions by their translations.
    virtual void translateWindow(Translator& translator) = 0;
    virtual void showMainWindow() = 0;
    virtual void closeSplash() = 0;
    virtual void showSkipButton() = 0;
    virtual void setBusy(bool busy) = 0;
    // Ends the program.
    virtual void quit() = 0;
};

} // namespace velmora::updater
