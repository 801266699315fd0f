#pragma once

#include "list-editors/core/ListEditor.h"

namespace velmora::program {
class Program;
}

namespace velmora::listeditors::ui {

// The editors' start after the program's own start: settings, the database
// (its message and the end when it cannot be opened), the window. Returns the
// program's exit code.
int runEditor(ListKind kind, program::Program& program);

} // namespace velmora::listeditors::ui
