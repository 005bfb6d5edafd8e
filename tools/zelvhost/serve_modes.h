// The ways zelvhost serves users. Each gives the exit code of zelvhost.
//
// serveStdio: one user on standard input and output, with a plug-in of its
// own that ends with the conversation. serveTcp: each TCP connection on the
// loopback address is a user with a plug-in of its own, in a process of
// its own that dies with zelvhost. serveSharedPlugin (TCP without PROGRAM):
// one plug-in attaches by itself on the plug-in socket and serves one user
// at a time; a second user meanwhile is told the service is busy.
#pragma once

#include "tools/zelvhost/host_options.h"

int serveStdio(const HostOptions& options);
int serveTcp(const HostOptions& options);
int serveSharedPlugin(const HostOptions& options);
// A listening TCP socket on the options' loopback address; -1 on failure.
// The port actually bound is logged.
int listenTcp(const HostOptions& options);
