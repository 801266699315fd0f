/*
 * Exports the reporter's symbols while building its library, imports them elsewhere.
 */
#pragma once

#include <QtGlobal>

#if defined(VELMORA_ERRORS_LIBRARY)
#define VELMORA_ERRORS_EXPORT Q_DECL_EXPORT
#else
#define VELMORA_ERRORS_EXPORT Q_DECL_IMPORT
#endif
