// Attaching to the host and the three host routines the plug-in calls.
#include "zelvanor/core/host_link.h"

#include <unistd.h>

#include <algorithm>
#include <optional>

#include "common/little_endian.h"
#include "host/host_socket.h"

namespace {

constexpr std::uint16_t kAttachCalls[] = {0xDFFF, 0xDF02, 0xDF00, 0xDF01, 0xDF05};
// In bytes, tested after a frame is added, so the buffer can pass it by part of a frame.
constexpr std::size_t kPendingLimit = 65536;

}  // namespace

// One interrupt call: the answer's registers, or nothing when the host
// did not answer with a well-formed `i` frame.
std::optional<Registers> HostLink::interruptCall(std::uint16_t ax, const RegistrationBlock* block) {
  if (!sendBytes(socket_, encodeInterruptCall(ax, block))) return std::nullopt;
  Frame answer;
  if (readFrame(socket_, answer) != FrameRead::frame || answer.type != frame::registers) return std::nullopt;
  return decodeRegisters(answer.payload);
}

void HostLink::keepAnswer(std::uint16_t ax, const Registers& answer) {
  // The other calls' answers carry nothing the plug-in uses later.
  if (ax == 0xDF02) channelRoutine_ = answer.esBx();
  if (ax == 0xDF00) {
    outputRoutine_ = answer.esBx();
    pluginHandle_ = static_cast<std::uint8_t>(answer.cx & 0xFF);
  }
}

void HostLink::fillRegistration() {
  unsigned char* block = registration_.data();
  std::fill(block, block + kRegistrationSize, 0);
  putU16(block, 0, static_cast<std::uint16_t>(getpid() & 0xFFFF));
  // A handler's far address is its entry number at segment 0.
  bool given[] = {bool(handlers_.connect), bool(handlers_.line), bool(handlers_.third), bool(handlers_.fourth)};
  for (std::uint8_t entry = 1; entry <= 4; ++entry)
    if (given[entry - 1]) putU16(block, 2 + 4u * (entry - 1u), entry);
}

// Sends the output frames that wait; false when the host cannot be reached.
bool HostLink::sendPending() {
  if (pendingFrames_.empty()) return true;
  bool sent = sendBytes(socket_, pendingFrames_);
  pendingFrames_.clear();
  if (!sent) fail("");
  return sent;
}

void HostLink::sendOutput(std::string_view text, std::uint8_t mode) {
  Text255 copy = text;
  if (copy.empty() || socket_ < 0 || failed_) return;
  OutputCall call;
  call.routine = outputRoutine_;
  call.bl = pluginHandle_;
  call.bh = copy[copy.size() - 1] == '\r' ? 0 : 1;
  call.cl = mode;
  call.text = copy.str();
  pendingFrames_ += encodeOutputCall(call);
  if (pendingFrames_.size() >= kPendingLimit) sendPending();
}

void HostLink::fail(const std::string& reason) {
  if (!failed_) failure_ = reason;
  failed_ = true;
}

void HostLink::close() {
  if (socket_ >= 0) closeSocket(socket_);
  socket_ = -1;
}

bool HostLink::attach(HostHandlers handlers) {
  handlers_ = std::move(handlers);
  failed_ = false;
  failure_.clear();
  fillRegistration();
  std::string path = hostSocketPath();
  if (path.empty()) return false;
  socket_ = connectHostSocket(path);
  if (socket_ < 0) return false;
  for (std::uint16_t ax : kAttachCalls) {
    std::optional<Registers> answer = interruptCall(ax, ax == 0xDF00 ? &registration_ : nullptr);
    if (!answer || answer->ax != kHostAnswer) {
      close();
      return false;
    }
    keepAnswer(ax, *answer);
  }
  return true;
}

void HostLink::readChannel(ChannelInfo& info) {
  info.fill(0);
  // Should the host fail us, the buffer reads as a channel without partner,
  // which ends the conversation at once.
  info[10] = 6;
  std::fill(info.begin() + 11, info.begin() + 17, 0xFA);
  if (socket_ < 0 || failed_) return;
  ChannelCall call{channelRoutine_, pluginHandle_};
  if (!sendPending() || !sendBytes(socket_, encodeChannelCall(call))) {
    fail("");
    return;
  }
  Frame answer;
  FrameRead read = readFrame(socket_, answer);
  if (read == FrameRead::closed) {
    fail("");
    return;
  }
  std::optional<std::array<unsigned char, kChannelInfoSize>> data;
  if (read == FrameRead::frame && answer.type == frame::channelData) data = decodeChannelData(answer.payload);
  if (!data) {
    fail("zelvanor: unreadable answer to the channel call; leaving the host");
    return;
  }
  std::copy(data->begin(), data->end(), info.begin());
}
