// Fuzzes the host link's frames: every decoder on a fuzzed payload, and the
// resident loop reading a fuzzed stream of frames from a socket, the entry
// calls running the dialogue and the channel answers read in between.
// Input: the bytes the host sends, as they come down the socket.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

#include "fuzz/support/fuzz_input.h"
#include "host/host_frames.h"
#include "host/host_socket.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/core/host_link.h"
#include "zelvanor/service/dialogue.h"
#include "zelvanor/service/resident_entry.h"
#include "zelvanor/service/resident_loop.h"

namespace {

void decodeAll(std::string_view payload) {
  decodeInterruptCall(payload);
  decodeRegisters(payload);
  if (auto entry = decodeEntryCall(payload)) encodeEntryCall(entry->entry, entry->line);
  if (auto output = decodeOutputCall(payload)) encodeOutputCall(*output);
  if (auto channel = decodeChannelCall(payload)) encodeChannelCall(*channel);
  if (auto info = decodeChannelData(payload)) encodeChannelData(*info);
  decodeHandlerReturn(payload);
}

void serveStream(std::string_view bytes) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) __builtin_trap();
  int plugin = ends[0], host = ends[1];
  if (!sendBytes(host, bytes)) __builtin_trap();
  shutdown(host, SHUT_WR);
  // The host side reads whatever the plug-in sends, so it never blocks.
  std::thread drain([host] {
    char buffer[4096];
    while (read(host, buffer, sizeof buffer) > 0) {
    }
  });

  MemoryEnv memory;
  FuzzZelvanor z;
  setUpZelvanor(z, memory);
  z.host.useHandlers({[&z] { return handleConnect(z.session); },
                      [&z](std::string_view line) { return handleInputLine(z.session, line); }, {}, {}});
  z.host.useSocket(plugin);
  serveHost(z.session);
  z.host.useSocket(-1);
  close(plugin);
  drain.join();
  close(host);
  setEnv(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  decodeAll(bytes);
  if (size >= kFrameHeaderSize) payloadLength(data);
  serveStream(bytes);
  return 0;
}
