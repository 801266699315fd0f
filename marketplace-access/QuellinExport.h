/*
 * Exports the library's symbols while building it and imports them elsewhere.
 */
#pragma once

#include <QtGlobal>

#if defined(QUELLIN_LIBRARY)
#define QUELLIN_EXPORT Q_DECL_EXPORT
#else
#define QUELLIN_EXPORT Q_DECL_IMPORT
#endif
