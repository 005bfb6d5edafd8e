// One user's conversation with an attached plug-in, step by step, so that
// one loop can serve it beside others.
//
// begin makes the connect entry; onInput reads what the user sent and
// makes one line entry for each line, until a handler returns 1 (the
// plug-in ends the conversation), the user leaves, or the plug-in goes
// away (the user is told so). The plug-in's output is queued for the user;
// a user whose queue passes its bound is disconnected. An idle user (no
// line for idleMinutes) is told and disconnected; at a stop of the service
// a user gets a goodbye line first. Start and end (with the duration and
// the reason) are logged. runConversation serves one conversation to its
// end in a loop of its own.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "tools/zelvhost/host_options.h"
#include "tools/zelvhost/plugin_link.h"
#include "tools/zelvhost/user_link.h"

enum class ConversationEnd { quit, disconnect, idle, limit, pluginFailure, shutdown };

std::string_view endReasonName(ConversationEnd end);

class Conversation {
 public:
  // `mayWait`: the conversation has its process to itself, and may wait a
  // moment for a last line to get out.
  Conversation(PluginLink& plugin, UserLink& user, std::string userCall, std::string peer, const HostOptions& options,
               bool mayWait);

  void begin();
  void onInput();
  void onWritable();
  // Ends the conversation when the user has been idle too long.
  void checkIdle();
  void stop();  // at a stop of the service
  // The plug-in's socket became readable between calls: it has gone.
  void pluginSpoke();
  // Milliseconds until the user counts as idle (at most `cap`).
  int msUntilIdle(int cap) const;

  std::optional<ConversationEnd> ended() const { return ended_; }
  UserLink& user() { return user_; }

 private:
  void call(std::uint8_t entry, std::string_view line);
  void runLines();
  void finish(ConversationEnd end);

  PluginLink& plugin_;
  UserLink& user_;
  std::string userCall_, peer_;
  const HostOptions& options_;
  std::chrono::steady_clock::time_point started_, lastInput_;
  std::optional<ConversationEnd> ended_;
  bool mayWait_;
};

ConversationEnd runConversation(PluginLink& plugin, UserLink& user, const std::string& userCall,
                                const std::string& peer, const HostOptions& options);
// Tells the user that the service has ended unexpectedly.
void tellPluginGone(UserLink& user);
