// What the plug-in keeps of its link to the host: the socket, the handle
// and the routines the host gave at attach, the registration block it
// sent, the handlers to call, and whether the link has failed.
//
// Once `failed` is set (the host went away, or sent a frame that cannot be
// parsed) every further host call is skipped and the resident loop ends
// after the running handler returns; `failure` names the reason for
// standard error, empty when the host just closed the socket.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/host_frames.h"

using Handler = void (*)();
using LineHandler = void (*)(std::string_view line);

// The handlers given at attach and the failure state.
struct HostLinkExtras {
  Handler connect = nullptr;
  LineHandler line = nullptr;
  Handler third = nullptr;
  Handler fourth = nullptr;
  bool failed = false;
  std::string failure;
};

struct HostLinkState {
  int socket = -1;
  std::uint8_t pluginHandle = 0;
  RegistrationBlock registration{};
  std::uint32_t outputRoutine = 0;   // far addresses received at attach
  std::uint32_t channelRoutine = 0;
  std::string pendingFrames;         // output frames not yet sent
  HostLinkExtras extras;
};
