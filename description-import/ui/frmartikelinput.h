#pragma once

#include "common/widgets/InputDialog.h"

namespace velmora::holvento {
class DescriptionImport;
}

namespace velmora::holvento::ui {

// "Auktions- / Artikelnummer": an item number to import; stays open on a
// refused number or when offline.
class frmartikelinput : public widgets::InputDialog
{
    Q_OBJECT
public:
    frmartikelinput(DescriptionImport& import, QWidget* parent);

private:
    DescriptionImport& m_import;
};

} // namespace velmora::holvento::ui
