#include "tools/zelvhost/conversation.h"

#include "tools/zelvhost/callsign.h"
#include "tools/zelvhost/host_log.h"

ConversationEnd runConversation(PluginLink& plugin, UserLink& user, const std::string& userCall,
                                const std::string& ownCall) {
  hostLog("conversation with " + userCall);
  std::optional<std::uint8_t> flag = plugin.callEntry(1, {}, user, userCall, ownCall);
  while (flag && *flag != 1) {
    std::optional<std::string> line = user.readLine();
    if (!line || user.gone()) return ConversationEnd::userLeft;
    flag = plugin.callEntry(2, *line, user, userCall, ownCall);
  }
  if (!flag) {
    tellPluginGone(user);
    return ConversationEnd::pluginGone;
  }
  return ConversationEnd::byPlugin;
}

std::optional<std::string> askCallsign(UserLink& user, bool prompt) {
  if (prompt) user.writeOutput("Callsign: ", 0, {}, {});
  std::optional<std::string> line = user.readLine();
  if (!line) return std::nullopt;
  return checkedUserCallsign(user, *line);
}

std::optional<std::string> checkedUserCallsign(UserLink& user, std::string_view text) {
  std::optional<std::string> callsign = checkedCallsign(text);
  if (!callsign) {
    user.writeLine("Invalid callsign.");
    hostLog("refused a user with an invalid callsign");
  }
  return callsign;
}

void tellPluginGone(UserLink& user) { user.writeLine("The service has ended unexpectedly."); }
