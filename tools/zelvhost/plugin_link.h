// The host's side of one attached plug-in, driven by the event loop: no
// call here ever waits on the plug-in.
//
// attachStep answers the five registration calls of a plug-in that has
// just connected, as their frames come (in their fixed order; anything
// else is refused and `failed`); attach waits for them at most a given
// time, for a plug-in we have just started. startCall sends an entry call;
// callStep, whenever the socket is readable, passes every W frame to the
// user (or drops it when there is none any more), answers every C frame
// with the user's ChannelInfo, and is `done` at the R frame, whose BL is
// `returned`. A failure is logged; the plug-in must then be dropped. Each
// read takes what the socket holds, many frames at once; a step reads a
// bounded amount, so that a plug-in that floods does not hold the loop.
// `process` is the plug-in process that answers our calls, as the
// credentials of its frames tell (0 until its first call has answered).
// What the plug-in writes on its standard error (when we started it:
// `errorFd` is our end of that pipe) is logged line by line by logErrors.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/frame_reader.h"
#include "host/host_frames.h"
#include "tools/zelvhost/user_link.h"

// What the host shows the plug-in about the user on the channel: offset 10
// holds the callsign (six 0xFA bytes when there is none).
std::array<unsigned char, kChannelInfoSize> channelInfoFor(const std::string& callsign);

class PluginLink {
 public:
  enum class Step { waiting, done, failed };

  explicit PluginLink(int fd, int errorFd = -1);
  PluginLink(const PluginLink&) = delete;
  PluginLink& operator=(const PluginLink&) = delete;
  ~PluginLink();

  Step attachStep();
  bool attach(int timeoutMs);
  bool attached() const { return registered_ == kRegistrationCalls; }

  bool startCall(std::uint8_t entry, std::string_view line);
  Step callStep(UserLink* user, const std::string& userCall, const std::string& ownCall);
  bool inCall() const { return inCall_; }
  std::uint8_t returned() const { return returned_; }
  // Between calls a plug-in has nothing to say: what it sends then (its
  // end included) fails it.
  Step idleStep();

  pid_t process() const { return process_; }
  int fd() const { return fd_; }
  int errorFd() const { return errorFd_; }
  // Logs the plug-in's complete error lines that have come (`all`: the
  // last, unfinished one too); with `waitMs`, waits that long for the
  // pipe's end (the plug-in has gone).
  void logErrors(int waitMs = 0, bool all = false);
  // Gives up the error pipe to another link.
  int releaseErrors() {
    int fd = errorFd_;
    errorFd_ = -1;
    return fd;
  }

 private:
  static constexpr int kRegistrationCalls = 5;
  Step failed(const std::string& reason);
  Step endOfInput();
  bool handle(const Frame& message, UserLink* user, const std::string& userCall, const std::string& ownCall,
              std::string& problem);

  int fd_;
  int errorFd_;
  std::string errorLine_;
  FrameReader reader_;
  int registered_ = 0;
  bool inCall_ = false;
  bool gone_ = false;
  std::uint8_t returned_ = 0;
  pid_t process_ = 0;
};
