// The binding to the host program (resident mode) over its Unix socket.
//
// A HostLink is the resident conversation's output and its line to the
// host; the front owns it for as long as the plug-in stays resident.
// attach makes the five registration calls and gives true only when every
// one is answered 0x4750; on false the socket is closed and the program goes
// on in command-line mode. write/writePrompt send one text to the connected
// user (cut at 255 characters, nothing for an empty text); readChannel
// fills the 358-byte ChannelInfo buffer. Output frames are sent together,
// in the order and with the bytes they had one by one: they wait until the
// plug-in waits for the host (a channel call), until sendPendingOutput (at
// the end of every handler call), or until 64 KiB have come together, so
// an answer of many lines costs one write instead of one per line.
//
// Once the link has failed (the host went away, or sent a frame that cannot
// be parsed) every further host call is skipped and the resident loop ends
// after the running handler returns; failure() names the reason for
// standard error, empty when the host just closed the socket.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "host/host_frames.h"
#include "zelvanor/core/output_channel.h"

using ChannelInfo = std::array<unsigned char, 358>;
using Handler = std::function<int()>;
using LineHandler = std::function<int(std::string_view line)>;

// The handlers given at attach; each gives 0 or the error number that ends
// the conversation.
struct HostHandlers {
  Handler connect;
  LineHandler line;
  Handler third;
  Handler fourth;
};

class HostLink : public Output {
 public:
  bool attach(HostHandlers handlers);
  void deliver(std::string_view reply) override { write(reply); }
  void write(std::string_view text) override { sendOutput(text, 0); }
  void writePrompt(std::string_view text) { sendOutput(text, 1); }
  void readChannel(ChannelInfo& info);
  void sendPendingOutput() { sendPending(); }
  void fail(const std::string& reason);
  void close();

  bool failed() const { return failed_; }
  const std::string& failure() const { return failure_; }
  const HostHandlers& handlers() const { return handlers_; }
  int socket() const { return socket_; }
  // For tests and the fuzz harness: a link over a socket already connected,
  // with the plug-in handle and the handlers attach would have kept.
  void useSocket(int socket, std::uint8_t pluginHandle = 0) {
    socket_ = socket;
    pluginHandle_ = pluginHandle;
    failed_ = false;
    failure_.clear();
  }
  void useHandlers(HostHandlers handlers) { handlers_ = std::move(handlers); }

 private:
  void sendOutput(std::string_view text, std::uint8_t mode);
  bool sendPending();
  std::optional<Registers> interruptCall(std::uint16_t ax, const RegistrationBlock* block);
  void keepAnswer(std::uint16_t ax, const Registers& answer);
  void fillRegistration();

  int socket_ = -1;
  std::uint8_t pluginHandle_ = 0;
  RegistrationBlock registration_{};
  std::uint32_t outputRoutine_ = 0;  // far addresses received at attach
  std::uint32_t channelRoutine_ = 0;
  std::string pendingFrames_;        // output frames not yet sent
  HostHandlers handlers_;
  bool failed_ = false;
  std::string failure_;
};
