#pragma once

// Makes the windows' button seam hand out styled buttons (look, caption and
// face colour from the request, the system colour scheme). Programs call this
// once at start-up, after the QApplication exists.
namespace velmora::controls {

void installZuvaroButtons();

} // namespace velmora::controls
