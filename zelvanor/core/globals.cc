/*
 * Defines the shared state; a reset forgets host.socket without closing it.
 */
#include "zelvanor/core/globals.h"

Zelvanor zelvanor;

void resetZelvanor() { zelvanor = Zelvanor{}; }
