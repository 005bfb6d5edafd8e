/*
 * Drives one user's talk with a plug-in as a state machine on the event loop. User events put
 * lines into the user link, runLines hands them to call one at a time, and afterStep decides
 * whether the next may follow. An answer that is not there at once comes later through
 * onPluginReadable, which takes up the same path. All endings meet in finish, which sets `ended_`;
 * the event and timer handlers return early once it is set.
 */
#include "tools/zelvhost/conversation.h"

#include <cstdio>

#include "tools/zelvhost/host_log.h"

namespace {

std::chrono::milliseconds idleSpan(const HostOptions& options) {
  // Minutes may be fractions: 0.5 gives 30000 ms.
  return std::chrono::milliseconds(static_cast<long>(options.idleMinutes * 60000));
}

std::string minutesText(double minutes) {
  char text[32];
  // %g drops needless zeros, so 10.0 is shown as "10" and 0.5 as "0.5".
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
    case ConversationEnd::callTimeout: return "plug-in did not answer in time";
    // Stands for `shutdown`, the one value without a case of its own.
    default: return "service stopping";
  }
}

void tellPluginGone(UserLink& user) { user.writeLine("The service has ended unexpectedly."); }

Conversation::Conversation(EventLoop& loop, PluginLink& plugin, UserLink& user, std::string userCall,
                           std::string peer, const HostOptions& options, std::function<void()> onEnd)
    : loop_(loop), plugin_(plugin), user_(user), userCall_(std::move(userCall)), peer_(std::move(peer)),
      options_(options), onEnd_(std::move(onEnd)) {
  started_ = lastInput_ = std::chrono::steady_clock::now();
}

// The watches and timers hold `this`, so they must go before the object does; after finish they
// are gone already.
Conversation::~Conversation() {
  if (!ended_) {
    loop_.forget(user_.inFd());
    loop_.forget(user_.outFd());
    loop_.cancel(idleTimer_);
    loop_.cancel(callTimer_);
  }
}

void Conversation::finish(ConversationEnd end) {
  // The first reason wins; later calls change nothing and log nothing.
  if (ended_) return;
  ended_ = end;
  // The last try at sending what is queued, such as a goodbye line, because the output is not
  // watched after this.
  user_.flush();
  loop_.forget(user_.inFd());
  loop_.forget(user_.outFd());
  loop_.cancel(idleTimer_);
  loop_.cancel(callTimer_);
  // The plug-in's reason, when it has given one on its standard error.
  plugin_.logErrors(0, true);
  long seconds = static_cast<long>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started_).count());
  hostLog("conversation end: " + userCall_ + " from " + peer_ + " after " + std::to_string(seconds) +
          " s: " + std::string(endReasonName(end)));
  // Goes through the loop even with no delay, since callers such as onUserEvents still use this
  // object after finish returns.
  loop_.after(std::chrono::milliseconds(0), onEnd_);
}

void Conversation::watchUser() {
  if (ended_) return;
  auto handler = [this](std::uint32_t events) { onUserEvents(events); };
  // Asked for only while output is queued; a connection that can take data would otherwise wake
  // the loop without end.
  std::uint32_t out = user_.wantsWrite() ? std::uint32_t{EPOLLOUT} : 0;
  // The loop keeps one watch per descriptor, so a socket used both ways needs both events in a
  // single watch.
  if (user_.inFd() == user_.outFd()) {
    loop_.watch(user_.inFd(), (inputOpen_ ? std::uint32_t{EPOLLIN} : 0) | out, handler);
  } else {
    // A pipe at its end stays readable: no more watching then.
    if (inputOpen_) loop_.watch(user_.inFd(), EPOLLIN, handler);
    else loop_.forget(user_.inFd());
    loop_.watch(user_.outFd(), out, handler);
  }
}

void Conversation::begin() {
  hostLog("conversation start: " + userCall_ + " from " + peer_);
  armIdle();
  // When the answer is not there yet, call gives false and onPluginReadable runs the waiting lines
  // later.
  if (call(1, {})) runLines();
  watchUser();
}

// Entry 1 is the connect, entry 2 a line. No other call may be in progress, which runLines checks
// before each line.
bool Conversation::call(std::uint8_t entry, std::string_view line) {
  if (!plugin_.startCall(entry, line)) {
    tellPluginGone(user_);
    finish(ConversationEnd::pluginFailure);
    return false;
  }
  // Set before the first step, so that afterStep can cancel it when the answer is there at once.
  callTimer_ = loop_.after(std::chrono::seconds(options_.callSeconds), [this] { onCallTimeout(); });
  // The answer is often there at once.
  return afterStep(plugin_.callStep(&user_, userCall_, options_.ownCallsign));
}

void Conversation::onPluginReadable() {
  if (ended_) return;
  if (!plugin_.inCall()) {
    // Between calls the plug-in has nothing to answer, so any result other than `waiting` ends the
    // conversation.
    if (plugin_.idleStep() == PluginLink::Step::waiting) return;
    tellPluginGone(user_);
    finish(ConversationEnd::pluginFailure);
    return;
  }
  if (afterStep(plugin_.callStep(&user_, userCall_, options_.ownCallsign))) runLines();
  watchUser();
}

bool Conversation::afterStep(PluginLink::Step step) {
  plugin_.logErrors();
  // The state of the user is tested before the result of the step, so a user who has left is
  // logged as a disconnect even if the plug-in failed as well. A step still waiting matches no
  // branch and gives false, with the call timer left running.
  if (user_.gone()) {
    finish(ConversationEnd::disconnect);
  } else if (user_.overflowed()) {
    finish(ConversationEnd::limit);
  } else if (step == PluginLink::Step::failed) {
    tellPluginGone(user_);
    finish(ConversationEnd::pluginFailure);
  } else if (step == PluginLink::Step::done) {
    loop_.cancel(callTimer_);
    // The return value 1 ends the conversation; any other lets the next line follow.
    if (plugin_.returned() != 1) return true;
    finish(ConversationEnd::quit);
  }
  return false;
}

// The lines typed (ahead) go to the plug-in one call at a time, in a loop
// (not a call from each answer), however many there are.
void Conversation::runLines() {
  // A call that is not answered at once stops the loop and leaves further lines queued in the user
  // link.
  while (!ended_ && !plugin_.inCall()) {
    std::optional<std::string> line = user_.nextLine();
    if (!line) {
      // Reached only when the queue is empty, so lines sent before the input closed are still
      // served.
      if (!inputOpen_) finish(ConversationEnd::disconnect);
      return;
    }
    // A line typed ahead counts as input when its turn comes.
    lastInput_ = std::chrono::steady_clock::now();
    if (!call(2, *line)) return;
  }
}

void Conversation::onUserEvents(std::uint32_t events) {
  if (ended_) return;
  if (events & EPOLLOUT) user_.flush();
  bool reset = false;
  if (inputOpen_ && (events & (EPOLLIN | EPOLLHUP | EPOLLERR))) {
    std::size_t before = user_.linesWaiting();
    inputOpen_ = user_.readAvailable();
    // Counts only when the number of waiting lines has grown; part of a line does not put off the
    // idle limit.
    if (user_.linesWaiting() > before) lastInput_ = std::chrono::steady_clock::now();
    // Lines typed ahead are still served; a user who has closed the whole
    // connection is known by the reset to our probe.
    if (!inputOpen_ && user_.inFd() == user_.outFd()) user_.probe();
  } else if (!inputOpen_ && (events & (EPOLLHUP | EPOLLERR))) {
    // epoll reports EPOLLHUP and EPOLLERR unasked, so they arrive even when input is no longer
    // watched.
    reset = true;
  }
  if (user_.gone() || reset) {
    finish(ConversationEnd::disconnect);  // the slot is free at once, in a call or not
  } else if (user_.overflowed()) {
    finish(ConversationEnd::limit);
  } else {
    // Does nothing while a call is in progress.
    runLines();
  }
  watchUser();
}

void Conversation::armIdle() {
  if (options_.idleMinutes <= 0) return;
  auto due = lastInput_ + idleSpan(options_) - std::chrono::steady_clock::now();
  // The cast cuts off part of a millisecond; the added one keeps the timer from firing just before
  // the span is over.
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(due) + std::chrono::milliseconds(1);
  idleTimer_ = loop_.after(std::max(ms, std::chrono::milliseconds(0)), [this] { onIdleTimer(); });
}

void Conversation::onIdleTimer() {
  if (ended_) return;
  // New input does not move the timer; the check is made when it fires. With a limit of 10 minutes
  // and input at minute 7, it fires at 10, finds 3 minutes idle and is set for 7 more.
  if (std::chrono::steady_clock::now() - lastInput_ < idleSpan(options_)) {
    armIdle();
    return;
  }
  user_.writeLine("Disconnected after " + minutesText(options_.idleMinutes) + " minutes without input.");
  finish(ConversationEnd::idle);
}

void Conversation::onCallTimeout() {
  if (ended_) return;
  hostLog("plug-in did not answer within " + std::to_string(options_.callSeconds) + " s");
  user_.writeLine(timeoutNotice_);
  finish(ConversationEnd::callTimeout);
}

void Conversation::stop() {
  if (ended_) return;
  // Must come before finish, which does the last flush.
  user_.writeLine("The service is shutting down. Goodbye.");
  finish(ConversationEnd::shutdown);
}
