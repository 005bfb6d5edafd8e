/*
 * Speaks the host's half of the frame protocol with one plug-in, over a non-blocking socket. A
 * link first goes through attachStep until five registration calls are answered in the order of
 * kOrder; after that startCall opens a call and callStep serves its frames until the return frame
 * closes it, with idleStep guarding the time between. Each failure goes through failed(), which
 * marks the link as gone, so that later steps fail at once. The descriptors stay open until the
 * destructor closes them or, for the error pipe, until logErrors meets its end or releaseErrors
 * gives it away.
 */
#include "tools/zelvhost/plugin_link.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>

#include "host/host_socket.h"
#include "tools/zelvhost/host_log.h"

namespace {

// The far addresses and the handle this host hands out.
constexpr std::uint16_t kSegment = 0x1000;
// The plug-in gets these at registration and must name them again in its frames: handle() refuses
// a routine address or a handle other than these.
constexpr std::uint16_t kOutputOffset = 0x0001, kChannelOffset = 0x0002;
constexpr std::uint8_t kHandle = 1;
// Indexed by registered_, so its length must stay equal to kRegistrationCalls.
constexpr std::uint16_t kOrder[] = {0xDFFF, 0xDF02, 0xDF00, 0xDF01, 0xDF05};
// Reads of up to 64 KiB in one step, before others get their turn.
constexpr int kReadsPerStep = 4;

// Called only with a value of kOrder that the plug-in's call has matched, so the default case is
// 0xDF05. ES is the host's segment except for 0xDFFF, which gets 0.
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

// Passes -1 through untouched, for a link without an error pipe or without a socket.
int nonBlocking(int fd) {
  if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  return fd;
}

}  // namespace

// The length goes to offset 10 and the characters follow from 11, the rest staying zero. "AB1CDE"
// gives 6 at offset 10 and its letters at 11 to 16; the ten characters of "AB1CDEF-12" are cut to
// nine, "AB1CDEF-1", so nothing is written past offset 19.
std::array<unsigned char, kChannelInfoSize> channelInfoFor(const std::string& callsign) {
  std::array<unsigned char, kChannelInfoSize> info{};
  if (callsign.empty()) {
    info[10] = 6;
    for (std::size_t i = 11; i < 17; ++i) info[i] = 0xFA;
  } else {
    std::size_t length = std::min<std::size_t>(callsign.size(), 9);
    info[10] = static_cast<unsigned char>(length);
    for (std::size_t i = 0; i < length; ++i) info[11 + i] = static_cast<unsigned char>(callsign[i]);
  }
  return info;
}

PluginLink::PluginLink(int fd, int errorFd) : fd_(nonBlocking(fd)), errorFd_(nonBlocking(errorFd)), reader_(fd, true) {}

PluginLink::~PluginLink() {
  closeSocket(fd_);
  if (errorFd_ >= 0) close(errorFd_);
}

void PluginLink::logErrors(int waitMs, bool all) {
  while (errorFd_ >= 0) {
    pollfd ready{errorFd_, POLLIN, 0};
    // The wait applies to each poll anew, so output that keeps coming extends it. With the default
    // of 0 only what is already there is read.
    if (poll(&ready, 1, waitMs) <= 0) break;
    char buffer[1024];
    ssize_t n = read(errorFd_, buffer, sizeof buffer);
    if (n <= 0) {
      close(errorFd_);
      errorFd_ = -1;
      // No newline can follow any more, so the unfinished line is logged as well.
      all = true;
      break;
    }
    for (ssize_t i = 0; i < n; ++i) {
      char c = buffer[i];
      if (c == '\n') {
        hostLog("plug-in: " + errorLine_);
        // A line keeps its first 1000 characters; the rest is dropped up to the newline, so a
        // program that never ends its line cannot grow the buffer without bound.
        errorLine_.clear();
      } else if (errorLine_.size() < 1000) {
        errorLine_ += c;
      }
    }
  }
  if (all && !errorLine_.empty()) hostLog("plug-in: " + errorLine_);
  if (all) errorLine_.clear();
}

// Only the first failure is logged. Clearing inCall_ keeps callers from waiting for a return that
// will not come.
PluginLink::Step PluginLink::failed(const std::string& reason) {
  if (!gone_) hostLog(reason);
  gone_ = true;
  inCall_ = false;
  return Step::failed;
}

PluginLink::Step PluginLink::endOfInput() {
  return failed(reader_.midFrame() ? "plug-in broke off inside a frame" : "plug-in closed the link");
}

PluginLink::Step PluginLink::attachStep() {
  if (gone_) return Step::failed;
  // The frames read are all handled before the step ends: what is left
  // waits in the socket, which wakes the loop again.
  for (int reads = 0;; ++reads) {
    Frame message;
    while (reader_.next(message)) {
      std::uint16_t expected = kOrder[registered_];
      std::optional<InterruptCall> call;
      if (message.type == frame::interruptCall) call = decodeInterruptCall(message.payload);
      // Only 0xDF00 has to bring a block, and its entries 2 and 6 must both be nonzero; the other
      // calls pass without one.
      bool handlersGiven =
          expected != 0xDF00 || (call && call->block && (*call->block)[2] != 0 && (*call->block)[6] != 0);
      if (!call || call->ax != expected || !handlersGiven) {
        // The refusal is a default Registers, without the kHostAnswer that answerFor puts in AX.
        sendBytes(fd_, encodeRegisters(Registers{}));
        return failed("plug-in registration out of order; refused");
      }
      if (!sendBytes(fd_, encodeRegisters(answerFor(expected)))) return failed("plug-in broke off its registration");
      if (++registered_ == kRegistrationCalls) {
        if (reader_.midFrame()) return failed("plug-in spoke out of turn after its registration");
        return Step::done;
      }
    }
    // Tested before the read: reads 0 to 3 each fill the buffer once, and at 4 the step gives way
    // to others.
    if (reads == kReadsPerStep) return Step::waiting;
    FillResult got = reader_.fill();
    if (got == FillResult::nothingYet) return Step::waiting;
    if (got != FillResult::data) return failed("plug-in broke off its registration");
  }
}

// The deadline is fixed once and the time left is worked out on every round, so frames that
// trickle in do not extend it. A poll interrupted by a signal gives -1 and simply goes round
// again.
bool PluginLink::attach(int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    Step step = attachStep();
    if (step != Step::waiting) return step == Step::done;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd ready{fd_, POLLIN, 0};
    if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) == 0) {
      failed("plug-in did not finish its registration in time");
      return false;
    }
  }
}

// The call counts as open only once its frame is sent. returned() keeps the previous call's value
// until the new return frame arrives.
bool PluginLink::startCall(std::uint8_t entry, std::string_view line) {
  if (gone_) return false;
  if (!sendBytes(fd_, encodeEntryCall(entry, line))) {
    failed("plug-in is gone");
    return false;
  }
  inCall_ = true;
  return true;
}

// One frame of a call; false (with the problem) when it does not belong.
bool PluginLink::handle(const Frame& message, UserLink* user, const std::string& userCall, const std::string& ownCall,
                        std::string& problem) {
  if (message.type == frame::output) {
    std::optional<OutputCall> call = decodeOutputCall(message.payload);
    if (!call || call->routine != farAddress(kSegment, kOutputOffset) || call->bl != kHandle) {
      problem = "bad output frame from the plug-in";
      return false;
    }
    // The frame has been checked by now even when there is no user to read it, so a bad one fails
    // the link either way.
    if (user != nullptr) user->writeOutput(call->text, call->cl, userCall, ownCall);
  } else if (message.type == frame::channelCall) {
    std::optional<ChannelCall> call = decodeChannelCall(message.payload);
    if (!call || call->routine != farAddress(kSegment, kChannelOffset) || call->bl != kHandle) {
      problem = "bad channel frame from the plug-in";
      return false;
    }
    if (!sendBytes(fd_, encodeChannelData(channelInfoFor(userCall)))) {
      problem = "plug-in is gone";
      return false;
    }
  } else if (message.type == frame::handlerReturn) {
    std::optional<std::uint8_t> flag = decodeHandlerReturn(message.payload);
    if (!flag) {
      problem = "bad return frame from the plug-in";
      return false;
    }
    returned_ = *flag;
    inCall_ = false;
  } else {
    problem = "unexpected frame from the plug-in";
    return false;
  }
  return true;
}

PluginLink::Step PluginLink::callStep(UserLink* user, const std::string& userCall, const std::string& ownCall) {
  if (gone_) return Step::failed;
  for (int reads = 0;; ++reads) {
    Frame message;
    // The return frame clears inCall_ inside handle(), which ends this loop before any frame
    // behind it is taken.
    while (inCall_ && reader_.next(message)) {
      std::string problem;
      if (!handle(message, user, userCall, ownCall, problem)) return failed(problem);
    }
    if (!inCall_) return reader_.midFrame() ? failed("plug-in spoke out of turn after its return") : Step::done;
    if (reads == kReadsPerStep) return Step::waiting;
    FillResult got = reader_.fill();
    if (got == FillResult::nothingYet) return Step::waiting;
    if (got != FillResult::data) return endOfInput();
    // A read that names no sender leaves the process known from an earlier one.
    if (reader_.lastSender() > 0) process_ = reader_.lastSender();
  }
}

// The bytes are not decoded: any data at all fails the link, and so does its end.
PluginLink::Step PluginLink::idleStep() {
  if (gone_) return Step::failed;
  FillResult got = reader_.fill();
  if (got == FillResult::nothingYet) return Step::waiting;
  return failed(got == FillResult::data ? "plug-in spoke between calls" : "plug-in closed the link between calls");
}
