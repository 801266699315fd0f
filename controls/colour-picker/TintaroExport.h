/*
 * Exports symbols when TINTARO_LIBRARY is defined, and imports them otherwise.
 */
#pragma once

#include <QtGlobal>

#if defined(TINTARO_LIBRARY)
#define TINTARO_EXPORT Q_DECL_EXPORT
#else
#define TINTARO_EXPORT Q_DECL_IMPORT
#endif
