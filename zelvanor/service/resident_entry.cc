// Handler entries, with the errors that end a conversation told at the entry.
//
// A handler gives back the error that ends the conversation, or leaves the
// input or output error of a file in the conversation's ioError, or the
// read error of a language file in the messages' readError. The error ends
// the conversation only: the plug-in stays attached.
#include "zelvanor/service/resident_entry.h"

#include <cerrno>
#include <cstring>
#include <exception>

#include "common/text.h"
#include "zelvanor/core/host_link.h"
#include "zelvanor/core/session_objects.h"

namespace {

std::string failureLine(int errorNumber) {
  if (errorNumber == ENOENT) return "\rKeine Text-Files gefunden!\r";
  return "\rEin-/Ausgabefehler " + decimal(errorNumber) + " (" + std::strerror(errorNumber) + ")\r";
}

int callHandler(const HostHandlers& handlers, const EntryCall& call) {
  switch (call.entry) {
    case 1: return handlers.connect ? handlers.connect() : 0;
    case 2: return handlers.line ? handlers.line(call.line) : 0;
    case 3: return handlers.third ? handlers.third() : 0;
    default: return handlers.fourth ? handlers.fourth() : 0;
  }
}

void endConversation(Session& s, const std::string& line) {
  s.conversation.ioError = 0;
  s.messages.readError = 0;
  s.conversation.replyBuffer.clear();
  s.host->write(line);
  s.conversation.dialogue.endDialogueFlag = 1;
}

}  // namespace

std::uint8_t runHandlerEntry(Session& s, const EntryCall& call) {
  s.conversation.dialogue.endDialogueFlag = 0;
  try {
    int error = callHandler(s.host->handlers(), call);
    if (error == 0) error = s.conversation.ioError;
    if (error == 0) error = s.messages.readError;
    if (error != 0) endConversation(s, failureLine(error));
  } catch (const std::exception& error) {  // out of memory, for one
    endConversation(s, std::string("\rInterner Fehler: ") + error.what() + "\r");
  }
  s.host->sendPendingOutput();
  return call.entry == 4 ? 0 : s.conversation.dialogue.endDialogueFlag;
}
