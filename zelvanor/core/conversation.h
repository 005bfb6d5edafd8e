// One conversation's state: the query, the reply buffer, the route
// request, where the dialogue stands, and the station buffers the reports
// read records into.
//
// A command-line query is one conversation; in resident mode each user
// who connects has one. Nothing in it refers to another conversation, so
// two of them can run side by side over one database.
#pragma once

#include <cstdint>

#include "common/short_string.h"
#include "zelvanor/routes/route_request.h"
#include "zelvanor/stations/station_records.h"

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

struct Conversation {
  ShortString<9> queryText;
  Text255 replyBuffer;  // text for the user; flushReply delivers and empties it
  RouteRequest route;
  DialogueStateData dialogue;
  // The records a report works on. A read that finds nothing leaves them as
  // they were, and some answers show what they held (fresh: callsign "?").
  StationRecord stationA;
  StationRecord stationB;
  StationRecord readBuffer;
  // The first input or output error of a file the query opened (an errno):
  // once it is set the reports stop, and the front ends the program (the
  // error is the exit code) or the conversation with it.
  int ioError = 0;
};
