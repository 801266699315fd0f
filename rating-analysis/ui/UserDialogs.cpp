#include "rating-analysis/ui/UserDialogs.h"

#include "rating-analysis/ui/frmAnzeige.h"
#include "rating-analysis/ui/frmuser.h"

namespace velmora::rating::ui {

UserDialogs::UserDialogs(RatingStore& store, frmAnzeige& main) : m_store(store), m_main(main) {}

void UserDialogs::show(const QString& member)
{
    if (!member.isEmpty() && m_main.logic().busy()) {
        m_main.logic().keepRequest(member);
        return;
    }
    // A dialog that has closed (a search stored its ratings) is gone, though
    // its modal call has yet to return: it cannot be shown modally again.
    if (m_current && m_current->isVisible()) {
        if (!member.isEmpty())
            m_current->selectuserandshow(member);
        return;
    }
    const QPointer<frmuser> closing = m_current;
    frmuser dialog(m_store, m_main.logic(), &m_main);
    m_current = &dialog;
    if (member.isEmpty())
        dialog.exec();
    else
        dialog.selectuserandshow(member);
    m_current = closing;
    // The main window comes back when the dialog closes.
    m_main.show();
}

} // namespace velmora::rating::ui
