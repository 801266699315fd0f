#pragma once

#include "watcher/dialogs/frmartikelinput.h"

namespace velmora::watcher::ui {

// "Verkäufer-Suche": opens the marketplace page of a seller's other items.
class frmVerkaufinput : public InputDialog
{
    Q_OBJECT
public:
    explicit frmVerkaufinput(QWidget* parent = nullptr);

private:
    void cmdOK_Click();
};

} // namespace velmora::watcher::ui
