/*
 * Exports the library's classes while it is built, imports them elsewhere.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(FALTARI_LIBRARY)
#define FALTARI_EXPORT Q_DECL_EXPORT
#else
#define FALTARI_EXPORT Q_DECL_IMPORT
#endif
