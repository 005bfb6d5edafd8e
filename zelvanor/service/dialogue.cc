// The two handlers of the resident dialogue: connect and input line.
#include "zelvanor/service/dialogue.h"

#include <algorithm>
#include <cerrno>

#include "common/text.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/core/host_link.h"
#include "zelvanor/core/messages.h"
#include "zelvanor/core/output_channel.h"
#include "zelvanor/service/dialogue_answers.h"
#include "zelvanor/service/dialogue_menus.h"
#include "zelvanor/stations/database_loader.h"

namespace {

constexpr std::size_t kCallsignOffset = 10;
constexpr int kMaxCommands = 6;

std::string partnerCallsign(const ChannelInfo& info) {
  // The byte at kCallsignOffset holds the length and the text follows it. The clamp to the bytes
  // left behind that byte keeps a larger length from reading past the end of info.
  std::size_t length = std::min<std::size_t>(info[kCallsignOffset], info.size() - kCallsignOffset - 1);
  const unsigned char* start = info.data() + kCallsignOffset + 1;
  return std::string(start, start + length);
}

// The connect handler turns away a partner whose callsign is exactly six bytes of 0xFA. The cast
// matters: where char is signed, that byte is negative and would never equal 0xFA.
bool isFreeChannel(const std::string& callsign) {
  return callsign.size() == 6 && std::all_of(callsign.begin(), callsign.end(), [](char c) {
           return static_cast<unsigned char>(c) == 0xFA;
         });
}

// CR, the menu prompt of the state, CR, "%c de %y >"; sent as a prompt.
void promptForMenu(Session& s, DialogueState state) {
  // Indexed by the state's number, so only the three menu states (0 to 2) may be passed;
  // handleInputLine tests for that before it calls.
  static constexpr int kPromptMessage[] = {118, 119, 120};
  s.conversation.replyBuffer = crMessage(s, kPromptMessage[static_cast<int>(state)]);
  s.conversation.replyBuffer += kCR;
  s.conversation.replyBuffer += "%c de %y >";
  s.host->writePrompt(s.conversation.replyBuffer);
  // The prompt has gone out; the next report starts on an empty buffer.
  s.conversation.replyBuffer.clear();
}

// Deletes everything up to and including the first blank (all of it when
// there is none).
void dropCommand(Text255& line) {
  std::size_t blank = line.view().find(' ');
  if (blank == std::string_view::npos) line.clear();
  else line.erase(0, blank + 1);
}

}  // namespace

int handleConnect(Session& s) {
  DialogueStateData& dialogueState = s.conversation.dialogue;
  beginQuery(s.messages);
  s.settings.runMode = RunMode::resident;
  sendNow(s, std::string(1, kCR) + bannerLine() + kCR);
  s.conversation.replyBuffer.clear();
  ChannelInfo info{};
  s.host->readChannel(info);
  std::string callsign = partnerCallsign(info);
  if (isFreeChannel(callsign)) {
    sendNow(s, "\rNicht auf freiem Kanal!\r");
    dialogueState.endDialogueFlag = 1;
    return 0;
  }
  dialogueState.endDialogueFlag = 0;
  if (selectLanguageByCallsign(s.messages, callsign) == LanguageChoice::noLanguageFile) return ENOENT;
  if (!loadStationDatabase(s)) {
    // Sets the flag as well as returning the error, so the conversation ends even if ioError is 0
    // here.
    dialogueState.endDialogueFlag = 1;
    return s.conversation.ioError;
  }
  promptForMenu(s, DialogueState::mainMenu);
  dialogueState.dialogueState = DialogueState::mainMenu;
  s.conversation.route.routeEntryCount = 0;
  return 0;
}

// Each pass takes the first word as a command or an answer, depending on the state the previous
// pass left. "I C DB0ABC" opens the information menu, asks for a callsign and answers with DB0ABC,
// three passes in all. The body runs at least once, so an empty line counts too: a wrong key in a
// menu, the end of the exclusions in that state.
int handleInputLine(Session& s, std::string_view input) {
  DialogueStateData& state = s.conversation.dialogue;
  beginQuery(s.messages);
  Text255 line = input;
  if (!line.empty() && line[line.size() - 1] == kCR) line.truncate(line.size() - 1);
  state.endDialogueFlag = 0;
  state.commandCount = 0;
  do {
    if (state.dialogueState < DialogueState::languageAnswer) {
      if (!line.empty()) line[0] = plainUpcase(line[0]);
      runMenuCommand(s, line);
    } else {
      if (int error = runAnswer(s, line); error != 0) return error;
    }
    // Menu commands and most answers leave a file error in these fields instead of returning it,
    // so both are looked at before the next word runs.
    if (s.conversation.ioError != 0) return s.conversation.ioError;
    if (s.messages.readError != 0) return s.messages.readError;
    dropCommand(line);
    ++state.commandCount;
  } while (!line.empty() && state.commandCount < kMaxCommands);

  if (state.endDialogueFlag == 1) {
    s.conversation.replyBuffer = crMessage(s, 117);
    s.conversation.replyBuffer += "\r\r";
    s.host->write(s.conversation.replyBuffer);
    s.conversation.replyBuffer.clear();
  } else if (state.dialogueState < DialogueState::languageAnswer) {
    promptForMenu(s, state.dialogueState);
  } else {
    // Still waiting for an answer: the buffer holds the question. It is not emptied, because
    // routeDestinationAnswer relies on it to ask again.
    s.host->write(s.conversation.replyBuffer);
  }
  return 0;
}
