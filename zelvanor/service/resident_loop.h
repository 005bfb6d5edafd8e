// Staying resident beside the host.
//
// serveHost answers the host's entry calls on zelvanor.host.socket one at
// a time until the host closes the socket (result 0) or sends a frame that
// cannot be parsed (a line on standard error, result 1). stayResident ends
// the started process and serves the host from a detached child until the
// socket closes; it never returns.
#pragma once

int serveHost();
[[noreturn]] void stayResident();
