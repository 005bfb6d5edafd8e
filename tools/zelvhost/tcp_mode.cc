// TCP users, each with a plug-in of its own in a process of its own. The
// logins are served by the main process for all, on its loop; a process
// starts only for a user who has logged in, and runs a loop of its own for
// that user's conversation. Every process here is a subreaper, so that the
// plug-ins stay below it and end with it.
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <string>

#include "tools/zelvhost/child_processes.h"
#include "tools/zelvhost/conversation.h"
#include "tools/zelvhost/event_loop.h"
#include "tools/zelvhost/host_log.h"
#include "tools/zelvhost/host_signals.h"
#include "tools/zelvhost/lobby.h"
#include "tools/zelvhost/one_user.h"
#include "tools/zelvhost/plugin_start.h"
#include "tools/zelvhost/serve_modes.h"
#include "tools/zelvhost/tcp_listener.h"

namespace {

constexpr int kStopWaitMs = 1200;   // for the users' processes to say goodbye
constexpr int kKillWaitMs = 500;    // for the rest to be gone
constexpr int kAcceptBurst = 64;

struct TcpHost {
  TcpHost(const HostOptions& given, int listenerFd)
      : options(given), listener(listenerFd), lobby(loop, given, [this](Arrival arrival) { arrive(arrival); }) {}

  const HostOptions& options;
  int listener;
  EventLoop loop;
  Lobby lobby;
  AcceptPacer pacer;
  std::set<pid_t> users;  // the users' processes
  pid_t parent = getpid();
  int code = 0;

  void onSignals() {
    if (hostSignals().childEnded) {
      hostSignals().childEnded = 0;
      for (pid_t ended : reapChildren()) users.erase(ended);
    }
    if (hostSignals().reopenLog) {
      hostSignals().reopenLog = 0;
      reopenHostLog();
      for (pid_t user : users) kill(user, SIGHUP);
    }
    if (hostSignals().stop) loop.stop();
  }

  void acceptNewcomers() {
    // A burst at a time, so that a crowd does not overflow the listener's queue.
    for (int burst = 0; burst < kAcceptBurst; ++burst) {
      bool broken = false;
      int fd = acceptUser(listener, pacer, broken);
      if (broken) {
        code = 1;
        loop.stop();
      }
      if (fd < 0) return;
      std::string peer = peerName(fd);
      if (users.size() >= static_cast<std::size_t>(options.maxUsers)) {
        hostLog("connection from " + peer + " refused: the service is full");
        turnAway(fd, options, "The service is full; please try again later.");
      } else {
        lobby.admit(fd, peer);
      }
    }
  }

  void arrive(Arrival& arrival) {
    if (users.size() >= static_cast<std::size_t>(options.maxUsers)) {
      hostLog("conversation refused: " + arrival.callsign + " from " + arrival.peer + ": the service is full");
      arrival.link->writeLine("The service is full; please try again later.");
      close(arrival.fd);
      return;
    }
    pid_t child = fork();
    if (child == 0) {
      // The user's process ends with zelvhost.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent) _exit(0);
      close(listener);
      lobby.abandon();
      _exit(serveOneUser(options, *arrival.link, arrival.callsign, arrival.peer));
    }
    if (child < 0) {
      hostLog("cannot start a process for " + arrival.callsign + " from " + arrival.peer);
      arrival.link->writeLine("The service is not available.");
    } else {
      users.insert(child);
    }
    close(arrival.fd);
  }

  void stopAll() {
    lobby.closeAll();
    for (pid_t user : users) kill(user, SIGTERM);
    for (int waited = 0; !users.empty() && waited < kStopWaitMs; waited += 10) {
      usleep(10000);
      for (pid_t ended : reapChildren()) users.erase(ended);
    }
    endAllChildren(kKillWaitMs);
  }
};

}  // namespace

int serveTcp(const HostOptions& options, int listener) {
  becomeSubreaper();
  TcpHost host(options, listener);
  if (!host.loop.ok()) return 1;
  host.loop.onSignal([&host] { host.onSignals(); });
  host.loop.watch(listener, EPOLLIN, [&host](std::uint32_t) { host.acceptNewcomers(); });
  if (!hostSignals().stop) host.loop.run();
  host.stopAll();
  return host.code;
}
