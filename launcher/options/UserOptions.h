#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace velmora::db {
class Database;
}

// The member-name part of the launcher's options dialog.
namespace velmora::launcher {

// The dialog's question and message boxes; the launcher answers with its
// windows, tests answer directly.
class UserOptionsUi
{
public:
    virtual ~UserOptionsUi() = default;
    // Yes/No question box; true for Yes.
    virtual bool askYesNo(const QString& question) = 0;
    virtual void showMessage(const QString& text) = 0;
};

// The names for the member-name list, in the order read_AllUserStandard gives
// them, as the delete button's readcmbnew reads them.
QStringList readcmbnew(db::Database& db);

// The delete button with the name in the list's text. A blank name does nothing
// (nullopt); else the user is asked and, on Yes, every row of the name goes, the
// list is filled again and its first name, if any, becomes the standard user.
// The result is the list's names afterwards (unchanged on No).
std::optional<QStringList> deleteStandardUserAsked(db::Database& db, const QString& name,
                                                   UserOptionsUi& ui);

// Applies the member name: an empty name is refused with a message and stores
// nothing (false). Otherwise it goes to [User] Username of config.ini, becomes
// the standard user and is added to the stored names on every apply. A step of
// the dialog's uebernehmen, under whose registration it runs.
bool applyStandardUser(db::Database& db, const QString& name, UserOptionsUi& ui);

} // namespace velmora::launcher
