// The answers the dialogue waits for: runAnswer acts on one answer in the
// answer states (a language code, a callsign, frequency, locator or
// prefix, the route's start, destination and exclusions). It may change
// zelvanor.dialogue and may empty `line` to drop the rest of it.
#pragma once

#include "common/short_string.h"

void runAnswer(Text255& line);
