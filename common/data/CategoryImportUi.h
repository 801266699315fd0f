#pragma once

#include <QString>

namespace velmora::data {

// What the category import needs of the windows around it: the options
// dialog's message box, the splash window and its label, the question and the
// error box. The launcher answers with its windows; tests answer directly.
class CategoryImportUi
{
public:
    virtual ~CategoryImportUi() = default;
    // Yes/No question box with the question icon; true for Yes.
    virtual bool askYesNo(const QString& question) = 0;
    // Message box with the exclamation icon; a carriage return in the text breaks the line.
    virtual void showWarning(const QString& text) = 0;
    // Message box with the information icon.
    virtual void showInformation(const QString& text) = 0;
    // The splash label's caption. The import holds one open transaction while it
    // runs, so this should paint the label, not run queued events.
    virtual void setCaption(const QString& caption) = 0;
    // Shows the splash window modally; the splash runs the import when it opens.
    virtual void runSplashModal() = 0;
    // Unloads the splash window.
    virtual void closeSplash() = 0;
};

} // namespace velmora::data
