// The TCP side of zelvhost: the listening socket and taking connections.
//
// listenTcp binds the options' address and port (IPv4 or IPv6) and logs
// the port actually bound; on failure it gives -1 and `error` names the
// address, the port and the reason. acceptUser takes one waiting
// connection (pausing when descriptors have run out); -1 when there was
// none or it failed, and `broken` is set when the listener itself failed.
#pragma once

#include <string>

#include "tools/zelvhost/accept_retry.h"
#include "tools/zelvhost/host_options.h"

int listenTcp(const HostOptions& options, std::string& error);
int acceptUser(int listener, AcceptPacer& pacer, bool& broken);
