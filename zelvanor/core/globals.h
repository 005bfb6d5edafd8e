// All program-global state of zelvanor, in one place.
//
// zelvanor holds one conversation at a time and has no threads: every
// shared value (the query, the reply buffer, the language, the station
// database, the route request, the dialogue, the host link) is a member of
// the single object `zelvanor`. Tests reset it with `resetZelvanor`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/short_string.h"
#include "zelvanor/core/host_link.h"
#include "zelvanor/routes/route_request.h"
#include "zelvanor/stations/station_database.h"

enum class RunMode : std::uint8_t { commandLine, resident };

struct DialogueStateData {
  std::uint8_t dialogueState = 0;  // 0 main, 1 info, 2 route, 3 language, 11..14, 21..23
  std::uint8_t commandCount = 0;
  std::uint8_t endDialogueFlag = 0;
};

// What the host link keeps besides the registers: the handlers given at
// attach and whether the link has failed. Once `failed` is set (the host
// went away, or sent a frame that cannot be parsed) every further host call
// is skipped and the resident loop ends after the running handler returns;
// `failure` names the reason for standard error, empty when the host just
// closed the socket.
struct HostLinkExtras {
  Handler connect = nullptr;
  LineHandler line = nullptr;
  Handler third = nullptr;
  Handler fourth = nullptr;
  bool failed = false;
  std::string failure;
};

struct HostLinkState {
  int socket = -1;
  std::uint8_t pluginHandle = 0;
  std::uint8_t registration[18] = {};  // the PluginRegistration block
  std::uint32_t outputRoutine = 0;     // far addresses received at attach
  std::uint32_t channelRoutine = 0;
  std::uint8_t installBh = 0, installBl = 0;
  std::uint32_t keptAddress1 = 0, keptAddress5 = 0;
  HostLinkExtras extras;
};

struct Zelvanor {
  RunMode runMode = RunMode::commandLine;
  std::vector<std::string> arguments;  // [0] = program path, then the arguments 1..n
  Text255 dataDirectory;
  Text255 stnFileName;
  Text255 lnkFileName;
  ShortString<9> queryText;
  Text255 replyBuffer;                 // the ReplyBuffer
  ShortString<2> currentLanguage;
  ShortString<2> defaultLanguage;
  StationDatabase database;
  RouteRequest route;
  DialogueStateData dialogue;
  HostLinkState host;
};

extern Zelvanor zelvanor;

void resetZelvanor();
