#include <string>

#include "tools/zelvhost/conversation.h"
#include "tools/zelvhost/host_log.h"
#include "tools/zelvhost/plugin_start.h"
#include "tools/zelvhost/serve_modes.h"

int serveStdio(const HostOptions& options) {
  UserLink user(0, 1, options.endOfLine);
  std::optional<std::string> userCall =
      options.callFromInput ? askCallsign(user, false) : checkedUserCallsign(user, options.userCallsign);
  if (!userCall) return 1;
  std::unique_ptr<PluginLink> plugin = startPlugin(options, true);
  if (!plugin) {
    user.writeLine("The service is not available.");
    return 1;
  }
  ConversationEnd end = runConversation(*plugin, user, *userCall, options.ownCallsign);
  return end == ConversationEnd::pluginGone ? 1 : 0;
}
