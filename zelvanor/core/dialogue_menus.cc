// The three menus: main (0), information (1) and route (2). Only the first
// character of a command counts; an empty command is a wrong key.
#include <string>

#include "zelvanor/core/dialogue_steps.h"
#include "zelvanor/core/globals.h"
#include "zelvanor/core/host_link.h"
#include "zelvanor/core/messages.h"
#include "zelvanor/core/output_channel.h"
#include "zelvanor/stations/listing_reports.h"

namespace {

void setState(std::uint8_t state) { zelvanor.dialogue.dialogueState = state; }

// The ReplyBuffer holds CR, msg n, which the end of the line sends.
void askFor(int n, std::uint8_t state) {
  zelvanor.replyBuffer = crMessage(n);
  setState(state);
}

// Only raises the flag; nothing is sent or closed here, and the state stays as it is.
void quit() { zelvanor.dialogue.endDialogueFlag = 1; }

// Keys are matched in upper case only, so a lower-case letter counts as a wrong key unless the
// line was upcased before.
void mainMenuCommand(char key) {
  switch (key) {
    case 'I': setState(dialogue::infoMenu); break;
    case 'R':
      // Coming from the main menu starts a new route: with the count at 0, E is refused until a
      // start is entered.
      zelvanor.route.routeEntryCount = 0;
      setState(dialogue::routeMenu);
      break;
    case 'H': showHelp(dialogue::mainMenu); break;
    case 'S': databaseStatistics(); break;
    case 'L':
      // Built in pieces as the number of codes varies: with D and E the prompt is CR, msg 111, " D
      // E >".
      zelvanor.replyBuffer = crMessage(111);
      for (const std::string& code : listLanguages()) {
        zelvanor.replyBuffer += ' ';
        zelvanor.replyBuffer += code;
      }
      zelvanor.replyBuffer += " >";
      setState(dialogue::languageAnswer);
      break;
    case 'Q': quit(); break;
    default: sendNotice(99); break;
  }
}

// Each question has its own answer state, which alone tells later what the next line answers.
void infoMenuCommand(char key) {
  switch (key) {
    case 'C': askFor(100, dialogue::callsignAnswer); break;
    case 'F': askFor(101, dialogue::frequencyAnswer); break;
    case 'L': askFor(102, dialogue::locatorAnswer); break;
    case 'P': askFor(103, dialogue::prefixAnswer); break;
    case 'H': showHelp(dialogue::infoMenu); break;
    case 'M': setState(dialogue::mainMenu); break;
    case 'Q': quit(); break;
    default: sendNotice(99); break;
  }
}

// Takes the whole line because a refused E or N empties it, so that input typed ahead as an answer
// is not run as commands.
void routeMenuCommand(char key, Text255& line) {
  std::int16_t entries = zelvanor.route.routeEntryCount;
  switch (key) {
    case 'S': askFor(104, dialogue::routeStartAnswer); break;
    case 'E':
      // The count shows how far the route has come: E needs the start (1), N needs start and
      // destination (2). With one entry E asks, while N gets notice 107.
      if (entries < 1) {
        sendNotice(105);
        line.clear();
      } else {
        askFor(106, dialogue::routeDestinationAnswer);
      }
      break;
    case 'N':
      if (entries < 2) {
        sendNotice(107);
        line.clear();
      } else if (entries >= kRouteSlots) {
        // Unlike sendNotice this adds no closing CR, and line keeps its rest. The ReplyBuffer is
        // emptied by hand, as sendNow leaves it alone.
        sendNow(crMessage(108));
        zelvanor.replyBuffer.clear();
      } else {
        askFor(109, dialogue::exclusionAnswer);
      }
      break;
    case 'H': showHelp(dialogue::routeMenu); break;
    case 'M': setState(dialogue::mainMenu); break;
    case 'Q': quit(); break;
    default: sendNotice(99); break;
  }
}

}  // namespace

Text255 crMessage(int n) {
  Text255 text(std::string_view("\r"));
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
  // An empty line may not be indexed; '\0' matches no key and so ends in notice 99.
  char key = line.empty() ? '\0' : line[0];
  switch (zelvanor.dialogue.dialogueState) {
    case dialogue::mainMenu: mainMenuCommand(key); break;
    case dialogue::infoMenu: infoMenuCommand(key); break;
    // Any other state lands in the route menu, so call this in the menu states only.
    default: routeMenuCommand(key, line); break;
  }
}
