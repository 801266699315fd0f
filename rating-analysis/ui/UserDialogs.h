#pragma once

#include <QString>

namespace velmora::rating {
class RatingStore;
}

namespace velmora::rating::ui {

class frmAnzeige;

// Opens the dialog for other members' ratings and profiles.
class UserDialogs
{
public:
    UserDialogs(RatingStore& store, frmAnzeige& main);
    // Empty `member`: the dialog as the menu opens it; else the member's
    // refreshed profile (a name from the launcher).
    void show(const QString& member);

private:
    RatingStore& m_store;
    frmAnzeige& m_main;
};

} // namespace velmora::rating::ui
