// Fuzzes what a user's connection sends zelvhost: Telnet commands and
// negotiation, the three character sets, line ends, editing keys and long
// lines, through the user link the login and the conversation read from.
// Input: one byte choosing the character set, whether Telnet is on and
// whether the client has let us echo, then the bytes of the connection, fed
// in pieces of fuzzed sizes.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/zelvhost/user_link.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return 0;
  const Charset sets[] = {Charset::cp437, Charset::utf8, Charset::latin1};
  UserSide side{"\r\n", sets[data[0] % 3], (data[0] & 4) != 0};
  {
    UserLink user(ends[0], ends[0], side);
    user.open();
    user.writeOutput("\r%c de %y >", 1, "DL1ABC", "DB0BOX");
    if (data[0] & 8) user.takeBytes("\xFF\xFD\x01");  // DO ECHO: we echo from here on
    std::size_t at = 1;
    while (at < size) {
      std::size_t piece = 1 + data[at] % 64;
      std::string bytes(reinterpret_cast<const char*>(data) + at, std::min(piece, size - at));
      at += bytes.size();
      user.takeBytes(bytes);
      while (std::optional<std::string> line = user.nextLine()) {
        if (line->size() > 255) __builtin_trap();  // a line is never longer
        user.writeOutput(*line + "\r", 0, "DL1ABC", "DB0BOX");
      }
      char drain[4096];
      while (recv(ends[1], drain, sizeof drain, MSG_DONTWAIT) > 0) {
      }
    }
  }
  close(ends[0]);
  close(ends[1]);
  return 0;
}
