/*
 * Picks the symbol export side when the platform library is built, else import.
 */
#pragma once

#include <QtGlobal>

#if defined(VELMORA_PLATFORM_LIBRARY)
#define VELMORA_PLATFORM_EXPORT Q_DECL_EXPORT
#else
#define VELMORA_PLATFORM_EXPORT Q_DECL_IMPORT
#endif
