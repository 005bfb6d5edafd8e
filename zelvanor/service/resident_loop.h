// Staying resident beside the host.
//
// serveHost answers the host's entry calls on the session's host link one
// at a time until the host closes the socket (result 0) or sends a frame
// that cannot be parsed (a line on standard error, result 1). stayResident
// lets the started process end (result 0 there) and serves the host from a
// detached child until the socket closes, giving serveHost's result.
#pragma once

#include "zelvanor/core/session.h"

int serveHost(Session& s);
int stayResident(Session& s);
