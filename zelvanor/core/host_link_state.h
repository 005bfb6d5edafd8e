// What the host link keeps besides zelvanor.host: the handlers given at
// attach and whether the link has failed.
//
// Once `failed` is set (the host went away, or sent a frame that cannot be
// parsed) every further host call is skipped, and the resident loop ends
// after the handler that is running returns. `failure` names the reason
// for standard error; it stays empty when the host just closed the socket.
#pragma once

#include <string>

#include "zelvanor/core/host_link.h"

struct HostLinkExtras {
  Handler connect = nullptr;
  LineHandler line = nullptr;
  Handler third = nullptr;
  Handler fourth = nullptr;
  bool failed = false;
  std::string failure;
};

HostLinkExtras& hostLinkExtras();
// Marks the link as failed; the first reason given is kept.
void failHostLink(const std::string& reason);
// The socket path: ZELVHOST, else $XDG_RUNTIME_DIR/zelvhost.sock, else empty.
std::string hostSocketPath();
