#include "rating-analysis/ui/UserDialogs.h"

namespace velmora::rating::ui {

UserDialogs::UserDialogs(RatingStore& store, frmAnzeige& main) : m_store(store), m_main(main) {}

void UserDialogs::show(const QString&) {}

} // namespace velmora::rating::ui
