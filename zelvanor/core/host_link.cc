// attachToHost and the three host routines the plug-in calls.
#include "zelvanor/core/host_link.h"

#include <unistd.h>

#include <algorithm>
#include <optional>

#include "common/little_endian.h"
#include "host/host_frames.h"
#include "host/host_socket.h"
#include "host/host_socket_path.h"
#include "zelvanor/core/globals.h"

namespace {

// Sent in this order, each after the answer to the one before. Only 0xDF00 carries the
// registration block.
constexpr std::uint16_t kAttachCalls[] = {0xDFFF, 0xDF02, 0xDF00, 0xDF01, 0xDF05};

// One interrupt call: the answer's registers, or nothing when the host
// did not answer with a well-formed `i` frame.
std::optional<Registers> interruptCall(std::uint16_t ax, const RegistrationBlock* block) {
  int fd = zelvanor.host.socket;
  if (!sendBytes(fd, encodeInterruptCall(ax, block))) return std::nullopt;
  Frame answer;
  if (readFrame(fd, answer) != FrameRead::frame || answer.type != frame::registers) return std::nullopt;
  return decodeRegisters(answer.payload);
}

// Call it only for an answer already checked against kHostAnswer, as the registers are stored
// unseen.
void keepAnswer(std::uint16_t ax, const Registers& answer) {
  HostLinkState& host = zelvanor.host;
  // The other calls' answers carry nothing the plug-in uses later.
  if (ax == 0xDF02) host.channelRoutine = answer.esBx();
  if (ax == 0xDF00) {
    host.outputRoutine = answer.esBx();
    host.pluginHandle = static_cast<std::uint8_t>(answer.cx & 0xFF);
  }
}

void fillRegistration(bool connect, bool line, bool third, bool fourth) {
  unsigned char* block = zelvanor.host.registration.data();
  // The block outlives one attach, so old entries must go: a handler that is not given has to read
  // as address 0.
  std::fill(block, block + kRegistrationSize, 0);
  putU16(block, 0, static_cast<std::uint16_t>(getpid() & 0xFFFF));
  // A handler's far address is its entry number at segment 0.
  bool given[] = {connect, line, third, fourth};
  // Each address takes 4 bytes after the 2 of the process id. The third handler puts 3 at offset 2
  // + 4 * 2 = 10, and its segment at 12 stays 0.
  for (std::uint8_t entry = 1; entry <= 4; ++entry)
    if (given[entry - 1]) putU16(block, 2 + 4u * (entry - 1u), entry);
}

// In bytes, tested after a frame is added, so the buffer can pass it by part of a frame.
constexpr std::size_t kPendingLimit = 65536;

// Sends the output frames that wait; false when the host cannot be reached.
bool sendPending() {
  std::string& pending = zelvanor.host.pendingFrames;
  if (pending.empty()) return true;
  bool sent = sendBytes(zelvanor.host.socket, pending);
  // Cleared even when sending failed: the link then counts as failed and the frames are not tried
  // again.
  pending.clear();
  if (!sent) failHostLink("");
  return sent;
}

void sendOutput(std::string_view text, std::uint8_t mode) {
  Text255 copy = text;
  // The test for empty text must precede the look at the last character, where size() - 1 would
  // wrap.
  if (copy.empty() || zelvanor.host.socket < 0 || hostLinkExtras().failed) return;
  OutputCall call;
  call.routine = zelvanor.host.outputRoutine;
  call.bl = zelvanor.host.pluginHandle;
  // 0 when the text ends in CR, else 1: "Hello\r" gives 0, "Name >" gives 1. It looks at the copy
  // already cut to 255 characters, so a CR beyond that does not count.
  call.bh = copy[copy.size() - 1] == '\r' ? 0 : 1;
  call.cl = mode;
  call.text = copy.str();
  std::string& pending = zelvanor.host.pendingFrames;
  pending += encodeOutputCall(call);
  if (pending.size() >= kPendingLimit) sendPending();
}

}  // namespace

void failHostLink(const std::string& reason) {
  HostLinkExtras& extras = hostLinkExtras();
  // Tests the flag and not the text, so an empty first reason also stays and no later one replaces
  // it.
  if (!extras.failed) extras.failure = reason;
  extras.failed = true;
}

bool attachToHost(Handler connect, LineHandler line, Handler third, Handler fourth) {
  HostLinkExtras& extras = hostLinkExtras();
  // Also clears the failure of an earlier link, which would otherwise silence every host call.
  extras = HostLinkExtras{connect, line, third, fourth, false, {}};
  fillRegistration(connect != nullptr, line != nullptr, third != nullptr, fourth != nullptr);
  std::string path = hostSocketPath();
  if (path.empty()) return false;
  zelvanor.host.socket = connectHostSocket(path);
  if (zelvanor.host.socket < 0) return false;
  const RegistrationBlock& block = zelvanor.host.registration;
  for (std::uint16_t ax : kAttachCalls) {
    std::optional<Registers> answer = interruptCall(ax, ax == 0xDF00 ? &block : nullptr);
    // One missing or different answer gives up the whole attach. The socket goes back to -1, which
    // makes later writes and channel calls do nothing.
    if (!answer || answer->ax != kHostAnswer) {
      closeSocket(zelvanor.host.socket);
      zelvanor.host.socket = -1;
      return false;
    }
    keepAnswer(ax, *answer);
  }
  return true;
}

void hostWrite(std::string_view text) { sendOutput(text, 0); }

void hostWritePrompt(std::string_view text) { sendOutput(text, 1); }

void sendHostOutput() { sendPending(); }

// Sends the waiting output first, so the host has every earlier text before it is asked about the
// channel, then blocks for the answer.
void hostReadChannel(ChannelInfo& info) {
  info.fill(0);
  // Should the host fail us, the buffer reads as a channel without partner,
  // which ends the conversation at once.
  info[10] = 6;
  std::fill(info.begin() + 11, info.begin() + 17, 0xFA);
  if (zelvanor.host.socket < 0 || hostLinkExtras().failed) return;
  ChannelCall call{zelvanor.host.channelRoutine, zelvanor.host.pluginHandle};
  if (!sendPending() || !sendBytes(zelvanor.host.socket, encodeChannelCall(call))) {
    failHostLink("");
    return;
  }
  Frame answer;
  FrameRead read = readFrame(zelvanor.host.socket, answer);
  if (read == FrameRead::closed) {
    failHostLink("");
    return;
  }
  std::optional<std::array<unsigned char, kChannelInfoSize>> data;
  // A frame of another type, one that does not decode and one cut short all leave data empty and
  // are reported; a closed socket above ends quietly.
  if (read == FrameRead::frame && answer.type == frame::channelData) data = decodeChannelData(answer.payload);
  if (!data) {
    failHostLink("zelvanor: unreadable answer to the channel call; leaving the host");
    return;
  }
  // Reached only with a fully decoded answer, so a failure leaves the defaults set at the top
  // whole. kChannelInfoSize must not exceed the size of info.
  std::copy(data->begin(), data->end(), info.begin());
}
