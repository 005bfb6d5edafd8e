/*
 * Drives one user's session against a plug-in. Input is taken line by line, each line goes to the
 * plug-in through call(), and the outcome of that call decides whether the session goes on. Only
 * finish() sets ended_, and only once; the event methods and the line loop test it, so a late
 * event does nothing. runConversation() is the loop for a single user: it polls, hands the events
 * to these methods and looks at the signal flags on each round.
 */
#include "tools/zelvhost/conversation.h"

#include <poll.h>

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "tools/zelvhost/host_log.h"
#include "tools/zelvhost/host_signals.h"

namespace {

constexpr int kGoodbyeMs = 2000;  // for the last line to get out

// Fractions of a minute count: 0.5 gives 30000 ms.
std::chrono::milliseconds idleSpan(const HostOptions& options) {
  return std::chrono::milliseconds(static_cast<long>(options.idleMinutes * 60000));
}

std::string minutesText(double minutes) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", minutes);
  return text;
}

}  // namespace

std::string_view endReasonName(ConversationEnd end) {
  switch (end) {
    case ConversationEnd::quit: return "quit";
    case ConversationEnd::disconnect: return "disconnect";
    case ConversationEnd::idle: return "idle";
    case ConversationEnd::limit: return "limit (output not read)";
    case ConversationEnd::pluginFailure: return "plug-in failure";
    default: return "service stopping";
  }
}

void tellPluginGone(UserLink& user) { user.writeLine("The service has ended unexpectedly."); }

Conversation::Conversation(PluginLink& plugin, UserLink& user, std::string userCall, std::string peer,
                           const HostOptions& options, bool mayWait)
    : plugin_(plugin), user_(user), userCall_(std::move(userCall)), peer_(std::move(peer)), options_(options),
      mayWait_(mayWait) {
  started_ = lastInput_ = std::chrono::steady_clock::now();
}

void Conversation::finish(ConversationEnd end) {
  // The first reason wins; a later call neither replaces it nor logs a second end.
  if (ended_) return;
  ended_ = end;
  // There is no point in waiting for a user who has left or does not read.
  bool lastWords = end != ConversationEnd::disconnect && end != ConversationEnd::limit;
  if (lastWords && mayWait_) user_.drain(kGoodbyeMs);
  else user_.flush();
  if (end == ConversationEnd::pluginFailure) plugin_.logErrors(mayWait_ ? 500 : 0);
  long seconds = static_cast<long>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started_).count());
  hostLog("conversation end: " + userCall_ + " from " + peer_ + " after " + std::to_string(seconds) +
          " s: " + std::string(endReasonName(end)));
}

void Conversation::call(std::uint8_t entry, std::string_view line) {
  std::optional<std::uint8_t> flag = plugin_.callEntry(entry, line, user_, userCall_, options_.ownCallsign);
  plugin_.logErrors();
  // The order sets the logged reason: a lost plug-in comes first, and a user who has gone is
  // logged as a disconnect even when the handler returned 1.
  if (!flag) {
    tellPluginGone(user_);
    finish(ConversationEnd::pluginFailure);
  } else if (user_.gone()) {
    finish(ConversationEnd::disconnect);
  } else if (user_.overflowed()) {
    finish(ConversationEnd::limit);
  } else if (*flag == 1) {
    finish(ConversationEnd::quit);
  }
}

void Conversation::begin() {
  hostLog("conversation start: " + userCall_ + " from " + peer_);
  // This entry may already end the conversation; runLines() then takes no line.
  call(1, {});
  runLines();  // typed ahead with the callsign
}

void Conversation::runLines() {
  while (!ended_) {
    std::optional<std::string> line = user_.nextLine();
    if (!line) break;
    // Set before the call, so the time the plug-in spends on the line counts towards the idle
    // time.
    lastInput_ = std::chrono::steady_clock::now();
    call(2, *line);
  }
}

void Conversation::onInput() {
  if (ended_) return;
  bool open = user_.readAvailable();
  // Lines that arrived before the user closed the link are still served; only then is the
  // disconnect handled.
  runLines();
  if (!ended_ && (!open || user_.gone())) finish(ConversationEnd::disconnect);
}

void Conversation::onWritable() {
  if (!ended_ && !user_.flush()) finish(ConversationEnd::disconnect);
}

void Conversation::checkIdle() {
  if (ended_ || options_.idleMinutes <= 0) return;
  if (std::chrono::steady_clock::now() - lastInput_ < idleSpan(options_)) return;
  user_.writeLine("Disconnected after " + minutesText(options_.idleMinutes) + " minutes without input.");
  finish(ConversationEnd::idle);
}

void Conversation::pluginSpoke() {
  if (ended_) return;
  hostLog("plug-in closed the link between calls");
  tellPluginGone(user_);
  finish(ConversationEnd::pluginFailure);
}

void Conversation::stop() {
  if (ended_) return;
  user_.writeLine("The service is shutting down. Goodbye.");
  finish(ConversationEnd::shutdown);
}

int Conversation::msUntilIdle(int cap) const {
  if (options_.idleMinutes <= 0) return cap;
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(lastInput_ + idleSpan(options_) -
                                                                    std::chrono::steady_clock::now());
  // The cast cuts off part of a millisecond: with 0.4 ms left it gives 0, and poll would spin
  // until the deadline, so 1 is added. The clamp keeps a past deadline from turning negative,
  // which poll takes as no time limit.
  return static_cast<int>(std::clamp<long>(left.count() + 1, 0, cap));
}

ConversationEnd runConversation(PluginLink& plugin, UserLink& user, const std::string& userCall,
                                const std::string& peer, const HostOptions& options) {
  Conversation conversation(plugin, user, userCall, peer, options, true);
  conversation.begin();
  while (!conversation.ended()) {
    if (hostSignals().stop) {
      conversation.stop();
      break;
    }
    if (hostSignals().reopenLog) {
      hostSignals().reopenLog = 0;
      reopenHostLog();
    }
    // Slots 0 to 2 are fixed and used by number below; slot 3 exists only when output waits on a
    // descriptor of its own.
    std::vector<pollfd> fds = {{user.inFd(), POLLIN, 0}, {plugin.fd(), POLLIN, 0}, {plugin.errorFd(), POLLIN, 0}};
    if (user.wantsWrite()) {
      if (user.outFd() == user.inFd()) fds[0].events |= POLLOUT;
      else fds.push_back({user.outFd(), POLLOUT, 0});
    }
    // The cap of 1000 ms bounds the delay when a signal arrives after the flags were tested but
    // before poll begins.
    int ready = poll(fds.data(), fds.size(), conversation.msUntilIdle(1000));
    if (ready < 0 && errno != EINTR) break;
    if (ready > 0) {
      plugin.logErrors();
      // An idle plug-in speaks only when it goes away.
      if (fds[1].revents != 0) conversation.pluginSpoke();
      // If pluginSpoke() has just ended the conversation, this call and the ones after it do
      // nothing.
      if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) conversation.onInput();
      bool writable = (fds[0].revents & POLLOUT) || (fds.size() > 3 && (fds[3].revents & POLLOUT));
      if (writable) conversation.onWritable();
    }
    conversation.checkIdle();
  }
  return *conversation.ended();
}
