// Access to the host link's handlers and failure state (zelvanor.host.extras)
// for the files of the link, the resident loop and the entries.
//
// failHostLink marks the link as failed and keeps the first reason given;
// an empty reason means the host simply went away.
#pragma once

#include <string>

#include "zelvanor/core/globals.h"

inline HostLinkExtras& hostLinkExtras() { return zelvanor.host.extras; }
void failHostLink(const std::string& reason);
