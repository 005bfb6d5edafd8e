// The answers the dialogue waits for: a language code (3), a callsign,
// frequency, locator or prefix (11 to 14), and the route's start,
// destination and exclusions (21 to 23).
#include <string>

#include "zelvanor/service/dialogue_answers.h"

#include "common/text.h"
#include "zelvanor/core/globals.h"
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

void setState(DialogueState state) { zelvanor.dialogue.dialogueState = state; }

// CR, msg `notice`, CR, msg `prompt` into the ReplyBuffer.
void noticeAndPrompt(int notice, int prompt) {
  zelvanor.replyBuffer = crMessage(notice);
  zelvanor.replyBuffer += kCR;
  zelvanor.replyBuffer += messageText(prompt);
}

// The first nine characters of the rest of the line, padded, upper-cased.
void takeQueryText(const Text255& line) {
  std::string text(line.view().substr(0, 9));
  // The padding gives even an empty answer at least nine characters, so locatorAnswer can cut from
  // index 2 without a range error.
  text.append(9, ' ');
  zelvanor.queryText = text;
  upcaseText(zelvanor.queryText);
}

bool isWholeNumber(std::string_view text) {
  // One leading sign is allowed, but a sign alone or an empty text is no number.
  std::size_t at = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  if (at == text.size()) return false;
  for (; at < text.size(); ++at)
    if (text[at] < '0' || text[at] > '9') return false;
  return true;
}

void languageAnswer(const Text255& line) {
  std::string_view answer = line.view().substr(0, line.view().find(' '));
  bool ok = selectLanguage(answer);
  // The default language is also accepted by the first character of the line, even when
  // selectLanguage refused the whole word.
  if (!ok) ok = !line.empty() && zelvanor.defaultLanguage == line.view().substr(0, 1);
  if (ok) {
    zelvanor.replyBuffer = crMessage(112);
    zelvanor.replyBuffer += ' ';
    zelvanor.replyBuffer += zelvanor.currentLanguage;
    zelvanor.replyBuffer += kCR;
  } else {
    zelvanor.replyBuffer = crMessage(113);
    zelvanor.replyBuffer += kCR;
  }
  // Sent at once, because the menu state set next makes handleInputLine build its prompt in the
  // same buffer and so overwrite this text.
  hostWrite(zelvanor.replyBuffer);
  setState(DialogueState::mainMenu);
}

void callsignAnswer() {
  // On failure the state stays as it is, so the next word or line is taken as another try at the
  // callsign.
  if (findStation(zelvanor.queryText) == 0) {
    noticeAndPrompt(110, 100);
    return;
  }
  stationReport();
  setState(DialogueState::infoMenu);
}

void locatorAnswer() {
  std::string_view query = zelvanor.queryText.view();
  std::size_t blank = query.find(' ');
  bool digits = isWholeNumber(query.substr(2, 2));
  // The index of the first blank is the length of the locator. "JN48AB" has 48 at index 2 and a
  // blank at 6 and gets the locator report; "JN48" has its blank at 4 and gets the field report;
  // "JN4" fails the digit test.
  if (digits && blank == 6) {
    locatorReport();
  } else if (digits && blank == 4) {
    fieldReport();
  } else {
    noticeAndPrompt(99, 102);
    return;
  }
  setState(DialogueState::infoMenu);
}

void routeStartAnswer() {
  RouteRequest& route = zelvanor.route;
  route.routeStartStation = findStation(zelvanor.queryText);
  if (route.routeStartStation == 0) {
    noticeAndPrompt(110, 104);
    return;
  }
  // routeEntryCount doubles as the progress of the request: 0 is nothing yet, 1 a start, 2 start
  // and destination, and above 2 the exclusions in slots 3 and up. A new start therefore must not
  // lower it.
  if (route.routeEntryCount == 0) route.routeEntryCount = 1;
  // At exactly 2 no exclusion is held, so the file is read again; above 2 the list is kept, as
  // another read would append its lines a second time.
  if (route.routeEntryCount == 2) readExclusionFile();
  if (route.routeEntryCount >= 2) reportRoute();
  setState(DialogueState::routeMenu);
}

void routeDestinationAnswer() {
  RouteRequest& route = zelvanor.route;
  route.routeDestinationStation = findStation(zelvanor.queryText);
  // Not found: the destination prompt still in the ReplyBuffer goes out again.
  if (route.routeDestinationStation == 0) return;
  // Only the first destination after a start reads the exclusion file. Later ones find the count
  // at 2 or more and search with the exclusions already held.
  if (route.routeEntryCount == 1) {
    route.routeEntryCount = 2;
    readExclusionFile();
  }
  reportRoute();
  setState(DialogueState::routeMenu);
}

void clearSlot(int slot) {
  std::size_t s = static_cast<std::size_t>(slot);
  zelvanor.route.excludedStation[s] = 0;
  zelvanor.route.excludedLinkFrom[s] = 0;
  zelvanor.route.excludedLinkTo[s] = 0;
}

void exclusionAnswer(const Text255& line) {
  RouteRequest& route = zelvanor.route;
  if (line.empty()) {
    // Slots 1 and 2 belong to start and destination, so clearing stops at 3. With a count of 5 it
    // empties 5, 4 and 3; with 2 it does nothing.
    for (int slot = std::min<int>(route.routeEntryCount, kRouteSlots); slot >= 3; --slot) clearSlot(slot);
    route.routeEntryCount = 2;
    Text255 notice = crMessage(115);
    notice += kCR;
    sendNow(notice);
    setState(DialogueState::routeMenu);
    return;
  }
  int slot = route.routeEntryCount + 1;
  if (slot > kRouteSlots) {  // no free slot after all: the request stays as it is
    setState(DialogueState::routeMenu);
    return;
  }
  // True means void here. The slot is then wiped in case the parse filled part of it, the count
  // stays, and the dialogue keeps waiting for an exclusion.
  if (parseRouteEntry(line.view().substr(0, 19), slot)) {
    clearSlot(slot);
    noticeAndPrompt(116, 109);
    return;
  }
  ++route.routeEntryCount;
  reportRoute();
  setState(DialogueState::routeMenu);
}

}  // namespace

void runAnswer(Text255& line) {
  DialogueState state = zelvanor.dialogue.dialogueState;
  // Language and exclusions branch off before takeQueryText, since they need the line itself: an
  // exclusion may be longer than nine characters, and an empty one has its own meaning.
  if (state == DialogueState::languageAnswer) {
    languageAnswer(line);
    return;
  }
  if (state == DialogueState::exclusionAnswer) {
    exclusionAnswer(line);
    return;
  }
  takeQueryText(line);
  switch (state) {
    case DialogueState::callsignAnswer: callsignAnswer(); break;
    case DialogueState::frequencyAnswer:
      frequencyReport();
      setState(DialogueState::infoMenu);
      break;
    case DialogueState::locatorAnswer: locatorAnswer(); break;
    case DialogueState::prefixAnswer:
      prefixReport();
      setState(DialogueState::infoMenu);
      break;
    case DialogueState::routeStartAnswer: routeStartAnswer(); break;
    case DialogueState::routeDestinationAnswer: routeDestinationAnswer(); break;
    default: setState(DialogueState::mainMenu); break;  // a state the dialogue never sets
  }
}
