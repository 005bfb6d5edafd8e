// The host's side of one attached plug-in.
//
// attach answers the five registration calls of a plug-in that has just
// connected (in their fixed order; anything else is refused and false).
// callEntry makes one handler call: it sends the E frame, passes every W
// frame to the user, answers every C frame with the user's ChannelInfo,
// and gives the BL of the R frame. Nothing comes back when the plug-in
// closed the socket or sent a frame that does not belong there; the reason
// is logged and the plug-in must then be dropped. What the plug-in writes
// on its standard error (when we started it: `errorFd` is our end of that
// pipe) is logged line by line by logErrors.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/host_frames.h"
#include "tools/zelvhost/user_link.h"

// What the host shows the plug-in about the user on the channel: offset 10
// holds the callsign (six 0xFA bytes when there is none).
std::array<unsigned char, kChannelInfoSize> channelInfoFor(const std::string& callsign);

class PluginLink {
 public:
  explicit PluginLink(int fd, int errorFd = -1) : fd_(fd), errorFd_(errorFd) {}
  PluginLink(const PluginLink&) = delete;
  PluginLink& operator=(const PluginLink&) = delete;
  ~PluginLink();

  bool attach();
  std::optional<std::uint8_t> callEntry(std::uint8_t entry, std::string_view line, UserLink& user,
                                        const std::string& userCall, const std::string& ownCall);
  int fd() const { return fd_; }
  int errorFd() const { return errorFd_; }
  // Logs the plug-in's complete error lines that have come; with `waitMs`,
  // waits that long for the pipe's end (the plug-in has gone).
  void logErrors(int waitMs = 0);
  // Gives up the error pipe to another link.
  int releaseErrors() {
    int fd = errorFd_;
    errorFd_ = -1;
    return fd;
  }

 private:
  int fd_;
  int errorFd_;
  std::string errorLine_;
};
