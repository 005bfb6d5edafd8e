// The answers the dialogue waits for: runAnswer acts on one answer in the
// answer states (a language code, a callsign, frequency, locator or
// prefix, the route's start, destination and exclusions). It may change
// the conversation's dialogue and may empty `line` to drop the rest of it.
// Gives 0, or ENOENT when no language file is left.
#pragma once

#include "common/short_string.h"
#include "zelvanor/core/session.h"

int runAnswer(Session& s, Text255& line);
