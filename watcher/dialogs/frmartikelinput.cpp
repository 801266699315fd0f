/*
 * Takes an item number from the input field or from a caller and starts the reading of that
 * auction. Both ways run the online test first and then share readIn(), which refuses malformed or
 * already known numbers before the loader is touched. The loader is held by reference, so it must
 * outlive the dialog.
 */
#include "watcher/dialogs/frmartikelinput.h"

#include "watcher/core/Desktop.h"
#include "watcher/core/WatcherSave.h"
#include "watcher/core/WatcherSettings.h"
#include "watcher/core/WatcherState.h"
#include "watcher/dialogs/DialogButtons.h"
#include "watcher/loader/frmquellin.h"
#include "watcher/ui/AuctionIcons.h"

#include "common/basic/Digits.h"
#include "common/errors/ErrorReporter.h"
#include "common/support/modIConnect.h"
#include "common/widgets/FormLook.h"

#include <QLabel>
#include <QLineEdit>

namespace velmora::watcher::ui {

InputDialog::InputDialog(const char* name, const QString& caption, const QString& prompt,
                         const QRect& promptPlace, const QString& okText, QWidget* parent)
    : widgets::InputDialog(name, caption, prompt, promptPlace, okText, programIcon(), parent)
{
}

// The option is passed on before Ping(), so a change in the settings counts at the very next test.
bool InputDialog::online()
{
    support::setCheckInet(settings().bCheckInet);
    if (support::Ping())
        return true;
    critical(QStringLiteral("Es besteht keine Verbindung zum Internet!"));
    return false;
}

frmartikelinput::frmartikelinput(frmquellin& loader, QWidget* parent)
    : InputDialog("frmartikelinput", QStringLiteral("Auktions- / Artikelnummer"),
                  QStringLiteral("Bitte geben Sie hier die Auktionsnummer ein:"),
                  widgets::twipsRect(780, 60, 2370, 540), QStringLiteral("Einlesen"), parent),
      m_loader(loader)
{
    onClick(cmdOK(), this, errors::guarded([this] { cmdOK_Click(); }));
}

// True means the request was handed to the loader, not that the auction is stored; that happens in
// frmquellin's handlers once the page data arrive. A refusal does not close the dialog, so the
// number can be corrected.
bool frmartikelinput::readIn(const QString& N)
{
    // Only digits: anything else would be sent nowhere and leave the load waiting.
    if (!basic::isItemNumber(N)) {
        critical(QStringLiteral("Bitte überprüfen Sie die Artikelnummer, Artikelnummern von ebay "
                                "müssen numerisch sein!"));
        return false;
    }
    if (Exist_Artikel(N)) {
        desktop().message(MessageIcon::None, QString(),
                          QStringLiteral("Diese Auktion ist schon vorhanden!"));
        return false;
    }
    m_loader.load();
    watcherState().setCaption(QStringLiteral("Artikel wird eingelesen....."));
    m_loader.LadeneueAuktionen(N);
    accept();
    return true;
}

void frmartikelinput::cmdOK_Click()
{
    VELMORA_PROC("frmartikelinput", "Private Sub cmdOK_Click()");
    if (!online())
        return;
    VELMORA_LINE;
    readIn(txtAuktion()->text().trimmed());
}

// Does not trim, unlike the button's path, and drops readIn()'s result: a caller learns nothing of
// a refusal, which shows only as a message to the user.
void frmartikelinput::einlesen(const QString& Artikelnummer)
{
    VELMORA_PROC("frmartikelinput", "Public Sub einlesen(Artikelnummer As String)");
    if (!online())
        return;
    VELMORA_LINE;
    readIn(Artikelnummer);
}

} // namespace velmora::watcher::ui
