/*
 * Plays the host's part of a frame exchange over one socket. attach has to succeed first; after
 * it, each callEntry sends one request and serves the plug-in's frames until the return frame
 * comes. The addresses and the handle given out at registration must come back in later output and
 * channel frames, or the link is given up. Error text takes a separate pipe and is gathered into
 * lines across calls of logErrors.
 */
#include "tools/zelvhost/plugin_link.h"

#include <poll.h>
#include <unistd.h>

#include "host/host_socket.h"
#include "tools/zelvhost/host_log.h"

namespace {

// The far addresses and the handle this host hands out.
constexpr std::uint16_t kSegment = 0x1000;
constexpr std::uint16_t kOutputOffset = 0x0001, kChannelOffset = 0x0002;
constexpr std::uint8_t kHandle = 1;

// For example, 0xDF00 is answered with es 0x1000, bx 0x0001 and cx 1; callEntry later accepts an
// output frame only if it names that far address and has 1 in bl.
Registers answerFor(std::uint16_t ax) {
  Registers answer;
  answer.ax = kHostAnswer;
  answer.es = kSegment;
  switch (ax) {
    case 0xDFFF: answer.bx = 0x0100; answer.es = 0; break;
    case 0xDF02: answer.bx = kChannelOffset; break;
    case 0xDF00: answer.bx = kOutputOffset; answer.cx = kHandle; break;
    case 0xDF01: answer.bx = 0x0010; break;
    default: answer.bx = 0x0050; break;
  }
  return answer;
}

std::optional<std::uint8_t> dropped(const std::string& reason) {
  hostLog(reason);
  return std::nullopt;
}

}  // namespace

std::array<unsigned char, kChannelInfoSize> channelInfoFor(const std::string& callsign) {
  std::array<unsigned char, kChannelInfoSize> info{};
  if (callsign.empty()) {
    info[10] = 6;
    for (std::size_t i = 11; i < 17; ++i) info[i] = 0xFA;
  } else {
    // Byte 10 is the length and the text starts at byte 11, with no terminator. Six characters
    // fill bytes 11 to 16; twelve are cut to 9 and fill bytes 11 to 19. The other bytes stay zero.
    std::size_t length = std::min<std::size_t>(callsign.size(), 9);
    info[10] = static_cast<unsigned char>(length);
    for (std::size_t i = 0; i < length; ++i) info[11 + i] = static_cast<unsigned char>(callsign[i]);
  }
  return info;
}

PluginLink::~PluginLink() {
  closeSocket(fd_);
  if (errorFd_ >= 0) close(errorFd_);
}

void PluginLink::logErrors(int waitMs) {
  while (errorFd_ >= 0) {
    pollfd ready{errorFd_, POLLIN, 0};
    // The wait applies to each poll, so new text starts it afresh. With 0 the loop takes what is
    // there and returns; an unfinished line stays in errorLine_ for the next call.
    if (poll(&ready, 1, waitMs) <= 0) return;
    char buffer[1024];
    ssize_t n = read(errorFd_, buffer, sizeof buffer);
    // At the pipe's end a last line without a newline is still logged. Setting errorFd_ to -1 ends
    // the loop for later calls and keeps the destructor from closing the number again.
    if (n <= 0) {
      if (!errorLine_.empty()) hostLog("plug-in: " + errorLine_);
      errorLine_.clear();
      close(errorFd_);
      errorFd_ = -1;
      return;
    }
    for (ssize_t i = 0; i < n; ++i) {
      char c = buffer[i];
      if (c == '\n') {
        hostLog("plug-in: " + errorLine_);
        errorLine_.clear();
      } else if (errorLine_.size() < 1000) {
        errorLine_ += c;
      }
    }
  }
}

bool PluginLink::attach() {
  constexpr std::uint16_t kOrder[] = {0xDFFF, 0xDF02, 0xDF00, 0xDF01, 0xDF05};
  for (std::uint16_t expected : kOrder) {
    Frame message;
    if (readFrame(fd_, message) != FrameRead::frame || message.type != frame::interruptCall) {
      hostLog("plug-in broke off its registration");
      return false;
    }
    std::optional<InterruptCall> call = decodeInterruptCall(message.payload);
    // Only the 0xDF00 call has to bring a block, with bytes 2 and 6 both nonzero; the other four
    // pass this test without one.
    bool handlersGiven = expected != 0xDF00 || (call && call->block && (*call->block)[2] != 0 && (*call->block)[6] != 0);
    if (!call || call->ax != expected || !handlersGiven) {
      hostLog("plug-in registration out of order; refused");
      // The refusal still goes out as a registers frame, with default values, before the caller
      // gives up the link.
      sendBytes(fd_, encodeRegisters(Registers{}));
      return false;
    }
    if (!sendBytes(fd_, encodeRegisters(answerFor(expected)))) return false;
  }
  return true;
}

std::optional<std::uint8_t> PluginLink::callEntry(std::uint8_t entry, std::string_view line, UserLink& user,
                                                  const std::string& userCall, const std::string& ownCall) {
  if (!sendBytes(fd_, encodeEntryCall(entry, line))) return dropped("plug-in is gone");
  // Output and channel frames may come in any number and order before the return frame, which
  // alone ends the loop with a result.
  for (;;) {
    Frame message;
    FrameRead read = readFrame(fd_, message);
    if (read == FrameRead::closed) return dropped("plug-in closed the link");
    if (read == FrameRead::broken) return dropped("plug-in broke off inside a frame");
    if (message.type == frame::output) {
      std::optional<OutputCall> call = decodeOutputCall(message.payload);
      if (!call || call->routine != farAddress(kSegment, kOutputOffset) || call->bl != kHandle)
        return dropped("bad output frame from the plug-in");
      user.writeOutput(call->text, call->cl, userCall, ownCall);
    } else if (message.type == frame::channelCall) {
      std::optional<ChannelCall> call = decodeChannelCall(message.payload);
      if (!call || call->routine != farAddress(kSegment, kChannelOffset) || call->bl != kHandle)
        return dropped("bad channel frame from the plug-in");
      if (!sendBytes(fd_, encodeChannelData(channelInfoFor(userCall)))) return dropped("plug-in is gone");
    } else if (message.type == frame::handlerReturn) {
      // A flag of 0 is a valid result; only an empty optional means that the link has failed, so
      // callers must test for presence and not for the value.
      std::optional<std::uint8_t> flag = decodeHandlerReturn(message.payload);
      if (!flag) return dropped("bad return frame from the plug-in");
      return flag;
    } else {
      return dropped("unexpected frame from the plug-in");
    }
  }
}
