// One user's conversation with an attached plug-in, on the event loop, so
// that one loop serves it beside others and nothing waits on either side.
//
// begin watches the user's connection and makes the connect entry; each
// line the user sends becomes one line entry, one call at a time, until a
// handler returns 1 (the plug-in ends the conversation), the user leaves,
// or the plug-in goes away (the user is told so). The owner watches the
// plug-in's socket and passes its readiness to onPluginReadable. Every
// call has --call-timeout: a plug-in that does not answer in time ends the
// conversation (`callTimeout`; the user is told the service ended, and
// the owner ends the plug-in). The plug-in's output is queued for the
// user; a user whose queue passes its bound is disconnected. An idle user
// (no line for --idle, counted from the last input, a call in progress
// included) is told and disconnected; at a stop of the service a user
// gets a goodbye line first. Start and end (with the duration and the
// reason) are logged. When the conversation has ended, its watches and
// timers are gone and `onEnd` runs from the loop (so the owner may then
// destroy it).
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "tools/zelvhost/event_loop.h"
#include "tools/zelvhost/host_options.h"
#include "tools/zelvhost/plugin_link.h"
#include "tools/zelvhost/user_link.h"

enum class ConversationEnd { quit, disconnect, idle, limit, pluginFailure, callTimeout, shutdown };

std::string_view endReasonName(ConversationEnd end);

class Conversation {
 public:
  Conversation(EventLoop& loop, PluginLink& plugin, UserLink& user, std::string userCall, std::string peer,
               const HostOptions& options, std::function<void()> onEnd);
  ~Conversation();
  Conversation(const Conversation&) = delete;
  Conversation& operator=(const Conversation&) = delete;

  void begin();
  void onPluginReadable();
  void stop();  // at a stop of the service
  // What the user is told when the plug-in does not answer in time.
  void setTimeoutNotice(std::string text) { timeoutNotice_ = std::move(text); }

  std::optional<ConversationEnd> ended() const { return ended_; }
  UserLink& user() { return user_; }

 private:
  void onUserEvents(std::uint32_t events);
  void watchUser();
  // Both true when the call has been answered and the next may come.
  bool call(std::uint8_t entry, std::string_view line);
  bool afterStep(PluginLink::Step step);
  void runLines();
  void armIdle();
  void onIdleTimer();
  void onCallTimeout();
  void finish(ConversationEnd end);

  EventLoop& loop_;
  PluginLink& plugin_;
  UserLink& user_;
  std::string userCall_, peer_;
  const HostOptions& options_;
  std::function<void()> onEnd_;
  std::chrono::steady_clock::time_point started_, lastInput_;
  std::optional<ConversationEnd> ended_;
  bool inputOpen_ = true;
  std::string timeoutNotice_ = "The service has ended unexpectedly.";
  EventLoop::TimerId idleTimer_ = 0, callTimer_ = 0;
};

// Tells the user that the service has ended unexpectedly.
void tellPluginGone(UserLink& user);
