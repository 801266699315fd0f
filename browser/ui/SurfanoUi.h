#pragma once

#include <QString>

namespace velmora::program {
class Program;
}

namespace velmora::browser::ui {

// Surfano's start: the installed tools, the settings and the database, then
// the window with the whole command line as its first page. Returns the exit
// code; without a database the program ends at once after the message.
int Main(program::Program& program);

} // namespace velmora::browser::ui
