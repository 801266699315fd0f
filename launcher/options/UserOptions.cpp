/*
 * Holds the rules for the member names apart from any window: reading them, deleting one after a
 * question, and applying one as the standard user. The database keeps the names, the settings file
 * the applied one, and globals() the one in use; questions and messages go through UserOptionsUi.
 */
#include "launcher/options/UserOptions.h"

#include "common/data/Globals.h"
#include "common/data/UserData.h"
#include "common/errors/ErrorReporter.h"
#include "platform/appdir/AppDir.h"
#include "platform/profile/IniFile.h"
#include "platform/profile/Profile.h"

namespace velmora::launcher {

using namespace data;

QStringList readcmbnew(db::Database& db)
{
    VELMORA_PROC("frmOptions", "Public Sub readcmbnew()");
    return read_AllUserStandard(db);
}

std::optional<QStringList> deleteStandardUserAsked(db::Database& db, const QString& name,
                                                   UserOptionsUi& ui)
{
    VELMORA_PROC("frmOptions", "Private Sub cmdDelete_Click()");
    // Trimming serves this test alone; the name is deleted exactly as given.
    if (name.trimmed().isEmpty())
        return std::nullopt;
    if (!ui.askYesNo(QStringLiteral("Sind Sie sicher das der StandardUser: ") + name +
                     QStringLiteral(" aus der Datenbank entfernt werden soll?")))
        return readcmbnew(db);
    deleteStandardUser(db, name);
    const QStringList names = readcmbnew(db);
    // With no name left, the standard user in memory keeps its value.
    if (!names.isEmpty())
        globals().sStandardUser = names.constFirst();
    return names;
}

bool applyStandardUser(db::Database& db, const QString& name, UserOptionsUi& ui)
{
    // A name of blanks passes this test; the dialog's uebernehmen() turns it away beforehand.
    if (name.isEmpty()) {
        ui.showMessage(QStringLiteral("Bitte geben Sie Ihren StandardUser (Ebaynamen) ein"));
        return false;
    }
    // A name that would change the settings file's structure is refused before
    // anything is stored.
    if (!IniFile::canWrite(QStringLiteral("User"), QStringLiteral("Username"), name))
        throw errors::Error(5,
                            QStringLiteral("Unzulässiger Prozeduraufruf oder ungültiges Argument"));
    // File and memory come before the database, so if save_UserStandard throws, both already hold
    // the new name.
    profile::setString(appdir::configIni(), QStringLiteral("User"), QStringLiteral("Username"),
                       name);
    globals().sStandardUser = name;
    save_UserStandard(db, name);
    return true;
}

} // namespace velmora::launcher
