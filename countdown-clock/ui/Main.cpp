#include "countdown-clock/ui/Main.h"
#include "countdown-clock/ui/frmOptionen.h"
#include "countdown-clock/ui/frmartikelinput.h"
#include "countdown-clock/ui/frmmain.h"

#include "countdown-clock/core/TikoraSettings.h"

#include "common/db/modData.h"
#include "common/errors/ErrorReporter.h"
#include "common/records/AuktionCore.h"
#include "common/widgets/frmAbout.h"
#include "platform/instance/SingleInstance.h"

#include <QApplication>

namespace velmora::tikora::ui {

int Main()
{
    VELMORA_PROC("modGlobal", "Sub main()");
    instance::SingleInstance single(QStringLiteral("Tikora"));
    if (single.check() == instance::SingleInstance::Check::AlreadyRunning)
        return 0;
    records::setStandardUserSource(&settings().sStandardUser);
    db::setSettingsReader([] { fnGetPfadeFaktorFromINI(); });
    Desktop& d = desktop();
    d.showOptions = [](QWidget* parent) { frmOptionen(parent).exec(); };
    d.showAbout = [](QWidget* parent) { widgets::frmAbout(parent).exec(); };
    d.showArtikelInput = [](QWidget* parent) {
        frmartikelinput(*static_cast<frmmain*>(parent)).exec();
    };
    QApplication::setQuitOnLastWindowClosed(false);
    frmmain w;
    bool loaded = false;
    if (!errors::guard([&] { loaded = w.Form_Load(); }) || !loaded)
        return 1;
    w.showMaximized();
    return QApplication::exec();
}

} // namespace velmora::tikora::ui
