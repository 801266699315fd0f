/*
 * Asks for a seller's name and opens that seller's page: the click handler checks the connection,
 * trims the name, puts it into the address template and closes the dialog as accepted.
 */
#include "watcher/dialogs/frmVerkaufinput.h"

#include "watcher/core/Desktop.h"
#include "watcher/core/ListHelpers.h"
#include "watcher/core/WatcherSettings.h"
#include "watcher/dialogs/DialogButtons.h"
#include "common/widgets/FormLook.h"

#include "common/errors/ErrorReporter.h"

#include <QLineEdit>

namespace velmora::watcher::ui {

frmVerkaufinput::frmVerkaufinput(QWidget* parent)
    : InputDialog("frmVerkaufinput", QStringLiteral("Verkäufer-Suche"),
                  QStringLiteral("Bitte geben Sie hier den Ebaynamen des Verkäufers ein"),
                  widgets::twipsRect(120, 60, 3765, 540), QStringLiteral("Suchen"), parent)
{
    onClick(cmdOK(), this, errors::guarded([this] { cmdOK_Click(); }));
}

void frmVerkaufinput::cmdOK_Click()
{
    VELMORA_PROC("frmVerkaufinput", "Private Sub cmdOK_Click()");
    // Both early returns leave the dialog open, so the user can try again.
    if (!online())
        return;
    const QString S = txtAuktion()->text().trimmed();
    if (S.isEmpty()) {
        critical(QStringLiteral("Bitte geben Sie einen ebaynamen ein!"));
        return;
    }
    // A copy, so the template in the settings keeps its placeholder for the next search.
    QString address = settings().sURLVerkaeufer;
    address.replace(QStringLiteral("[#Verkaeufer#]"), S);
    VELMORA_LINE;
    OpenLink(address, true);
    accept();
}

} // namespace velmora::watcher::ui
