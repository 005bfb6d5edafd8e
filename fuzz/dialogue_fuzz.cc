// Fuzzes the resident menu dialogue: a connect, then the input lines through
// the handler entries as the host calls them (with the fatal-error catch of
// the entries). There is no host socket, so every output call is dropped.
// Input: the first byte picks the state the dialogue starts the lines in
// (any of its states, so answers are reached at once); then lines ended by
// LF, the CR of a line kept. Entry calls 3 and 4 follow the lines.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support/fuzz_input.h"
#include "zelvanor/service/dialogue.h"
#include "zelvanor/service/dialogue_menus.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/core/host_link.h"
#include "zelvanor/service/resident_entry.h"

namespace {

constexpr DialogueState kStates[] = {
    DialogueState::mainMenu,       DialogueState::infoMenu,        DialogueState::routeMenu,
    DialogueState::languageAnswer, DialogueState::callsignAnswer,  DialogueState::frequencyAnswer,
    DialogueState::locatorAnswer,  DialogueState::prefixAnswer,    DialogueState::routeStartAnswer,
    DialogueState::routeDestinationAnswer, DialogueState::exclusionAnswer};
constexpr int kMaxLines = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  MemoryEnv memory;
  FuzzZelvanor z;
  setUpZelvanor(z, memory);
  z.host.useHandlers({[&z] { return handleConnect(z.session); },
                      [&z](std::string_view line) { return handleInputLine(z.session, line); }, {}, {}});

  runHandlerEntry(z.session, EntryCall{1, {}});
  z.conversation.dialogue.dialogueState = kStates[data[0] % std::size(kStates)];
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  for (int n = 0; n < kMaxLines && !input.empty(); ++n) {
    std::size_t end = input.find('\n');
    std::string line(input.substr(0, end));
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    runHandlerEntry(z.session, EntryCall{2, line});
    if (z.conversation.dialogue.endDialogueFlag == 1) runHandlerEntry(z.session, EntryCall{1, {}});
  }
  runHandlerEntry(z.session, EntryCall{3, {}});
  runHandlerEntry(z.session, EntryCall{4, {}});
  setEnv(nullptr);
  return 0;
}
