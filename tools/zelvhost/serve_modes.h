// The ways zelvhost serves users. Each gives the exit code of zelvhost.
//
// serveStdio: one user on standard input and output, with a plug-in of its
// own that ends with the conversation. serveTcp: each TCP connection that
// logs in is a user with a plug-in of its own, in a process of its own
// that dies with zelvhost. serveSharedPlugin (TCP without PROGRAM): one
// plug-in attaches by itself on the plug-in socket and serves one user at
// a time; a second user meanwhile is told the service is busy. The
// listeners are opened by the caller, so that a failure to listen is a
// start-up error.
#pragma once

#include "tools/zelvhost/host_options.h"

int serveStdio(const HostOptions& options);
int serveTcp(const HostOptions& options, int listener);
int serveSharedPlugin(const HostOptions& options, int userListener, int pluginListener);
