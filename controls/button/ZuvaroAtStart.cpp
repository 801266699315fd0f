// Linked into every program as an object, so the start installs the styled
// buttons without common/ knowing this library.
#include "common/program/Program.h"
#include "controls/button/ZuvaroButtons.h"

namespace {

[[maybe_unused]] const bool registered = [] {
    velmora::program::setStyledButtonInstaller(&velmora::controls::installZuvaroButtons);
    return true;
}();

} // namespace
