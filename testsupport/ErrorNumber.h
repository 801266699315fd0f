#pragma once

#include "common/errors/ErrorReporter.h"

namespace velmora::test {

// The error number a call throws, 0 when it returns.
template <class F> int errorNumberOf(F&& f)
{
    try {
        f();
    } catch (const errors::Error& e) {
        return e.number();
    }
    return 0;
}

} // namespace velmora::test
