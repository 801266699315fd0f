/*
 * Gives marked symbols default visibility while ZUVARO_LIBRARY is defined and expands to nothing
 * otherwise.
 */
#pragma once

#if defined(ZUVARO_LIBRARY)
#define ZUVARO_EXPORT __attribute__((visibility("default")))
#else
#define ZUVARO_EXPORT
#endif
