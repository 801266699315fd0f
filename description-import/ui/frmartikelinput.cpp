/*
 * Asks for an item number and hands the typed text to the import when the button is clicked.
 */
#include "description-import/ui/frmartikelinput.h"

#include "description-import/core/DescriptionImport.h"

#include "common/widgets/FormLook.h"
#include "common/widgets/StyledButtonSeam.h"

#include <QLineEdit>

namespace velmora::holvento::ui {

frmartikelinput::frmartikelinput(DescriptionImport& import, QWidget* parent)
    : widgets::InputDialog("frmartikelinput", QStringLiteral("Auktions- / Artikelnummer"),
                           QStringLiteral("Bitte geben Sie hier die Auktionsnummer ein:"),
                           widgets::twipsRect(780, 60, 2370, 540), QStringLiteral("Einlesen"),
                           QIcon(), parent),
      m_import(import)
{
    // einlesen decides: the dialog is accepted only when it returns true. Otherwise it stays open,
    // so the number can be corrected or tried again.
    widgets::onStyledButtonClick(cmdOK(), this, [this] {
        if (m_import.einlesen(txtAuktion()->text()))
            accept();
    });
}

} // namespace velmora::holvento::ui
