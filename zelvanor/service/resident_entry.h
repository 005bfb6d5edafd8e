// The resident plug-in's side of the host's calls.
//
// runHandlerEntry runs one entry call: entry 1 the connect handler, entry 2
// the line handler, 3 and 4 the further handlers when given. An error that
// a handler gives back (no language file left), and an input or output
// error on a data file, ends only the conversation: the user is told what
// failed and the result is 1. Gives the BL to return (0 after entry 4).
#pragma once

#include <cstdint>

#include "host/host_frames.h"
#include "zelvanor/core/session.h"

std::uint8_t runHandlerEntry(Session& s, const EntryCall& call);
