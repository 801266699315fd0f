#include "rating-analysis/ui/UserDialogs.h"

#include "rating-analysis/ui/frmAnzeige.h"
#include "rating-analysis/ui/frmuser.h"

namespace velmora::rating::ui {

UserDialogs::UserDialogs(RatingStore& store, frmAnzeige& main) : m_store(store), m_main(main) {}

void UserDialogs::show(const QString& member)
{
    if (!member.isEmpty() && m_main.logic().busy())
        return;
    if (m_current) {
        if (!member.isEmpty())
            m_current->selectuserandshow(member);
        return;
    }
    frmuser dialog(m_store, m_main.logic(), &m_main);
    m_current = &dialog;
    if (member.isEmpty())
        dialog.exec();
    else
        dialog.selectuserandshow(member);
    m_current = nullptr;
    // The main window comes back when the dialog closes.
    m_main.show();
}

} // namespace velmora::rating::ui
