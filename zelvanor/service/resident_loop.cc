// Staying resident: the started process ends, a detached child serves the
// host until it closes the socket.
#include "zelvanor/service/resident_loop.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "common/standard_output.h"
#include "host/host_socket.h"
#include "zelvanor/core/session.h"
#include "zelvanor/core/host_link.h"
#include "zelvanor/service/resident_entry.h"

namespace {

int endWith(const std::string& reason) {
  if (reason.empty()) return 0;
  std::fprintf(stderr, "%s\n", reason.c_str());
  return 1;
}

// Run in the forked child, which leads no process group, so setsid can give it a session of its
// own. Standard error is left alone, so endWith can still report there.
void detachFromTerminal() {
  setsid();
  int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (devNull < 0) return;
  dup2(devNull, 0);
  dup2(devNull, 1);
  close(devNull);
}

}  // namespace

int serveHost(Session& s) {
  HostLink& host = *s.host;
  int fd = host.socket();
  for (;;) {
    Frame call;
    FrameRead read = readFrame(fd, call);
    if (read == FrameRead::closed) return 0;
    if (read == FrameRead::broken) return endWith("zelvanor: the host link broke off inside a frame");
    // A frame of another type leaves this empty and ends the service just as an undecodable
    // payload does.
    std::optional<EntryCall> entry;
    if (call.type == frame::entryCall) entry = decodeEntryCall(call.payload);
    if (!entry) return endWith("zelvanor: unreadable frame from the host; leaving it");
    std::uint8_t flag = runHandlerEntry(s, *entry);
    // Tested before the reply: a link that failed while the handler ran ends with 1, and no return
    // frame is sent.
    if (host.failed()) return endWith(host.failure());
    if (!sendBytes(fd, encodeHandlerReturn(flag))) return 0;
  }
}

int stayResident(Session& s) {
  // With the signal ignored, a write to a closed socket fails and ends serveHost with 0 instead of
  // killing the process.
  signal(SIGPIPE, SIG_IGN);
  // Output still buffered at the fork would be copied into the child and could appear twice.
  flushStandardOutput();
  pid_t child = fork();
  if (child > 0) return 0;
  // Without a child (fork failed) the plug-in serves in the foreground.
  if (child == 0) detachFromTerminal();
  int code = serveHost(s);
  s.host->close();
  return code;
}
