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
#include "zelvanor/core/host_link_state.h"
#include "common/text_file_copy.h"
#include "zelvanor/routes/route_request.h"
#include "zelvanor/stations/station_database.h"
#include "zelvanor/stations/stn_file.h"

enum class RunMode : std::uint8_t { commandLine, resident };

// Where the menu dialogue stands: one of the three menus, or waiting for
// the answer to a question. The numbers are those the dialogue has always
// used; the menus come first, so `state < languageAnswer` means "a menu".
enum class DialogueState : std::uint8_t {
  mainMenu = 0,
  infoMenu = 1,
  routeMenu = 2,
  languageAnswer = 3,
  callsignAnswer = 11,
  frequencyAnswer = 12,
  locatorAnswer = 13,
  prefixAnswer = 14,
  routeStartAnswer = 21,
  routeDestinationAnswer = 22,
  exclusionAnswer = 23,
};

struct DialogueStateData {
  DialogueState dialogueState = DialogueState::mainMenu;
  std::uint8_t commandCount = 0;
  std::uint8_t endDialogueFlag = 0;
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
  TextFileCopy languageFile;           // the current language's file, as last read
  TextFileCopy shippedLanguageFile;    // the same, shipped with the programs
  StnCopy stnFile;                     // Zelvanor.STN as last read (resident mode)
  StationDatabase database;
  RouteRequest route;
  DialogueStateData dialogue;
  HostLinkState host;
};

extern Zelvanor zelvanor;

void resetZelvanor();
