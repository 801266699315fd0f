#pragma once

#include <memory>

class QLabel;

namespace velmora::rating::ui {

// The notice shown while the program starts.
std::unique_ptr<QLabel> makeSplash();

// The program's start: a second instance ends at once without a word; the
// settings are read, the database opened (the program ends when it cannot
// be), the main window loaded, linked to the launcher and shown. Returns the
// exit code.
int Main();

} // namespace velmora::rating::ui
