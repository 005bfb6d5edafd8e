// A plug-in that dies in the middle of a conversation: it attaches on
// $ZELVHOST like the real one (the started process ends, a child serves),
// answers the connect entry with "Hello." and a return of 0, and on the
// first line entry sends "Half a line" and exits without returning. Anything
// else from the host, or the host closing the socket, ends it too.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "host/host_frames.h"
#include "host/host_socket.h"

namespace {

std::optional<Registers> interrupt(int fd, std::uint16_t ax, const RegistrationBlock* block) {
  Frame answer;
  if (!sendBytes(fd, encodeInterruptCall(ax, block)) || readFrame(fd, answer) != FrameRead::frame ||
      answer.type != frame::registers)
    return std::nullopt;
  std::optional<Registers> registers = decodeRegisters(answer.payload);
  if (!registers || registers->ax != kHostAnswer) return std::nullopt;
  return registers;
}

bool say(int fd, const Registers& output, const std::string& text) {
  OutputCall call;
  call.routine = output.esBx();
  call.bl = static_cast<std::uint8_t>(output.cx & 0xFF);
  call.text = text;
  return sendBytes(fd, encodeOutputCall(call));
}

}  // namespace

int main() {
  const char* path = std::getenv("ZELVHOST");
  int fd = connectHostSocket(path != nullptr ? path : "");
  if (fd < 0) return 2;
  RegistrationBlock block{};
  block[2] = 1;  // entry 1 at 0000:0001
  block[6] = 2;  // entry 2 at 0000:0002
  std::optional<Registers> output;
  bool attached = interrupt(fd, 0xDFFF, nullptr) && interrupt(fd, 0xDF02, nullptr) &&
                  (output = interrupt(fd, 0xDF00, &block)) && interrupt(fd, 0xDF01, nullptr) &&
                  interrupt(fd, 0xDF05, nullptr);
  if (!attached) return 3;
  pid_t child = fork();
  if (child != 0) return child > 0 ? 0 : 4;
  for (;;) {
    Frame message;
    if (readFrame(fd, message) != FrameRead::frame || message.type != frame::entryCall) _exit(0);
    std::optional<EntryCall> entry = decodeEntryCall(message.payload);
    if (!entry || entry->entry != 1) {
      say(fd, *output, "Half a line\r");
      _exit(1);
    }
    if (!say(fd, *output, "Hello.\r") || !sendBytes(fd, encodeHandlerReturn(0))) _exit(0);
  }
}
