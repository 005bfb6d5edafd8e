/*
 * Takes one logged-in user from plug-in start to exit code, on a loop that lives only as long as
 * this call. The loop feeds the plug-in's socket to the conversation and its error pipe to the
 * log, until the conversation's end callback stops it. How the conversation ended then decides how
 * long output is drained, whether children are killed and which exit code is given.
 */
#include "tools/zelvhost/one_user.h"

#include <memory>

#include "tools/zelvhost/child_processes.h"
#include "tools/zelvhost/conversation.h"
#include "tools/zelvhost/event_loop.h"
#include "tools/zelvhost/host_log.h"
#include "tools/zelvhost/host_signals.h"
#include "tools/zelvhost/plugin_start.h"

namespace {

constexpr int kLastWordsMs = 1000;  // for the last line to get out
constexpr int kGoodbyeMs = 400;     // at a stop, which has 2 seconds in all
constexpr int kPluginEndMs = 300;

}  // namespace

int serveOneUser(const HostOptions& options, UserLink& user, const std::string& userCall, const std::string& peer) {
  installHostSignals();
  // Needed before startPlugin: the program it starts exits once attached, and the resident child
  // must then fall to this process for endAllChildren to reach it.
  becomeSubreaper();
  std::unique_ptr<PluginLink> plugin = startPlugin(options);
  if (!plugin) {
    user.writeLine("The service is not available.");
    user.drain(kGoodbyeMs);
    hostLog("conversation end: " + userCall + " from " + peer + " after 0 s: plug-in failure");
    endAllChildren(kPluginEndMs);
    return 1;
  }
  EventLoop loop;
  if (!loop.ok()) return 1;
  Conversation conversation(loop, *plugin, user, userCall, peer, options, [&loop] { loop.stop(); });
  loop.onSignal([&] {
    if (hostSignals().reopenLog) {
      hostSignals().reopenLog = 0;
      reopenHostLog();
    }
    if (hostSignals().stop) conversation.stop();
  });
  loop.watch(plugin->fd(), EPOLLIN, [&](std::uint32_t) { conversation.onPluginReadable(); });
  // Kept as a copy, since logErrors sets errorFd() to -1 at the pipe's end while the loop knows
  // the watch by the old number.
  int errorFd = plugin->errorFd();
  loop.watch(errorFd, EPOLLIN, [&](std::uint32_t) {
    plugin->logErrors();
    if (plugin->errorFd() < 0) loop.forget(errorFd);  // at its end
  });
  conversation.begin();
  if (!conversation.ended()) loop.run();
  // A loop that stopped without the conversation having ended counts as a shutdown.
  ConversationEnd end = conversation.ended().value_or(ConversationEnd::shutdown);
  // Read before plugin.reset() below, which destroys the call state.
  bool stuck = plugin->inCall() || end == ConversationEnd::callTimeout || end == ConversationEnd::shutdown;
  bool lastWords = end != ConversationEnd::disconnect && end != ConversationEnd::limit;
  if (lastWords) user.drain(end == ConversationEnd::shutdown ? kGoodbyeMs : kLastWordsMs);
  if (end == ConversationEnd::pluginFailure) plugin->logErrors(kPluginEndMs, true);
  loop.forget(plugin->fd());
  loop.forget(errorFd);
  plugin.reset();  // a plug-in between calls ends with its socket
  if (stuck) endAllChildren(kPluginEndMs);
  return end == ConversationEnd::pluginFailure || end == ConversationEnd::callTimeout ? 1 : 0;
}
