#pragma once

// Makes the watcher's start load the watch window.
namespace velmora::watcher::window {

void installWatchWindow();

} // namespace velmora::watcher::window
