// One user's conversation with an attached plug-in.
//
// The connect entry first, then one line entry for each line of the user,
// until a handler returns 1 (the plug-in ends the conversation), the user
// leaves, or the plug-in goes away (the user is told so). askCallsign
// reads the user's callsign as the first input line, prompting for it when
// `prompt` is set; a bad one is refused with a short message, as is a bad
// callsign handed over on the command line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/zelvhost/plugin_link.h"
#include "tools/zelvhost/user_link.h"

enum class ConversationEnd { byPlugin, userLeft, pluginGone };

ConversationEnd runConversation(PluginLink& plugin, UserLink& user, const std::string& userCall,
                                const std::string& ownCall);
std::optional<std::string> askCallsign(UserLink& user, bool prompt);
// The callsign in capitals, or nothing after telling the user it is invalid.
std::optional<std::string> checkedUserCallsign(UserLink& user, std::string_view text);
// Tells the user that the service has ended unexpectedly.
void tellPluginGone(UserLink& user);
