// The answers the dialogue waits for: a language code (3), a callsign,
// frequency, locator or prefix (11 to 14), and the route's start,
// destination and exclusions (21 to 23).
#include <cerrno>
#include <string>

#include "zelvanor/service/dialogue_answers.h"

#include "common/text.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/core/host_link.h"
#include "zelvanor/core/messages.h"
#include "zelvanor/routes/route_report.h"
#include "zelvanor/routes/route_search.h"
#include "zelvanor/stations/database_loader.h"
#include "zelvanor/stations/listing_reports.h"
#include "zelvanor/stations/locator_reports.h"
#include "zelvanor/service/dialogue_menus.h"
#include "zelvanor/stations/station_report.h"

namespace {

void setState(Session& s, DialogueState state) { s.conversation.dialogue.dialogueState = state; }

// CR, msg `notice`, CR, msg `prompt` into the replyBuffer.
void noticeAndPrompt(Session& s, int notice, int prompt) {
  s.conversation.replyBuffer = crMessage(s, notice);
  s.conversation.replyBuffer += kCR;
  s.conversation.replyBuffer += messageText(s.messages, prompt);
}

// The first nine characters of the rest of the line, padded, upper-cased.
void takeQueryText(Session& s, const Text255& line) {
  // Takes nine characters, not one word, so later words can be part of the query. The nine blanks
  // added give even an empty answer characters at positions 2 and 3, which locatorAnswer cuts out.
  std::string text(line.view().substr(0, 9));
  text.append(9, ' ');
  s.conversation.queryText = text;
  upcaseText(s.conversation.queryText);
}

// An optional sign and at least one digit, with nothing else: "48" and "+4" pass, while "", "+"
// and "4 " do not.
bool isWholeNumber(std::string_view text) {
  std::size_t at = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  if (at == text.size()) return false;
  for (; at < text.size(); ++at)
    if (text[at] < '0' || text[at] > '9') return false;
  return true;
}

// Goes back to the main menu whether or not the code was accepted, unlike the callsign and locator
// answers, which ask again.
int languageAnswer(Session& s, const Text255& line) {
  std::string_view answer = line.view().substr(0, line.view().find(' '));
  LanguageChoice choice = selectLanguage(s.messages, answer);
  if (choice == LanguageChoice::noLanguageFile) return ENOENT;
  bool ok = choice == LanguageChoice::matched;
  // Second chance for an unmatched word: the first character of the line alone is compared with
  // the default language, and an empty line never passes.
  if (!ok) ok = !line.empty() && s.messages.defaultLanguage == line.view().substr(0, 1);
  if (ok) {
    s.conversation.replyBuffer = crMessage(s, 112);
    s.conversation.replyBuffer += ' ';
    s.conversation.replyBuffer += s.messages.currentLanguage;
    s.conversation.replyBuffer += kCR;
  } else {
    s.conversation.replyBuffer = crMessage(s, 113);
    s.conversation.replyBuffer += kCR;
  }
  // Has to go out now: with the state back at a menu, promptForMenu overwrites the buffer instead
  // of sending it.
  s.host->write(s.conversation.replyBuffer);
  setState(s, DialogueState::mainMenu);
  return 0;
}

void callsignAnswer(Session& s) {
  if (findStation(s, s.conversation.queryText) == 0) {
    noticeAndPrompt(s, 110, 100);
    return;
  }
  stationReport(s);
  setState(s, DialogueState::infoMenu);
}

// Positions count from 0 here. "JN48AB" has digits at 2 and 3 and its first blank at 6, so it is a
// locator; "JN48" has the blank at 4 and is a field. "JN48ABC", with the blank at 7, is asked for
// again.
void locatorAnswer(Session& s) {
  std::string_view query = s.conversation.queryText.view();
  std::size_t blank = query.find(' ');
  bool digits = isWholeNumber(query.substr(2, 2));
  if (digits && blank == 6) {
    locatorReport(s);
  } else if (digits && blank == 4) {
    fieldReport(s);
  } else {
    noticeAndPrompt(s, 99, 102);
    return;
  }
  setState(s, DialogueState::infoMenu);
}

// routeEntryCount tells how far the request has come: 0 nothing, 1 a start, 2 a start and a
// destination, and above 2 the number of the last exclusion slot in use. A new start for a
// complete request reports the route at once; with only a start there is nothing to report yet.
void routeStartAnswer(Session& s) {
  RouteRequest& route = s.conversation.route;
  route.routeStartStation = findStation(s, s.conversation.queryText);
  if (route.routeStartStation == 0) {
    noticeAndPrompt(s, 110, 104);
    return;
  }
  if (route.routeEntryCount == 0) route.routeEntryCount = 1;
  if (route.routeEntryCount == 2) readExclusionFile(s);
  // The state stays as it is; handleInputLine sees ioError straight after this and ends the line
  // with it.
  if (s.conversation.ioError != 0) return;
  if (route.routeEntryCount >= 2) reportRoute(s);
  setState(s, DialogueState::routeMenu);
}

void routeDestinationAnswer(Session& s) {
  RouteRequest& route = s.conversation.route;
  route.routeDestinationStation = findStation(s, s.conversation.queryText);
  // Not found: the destination prompt still in the replyBuffer goes out again.
  if (route.routeDestinationStation == 0) return;
  // Only the first destination raises the count and reads the exclusion file. A later one replaces
  // the station and keeps the count and the exclusions entered so far.
  if (route.routeEntryCount == 1) {
    route.routeEntryCount = 2;
    readExclusionFile(s);
    if (s.conversation.ioError != 0) return;
  }
  reportRoute(s);
  setState(s, DialogueState::routeMenu);
}

// The slot number is the index itself, and the three arrays describe one exclusion together, so
// they are cleared together.
void clearSlot(Session& s, int slot) {
  std::size_t at = static_cast<std::size_t>(slot);
  s.conversation.route.excludedStation[at] = 0;
  s.conversation.route.excludedLinkFrom[at] = 0;
  s.conversation.route.excludedLinkTo[at] = 0;
}

void exclusionAnswer(Session& s, const Text255& line) {
  RouteRequest& route = s.conversation.route;
  // Reached only when the user sends an empty line, since handleInputLine stops once the words run
  // out. With a count of 5, slots 5, 4 and 3 are cleared and the count falls back to 2, which
  // keeps start and destination.
  if (line.empty()) {
    for (int slot = std::min<int>(route.routeEntryCount, kRouteSlots); slot >= 3; --slot) clearSlot(s, slot);
    route.routeEntryCount = 2;
    Text255 notice = crMessage(s, 115);
    notice += kCR;
    sendNow(s, notice);
    setState(s, DialogueState::routeMenu);
    return;
  }
  // Slots 1 and 2 of the count stand for start and destination, so the first exclusion, at a count
  // of 2, goes to slot 3.
  int slot = route.routeEntryCount + 1;
  if (slot > kRouteSlots) {  // no free slot after all: the request stays as it is
    setState(s, DialogueState::routeMenu);
    return;
  }
  // A true result means the entry was refused. The slot is cleared again and the count is raised
  // only after success, so a refused entry leaves no trace in the request.
  if (parseRouteEntry(s, line.view().substr(0, 19), slot)) {
    clearSlot(s, slot);
    noticeAndPrompt(s, 116, 109);
    return;
  }
  ++route.routeEntryCount;
  reportRoute(s);
  setState(s, DialogueState::routeMenu);
}

}  // namespace

int runAnswer(Session& s, Text255& line) {
  DialogueState state = s.conversation.dialogue.dialogueState;
  // These two answers need the line as typed: the language code is not upper-cased, and an
  // exclusion may be longer than nine characters or empty, which takeQueryText would hide.
  if (state == DialogueState::languageAnswer) return languageAnswer(s, line);
  if (state == DialogueState::exclusionAnswer) {
    exclusionAnswer(s, line);
    return 0;
  }
  takeQueryText(s, line);
  switch (state) {
    case DialogueState::callsignAnswer: callsignAnswer(s); break;
    case DialogueState::frequencyAnswer:
      // The frequency and prefix answers return to the menu whatever the report found; there is no
      // second question.
      frequencyReport(s);
      setState(s, DialogueState::infoMenu);
      break;
    case DialogueState::locatorAnswer: locatorAnswer(s); break;
    case DialogueState::prefixAnswer:
      prefixReport(s);
      setState(s, DialogueState::infoMenu);
      break;
    case DialogueState::routeStartAnswer: routeStartAnswer(s); break;
    case DialogueState::routeDestinationAnswer: routeDestinationAnswer(s); break;
    default: setState(s, DialogueState::mainMenu); break;  // a state the dialogue never sets
  }
  return 0;
}
