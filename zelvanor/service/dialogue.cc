// The two handlers of the resident dialogue: connect and input line.
#include "zelvanor/service/dialogue.h"

#include <algorithm>

#include "common/text.h"
#include "zelvanor/core/banner.h"
#include "zelvanor/core/globals.h"
#include "zelvanor/core/host_link.h"
#include "zelvanor/core/messages.h"
#include "zelvanor/service/dialogue_answers.h"
#include "zelvanor/service/dialogue_menus.h"
#include "zelvanor/stations/database_loader.h"

namespace {

// The byte at this offset is the length of the callsign; its characters start one byte later.
constexpr std::size_t kCallsignOffset = 10;
constexpr int kMaxCommands = 6;

std::string partnerCallsign(const ChannelInfo& info) {
  // The length byte comes from the host, so it is capped at the bytes that follow it in the block.
  std::size_t length = std::min<std::size_t>(info[kCallsignOffset], info.size() - kCallsignOffset - 1);
  const unsigned char* start = info.data() + kCallsignOffset + 1;
  return std::string(start, start + length);
}

bool isFreeChannel(const std::string& callsign) {
  return callsign.size() == 6 && std::all_of(callsign.begin(), callsign.end(), [](char c) {
           // The cast matters where char is signed: 0xFA would then compare as a negative number
           // and not match.
           return static_cast<unsigned char>(c) == 0xFA;
         });
}

// CR, the menu prompt of the state, CR, "%c de %y >"; sent as a prompt.
void promptForMenu(DialogueState state) {
  static constexpr int kPromptMessage[] = {118, 119, 120};
  // The state is the index, so only the menu states 0 to 2 may be passed.
  zelvanor.replyBuffer = crMessage(kPromptMessage[static_cast<int>(state)]);
  zelvanor.replyBuffer += kCR;
  zelvanor.replyBuffer += "%c de %y >";
  hostWritePrompt(zelvanor.replyBuffer);
  // The prompt has gone out; the next report starts on an empty buffer.
  zelvanor.replyBuffer.clear();
}

// Deletes everything up to and including the first blank (all of it when
// there is none).
void dropCommand(Text255& line) {
  std::size_t blank = line.view().find(' ');
  if (blank == std::string_view::npos) line.clear();
  else line.erase(0, blank + 1);
}

}  // namespace

void handleConnect() {
  DialogueStateData& dialogueState = zelvanor.dialogue;
  zelvanor.runMode = RunMode::resident;
  sendNow(std::string(1, kCR) + bannerLine() + kCR);
  zelvanor.replyBuffer.clear();
  ChannelInfo info{};
  hostReadChannel(info);
  std::string callsign = partnerCallsign(info);
  if (isFreeChannel(callsign)) {
    sendNow("\rNicht auf freiem Kanal!\r");
    dialogueState.endDialogueFlag = 1;
    return;
  }
  dialogueState.endDialogueFlag = 0;
  // The language is chosen before the database is loaded and before the first menu prompt, which
  // is built from its messages.
  if (!selectLanguage(callsign.substr(0, 2))) selectLanguage(callsign.substr(0, 1));
  if (!loadStationDatabase()) {
    dialogueState.endDialogueFlag = 1;
    return;
  }
  promptForMenu(DialogueState::mainMenu);
  dialogueState.dialogueState = DialogueState::mainMenu;
  // Drops the route of the previous conversation: at 0 the route menu refuses a destination or an
  // exclusion until a start is given.
  zelvanor.route.routeEntryCount = 0;
}

void handleInputLine(std::string_view input) {
  DialogueStateData& state = zelvanor.dialogue;
  Text255 line = input;
  if (!line.empty() && line[line.size() - 1] == kCR) line.truncate(line.size() - 1);
  state.endDialogueFlag = 0;
  state.commandCount = 0;
  // The body runs at least once, so an empty line still counts: as a wrong key in a menu, or as
  // the answer that ends the exclusions.
  do {
    // The state is read anew for each word, as the word before may have changed it. "i c DB0ABC"
    // enters the information menu, asks for a callsign and takes DB0ABC as the answer, all in one
    // line.
    if (state.dialogueState < DialogueState::languageAnswer) {
      if (!line.empty()) line[0] = plainUpcase(line[0]);
      runMenuCommand(line);
    } else {
      runAnswer(line);
    }
    dropCommand(line);
    ++state.commandCount;
  } while (!line.empty() && state.commandCount < kMaxCommands);

  if (state.endDialogueFlag == 1) {
    zelvanor.replyBuffer = crMessage(117);
    zelvanor.replyBuffer += "\r\r";
    hostWrite(zelvanor.replyBuffer);
    zelvanor.replyBuffer.clear();
  } else if (state.dialogueState < DialogueState::languageAnswer) {
    promptForMenu(state.dialogueState);
  } else {
    // The buffer is not cleared here: a destination that names no station relies on finding its
    // prompt still there, to be sent again.
    hostWrite(zelvanor.replyBuffer);
  }
}
