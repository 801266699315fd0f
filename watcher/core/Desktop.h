#pragma once

#include <QString>

// The watcher's outside effects on the desktop: the default browser and the
// message boxes. The window layer installs the real ones; tests a recorder.
namespace velmora::watcher {

enum class MessageIcon { Critical, Exclamation, Information, Question, None };

class Desktop
{
public:
    enum class BrowserResult { Opened, NoBrowser, Failed };

    virtual ~Desktop() = default;
    // Opens `address` in the default browser; `newWindow` asks for a window of its own.
    virtual BrowserResult openInBrowser(const QString& address, bool newWindow) = 0;
    virtual void message(MessageIcon icon, const QString& title, const QString& text) = 0;
    // A question with Yes and No; true for Yes. Without an answerer it is No.
    virtual bool ask(MessageIcon icon, const QString& title, const QString& text)
    {
        message(icon, title, text);
        return false;
    }
};

// The installed desktop; without one nothing opens and messages go to the log.
Desktop& desktop();
void setDesktop(Desktop* desktop);
// A critical message under the program's name.
void critical(const QString& text);

} // namespace velmora::watcher
