#pragma once

#include "common/errors/ErrorReporter.h"

#include <QString>

namespace velmora::data {

// Runs one data step; a failure goes to the error reporter under `module` and
// `procedure`. Retry runs the step again; every other answer gives `fallback`
// (what the procedure had when it was left), and End also ends the program.
template <class T, class F>
T reportedStep(const char* module, const char* procedure, T fallback, F&& step)
{
    T result = fallback;
    errors::runHandled(module, procedure, [&] { result = step(); });
    return result;
}

} // namespace velmora::data
