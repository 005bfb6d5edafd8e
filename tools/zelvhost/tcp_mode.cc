// TCP users, each with a plug-in of its own in a process of its own. The
// login is served by the main process for all; a process starts only for
// a user who has logged in.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <string>

#include "tools/zelvhost/conversation.h"
#include "tools/zelvhost/host_log.h"
#include "tools/zelvhost/host_signals.h"
#include "tools/zelvhost/lobby.h"
#include "tools/zelvhost/plugin_start.h"
#include "tools/zelvhost/serve_modes.h"
#include "tools/zelvhost/tcp_listener.h"

namespace {

constexpr int kStopWaitMs = 5000;
constexpr int kAcceptBurst = 64;

[[noreturn]] void serveOneUser(const HostOptions& options, Arrival& arrival) {
  std::unique_ptr<PluginLink> plugin = startPlugin(options);
  if (!plugin) {
    arrival.link->writeLine("The service is not available.");
    arrival.link->drain(2000);
    hostLog("conversation end: " + arrival.callsign + " from " + arrival.peer + " after 0 s: plug-in failure");
    _exit(0);
  }
  runConversation(*plugin, *arrival.link, arrival.callsign, arrival.peer, options);
  _exit(0);
}

void reap(std::set<pid_t>& children) {
  for (;;) {
    pid_t ended = waitpid(-1, nullptr, WNOHANG);
    if (ended <= 0) return;
    children.erase(ended);
  }
}

void stopAll(Lobby& lobby, std::set<pid_t>& children) {
  lobby.closeAll();
  for (pid_t child : children) kill(child, SIGTERM);
  for (int waited = 0; !children.empty() && waited < kStopWaitMs; waited += 20) {
    usleep(20000);
    reap(children);
  }
  for (pid_t child : children) kill(child, SIGKILL);
  reap(children);
}

}  // namespace

int serveTcp(const HostOptions& options, int listener) {
  pid_t parent = getpid();
  AcceptPacer pacer;
  Lobby lobby(options);
  std::set<pid_t> children;
  for (;;) {
    reap(children);
    if (hostSignals().stop) {
      stopAll(lobby, children);
      return 0;
    }
    if (hostSignals().reopenLog) {
      hostSignals().reopenLog = 0;
      reopenHostLog();
      for (pid_t child : children) kill(child, SIGHUP);
    }
    std::vector<pollfd> fds = {{listener, POLLIN, 0}};
    lobby.watch(fds);
    int ready = poll(fds.data(), fds.size(), lobby.msUntilDeadline(1000));
    if (ready < 0 && errno != EINTR) return 1;
    // Every connection that waits, a burst at a time, so that a crowd of
    // them does not overflow the listener's queue.
    for (int burst = 0; ready > 0 && fds[0].revents != 0 && burst < kAcceptBurst; ++burst) {
      bool broken = false;
      int fd = acceptUser(listener, pacer, broken);
      if (broken) return 1;
      if (fd < 0) break;
      std::string peer = peerName(fd);
      if (lobby.size() + children.size() >= static_cast<std::size_t>(options.maxUsers)) {
        hostLog("connection from " + peer + " refused: the service is full");
        turnAway(fd, options, "The service is full; please try again later.");
      } else {
        lobby.admit(fd, peer);
      }
    }
    for (Arrival& arrival : lobby.service(fds, 1)) {
      pid_t child = fork();
      if (child == 0) {
        // The user's process, and with it the plug-in's socket, ends with zelvhost.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(0);
        close(listener);
        lobby.forget();
        serveOneUser(options, arrival);
      }
      if (child < 0) {
        hostLog("cannot start a process for " + arrival.callsign + " from " + arrival.peer);
        arrival.link->writeLine("The service is not available.");
        arrival.link->flush();
      } else {
        children.insert(child);
      }
      close(arrival.fd);
    }
  }
}
