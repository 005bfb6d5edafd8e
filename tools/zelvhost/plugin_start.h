// Starting a plug-in of our own on a private socket.
//
// startPlugin makes a fresh directory (mode 0700) with a listening socket,
// starts the program with ZELVHOST naming it (and ZELVDATA / OWNQTH from
// the options), standard input and output on /dev/null and standard error
// on a pipe whose lines are logged, and waits until the
// program has connected and registered. Gives the attached plug-in, or
// nothing (the reason is logged) when the program could not be started,
// ended or gave up without attaching, or did not attach within 30 seconds.
// The socket's directory is removed again either way.
#pragma once

#include <memory>

#include "tools/zelvhost/host_options.h"
#include "tools/zelvhost/plugin_link.h"

std::unique_ptr<PluginLink> startPlugin(const HostOptions& options);
