// The three menus: main (0), information (1) and route (2). Only the first
// character of a command counts; an empty command is a wrong key.
#include <string>

#include "zelvanor/service/dialogue_menus.h"

#include "zelvanor/core/globals.h"
#include "zelvanor/core/host_link.h"
#include "zelvanor/core/messages.h"
#include "zelvanor/core/output_channel.h"
#include "zelvanor/stations/listing_reports.h"

namespace {

void setState(DialogueState state) { zelvanor.dialogue.dialogueState = state; }

// The ReplyBuffer holds CR, msg n, which the end of the line sends.
void askFor(int n, DialogueState state) {
  // When the same line already holds the answer, the next pass consumes it, and the prompt is
  // normally replaced before it would be sent.
  zelvanor.replyBuffer = crMessage(n);
  setState(state);
}

// Only raises the flag; handleInputLine sends message 117 once it has finished the line.
void quit() { zelvanor.dialogue.endDialogueFlag = 1; }

void mainMenuCommand(char key) {
  switch (key) {
    case 'I': setState(DialogueState::infoMenu); break;
    case 'R':
      // Each entry from the main menu starts a new request, so S has to come before E, and E
      // before N.
      zelvanor.route.routeEntryCount = 0;
      setState(DialogueState::routeMenu);
      break;
    case 'H': showHelp(DialogueState::mainMenu); break;
    case 'S': databaseStatistics(); break;
    case 'L':
      // The codes are collected behind message 111 and go out as the prompt for languageAnswer,
      // unless the code already follows in the same line.
      zelvanor.replyBuffer = crMessage(111);
      for (const std::string& code : listLanguages()) {
        zelvanor.replyBuffer += ' ';
        zelvanor.replyBuffer += code;
      }
      zelvanor.replyBuffer += " >";
      setState(DialogueState::languageAnswer);
      break;
    case 'Q': quit(); break;
    // The state is left alone, so the same menu prompts again after the notice.
    default: sendNotice(99); break;
  }
}

void infoMenuCommand(char key) {
  switch (key) {
    case 'C': askFor(100, DialogueState::callsignAnswer); break;
    case 'F': askFor(101, DialogueState::frequencyAnswer); break;
    case 'L': askFor(102, DialogueState::locatorAnswer); break;
    case 'P': askFor(103, DialogueState::prefixAnswer); break;
    case 'H': showHelp(DialogueState::infoMenu); break;
    case 'M': setState(DialogueState::mainMenu); break;
    case 'Q': quit(); break;
    default: sendNotice(99); break;
  }
}

void routeMenuCommand(char key, Text255& line) {
  std::int16_t entries = zelvanor.route.routeEntryCount;
  switch (key) {
    case 'S': askFor(104, DialogueState::routeStartAnswer); break;
    case 'E':
      if (entries < 1) {
        sendNotice(105);
        // The rest of the line was meant as the destination. Without this, "E DB0ABC" would run
        // DB0ABC as the next menu command and add a wrong-key notice.
        line.clear();
      } else {
        askFor(106, DialogueState::routeDestinationAnswer);
      }
      break;
    case 'N':
      // Exclusions need both start and destination, which hold the first two slots. From 2 to 49
      // entries there is room: at 49 the new one takes slot 50.
      if (entries < 2) {
        sendNotice(107);
        line.clear();
      } else if (entries >= kRouteSlots) {
        sendNow(crMessage(108));
        zelvanor.replyBuffer.clear();
      } else {
        askFor(109, DialogueState::exclusionAnswer);
      }
      break;
    case 'H': showHelp(DialogueState::routeMenu); break;
    case 'M': setState(DialogueState::mainMenu); break;
    case 'Q': quit(); break;
    default: sendNotice(99); break;
  }
}

}  // namespace

Text255 crMessage(int n) {
  Text255 text(std::string_view("\r"));
  // Text255 cuts at its capacity, so a long message loses its end and the CR in front stays.
  text += messageText(n);
  return text;
}

void sendNow(std::string_view text) { hostWrite(Text255(text)); }

void sendNotice(int n) {
  Text255 text = crMessage(n);
  text += kCR;
  hostWrite(text);
  zelvanor.replyBuffer.clear();
}

void runMenuCommand(Text255& line) {
  // The zero character matches no menu key, so an empty command falls through to the wrong-key
  // notice without reading line[0].
  char key = line.empty() ? '\0' : line[0];
  switch (zelvanor.dialogue.dialogueState) {
    case DialogueState::mainMenu: mainMenuCommand(key); break;
    case DialogueState::infoMenu: infoMenuCommand(key); break;
    // handleInputLine calls this only for states below languageAnswer, which leaves the route menu
    // for the default.
    default: routeMenuCommand(key, line); break;
  }
}
