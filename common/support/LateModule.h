#pragma once

#include <QString>

// Libraries a program loads only when it first needs them, so that its start
// does not load what they link (the web engine, the sound back end).
namespace velmora::support {

// The function `symbol` of the module `name` ("VelmoraWebView" for
// libVelmoraWebView.so), looked for in the program's lib folder (installed
// beside the program, built beside its bin folder); the module stays loaded.
// Null, with a warning, when it cannot be loaded.
QFunctionPointer lateSymbol(const QString& name, const char* symbol);

} // namespace velmora::support
