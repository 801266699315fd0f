#pragma once

#include <QPointer>
#include <QString>

namespace velmora::rating {
class RatingStore;
}

namespace velmora::rating::ui {

class frmAnzeige;
class frmuser;

// Opens the dialog for other members' ratings and profiles.
class UserDialogs
{
public:
    UserDialogs(RatingStore& store, frmAnzeige& main);
    // Empty `member`: the dialog as the menu opens it; else the member's
    // refreshed profile (a name from the launcher). A name arriving while the
    // dialog is open goes into it, unless a run goes on (a download, a store,
    // a list being filled): then it waits for the run's end, as a second
    // download must not replace the running one, nor a refresh delete the rows
    // being stored.
    void show(const QString& member);
    frmuser* current() const { return m_current; }

private:
    RatingStore& m_store;
    frmAnzeige& m_main;
    QPointer<frmuser> m_current;
};

} // namespace velmora::rating::ui
