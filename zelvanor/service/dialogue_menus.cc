// The three menus: main (0), information (1) and route (2). Only the first
// character of a command counts; an empty command is a wrong key.
#include <string>

#include "zelvanor/service/dialogue_menus.h"

#include "zelvanor/core/session_objects.h"
#include "zelvanor/core/host_link.h"
#include "zelvanor/core/messages.h"
#include "zelvanor/core/output_channel.h"
#include "zelvanor/stations/listing_reports.h"

namespace {

void setState(Session& s, DialogueState state) { s.conversation.dialogue.dialogueState = state; }

// The replyBuffer holds CR, msg n, which the end of the line sends.
void askFor(Session& s, int n, DialogueState state) {
  // The question is sent only if the line ends here. In "C DB0ABC" the next pass of
  // handleInputLine takes DB0ABC as the answer first.
  s.conversation.replyBuffer = crMessage(s, n);
  setState(s, state);
}

// Only raises the flag; handleInputLine sends message 117 after its loop, in place of the menu
// prompt.
void quit(Session& s) { s.conversation.dialogue.endDialogueFlag = 1; }

void mainMenuCommand(Session& s, char key) {
  switch (key) {
    case 'I': setState(s, DialogueState::infoMenu); break;
    case 'R':
      // Entering the route menu from the main menu starts a new request, so E and N are refused
      // until a start, and then a destination, has been given.
      s.conversation.route.routeEntryCount = 0;
      setState(s, DialogueState::routeMenu);
      break;
    case 'H': showHelp(s, DialogueState::mainMenu); break;
    case 'S': databaseStatistics(s); break;
    case 'L':
      s.conversation.replyBuffer = crMessage(s, 111);
      for (const std::string& code : listLanguages(s.messages)) {
        s.conversation.replyBuffer += ' ';
        s.conversation.replyBuffer += code;
      }
      s.conversation.replyBuffer += " >";
      setState(s, DialogueState::languageAnswer);
      break;
    case 'Q': quit(s); break;
    // An empty command arrives as '\0' and ends up here as well.
    default: sendNotice(s, 99); break;
  }
}

void infoMenuCommand(Session& s, char key) {
  switch (key) {
    // The message numbers 100 and 102 are repeated in callsignAnswer and locatorAnswer, which ask
    // the same question again after a failed answer; change them together.
    case 'C': askFor(s, 100, DialogueState::callsignAnswer); break;
    case 'F': askFor(s, 101, DialogueState::frequencyAnswer); break;
    case 'L': askFor(s, 102, DialogueState::locatorAnswer); break;
    case 'P': askFor(s, 103, DialogueState::prefixAnswer); break;
    case 'H': showHelp(s, DialogueState::infoMenu); break;
    case 'M': setState(s, DialogueState::mainMenu); break;
    case 'Q': quit(s); break;
    default: sendNotice(s, 99); break;
  }
}

// Gets the line as well as the key, because a refused E or N has to drop the words after it.
// Without a start, "E DB0ABC" would otherwise go on to run DB0ABC as a menu command, with D as its
// key.
void routeMenuCommand(Session& s, char key, Text255& line) {
  std::int16_t entries = s.conversation.route.routeEntryCount;
  switch (key) {
    case 'S': askFor(s, 104, DialogueState::routeStartAnswer); break;
    case 'E':
      if (entries < 1) {
        sendNotice(s, 105);
        line.clear();
      } else {
        askFor(s, 106, DialogueState::routeDestinationAnswer);
      }
      break;
    case 'N':
      if (entries < 2) {
        sendNotice(s, 107);
        line.clear();
      } else if (entries >= kRouteSlots) {
        sendNow(s, crMessage(s, 108));
        s.conversation.replyBuffer.clear();
      } else {
        askFor(s, 109, DialogueState::exclusionAnswer);
      }
      break;
    case 'H': showHelp(s, DialogueState::routeMenu); break;
    case 'M': setState(s, DialogueState::mainMenu); break;
    case 'Q': quit(s); break;
    default: sendNotice(s, 99); break;
  }
}

}  // namespace

Text255 crMessage(Session& s, int n) {
  Text255 text(std::string_view("\r"));
  text += messageText(s.messages, n);
  return text;
}

void sendNow(Session& s, std::string_view text) { s.host->write(Text255(text)); }

void sendNotice(Session& s, int n) {
  Text255 text = crMessage(s, n);
  text += kCR;
  s.host->write(text);
  s.conversation.replyBuffer.clear();
}

// The cases match capitals only; handleInputLine has upper-cased the first character. It calls
// this for menu states alone, so the default branch is the route menu.
void runMenuCommand(Session& s, Text255& line) {
  char key = line.empty() ? '\0' : line[0];
  switch (s.conversation.dialogue.dialogueState) {
    case DialogueState::mainMenu: mainMenuCommand(s, key); break;
    case DialogueState::infoMenu: infoMenuCommand(s, key); break;
    default: routeMenuCommand(s, key, line); break;
  }
}
