#include "list-editors/ui/RunEditor.h"

#include "list-editors/ui/frmmain.h"

#include "common/db/modData.h"
#include "common/program/Program.h"

namespace velmora::listeditors::ui {

int runEditor(ListKind kind, program::Program& program)
{
    const EditorSettings settings = fnGetPfadeFaktorFromINI();
    // The connection is opened on [Main] Database; a failure has shown
    // " Die Datenbank ist zur Zeit nicht erreichbar." and ends the program.
    if (!db::InitDB())
        return 0;
    ListStore store(kind, *db::sharedConnection(), settings.user);
    auto* window = new frmmain(kind, store);
    window->show();
    return program.exec();
}

} // namespace velmora::listeditors::ui
