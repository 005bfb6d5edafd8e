// Handler entries, with fatal errors caught at the entry.
//
// The file layer reports a read or write error on an open file through
// fatalIoError, and the language choice reports "no language file" the
// same way in resident mode (ENOENT). Both come from deep inside a report;
// while a handler runs, the hook installed here unwinds to the entry, so
// the open files close on the way and the plug-in stays attached.
#include "zelvanor/service/resident_entry.h"

#include <cerrno>
#include <cstring>
#include <exception>

#include "common/program_exit.h"
#include "common/text.h"
#include "zelvanor/core/globals.h"
#include "zelvanor/core/host_link.h"

namespace {

struct ResidentFatalError {
  int errorNumber;
};

[[noreturn]] void unwindToEntry(int errorNumber) { throw ResidentFatalError{errorNumber}; }

std::string failureLine(int errorNumber) {
  if (errorNumber == ENOENT) return "\rKeine Text-Files gefunden!\r";
  return "\rEin-/Ausgabefehler " + decimal(errorNumber) + " (" + std::strerror(errorNumber) + ")\r";
}

void callHandler(const EntryCall& call) {
  const HostLinkExtras& handlers = hostLinkExtras();
  switch (call.entry) {
    case 1:
      if (handlers.connect != nullptr) handlers.connect();
      break;
    case 2:
      if (handlers.line != nullptr) handlers.line(call.line);
      break;
    case 3:
      if (handlers.third != nullptr) handlers.third();
      break;
    default:
      if (handlers.fourth != nullptr) handlers.fourth();
      break;
  }
}

}  // namespace

std::uint8_t runHandlerEntry(const EntryCall& call) {
  zelvanor.dialogue.endDialogueFlag = 0;
  FatalHook previous = setFatalHook(unwindToEntry);
  try {
    callHandler(call);
  } catch (const ResidentFatalError& error) {
    zelvanor.replyBuffer.clear();
    hostWrite(failureLine(error.errorNumber));
    zelvanor.dialogue.endDialogueFlag = 1;
  } catch (const std::exception& error) {  // out of memory, for one
    zelvanor.replyBuffer.clear();
    hostWrite(std::string("\rInterner Fehler: ") + error.what() + "\r");
    zelvanor.dialogue.endDialogueFlag = 1;
  }
  setFatalHook(previous);
  sendHostOutput();
  return call.entry == 4 ? 0 : zelvanor.dialogue.endDialogueFlag;
}
