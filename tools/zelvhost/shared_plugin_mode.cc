// TCP users served one at a time by the one plug-in that attached by
// itself on the plug-in socket. Logins run beside the conversation; the
// plug-in is taken only by a user who has logged in, and released when
// that conversation ends for whatever reason. Nothing here waits on a
// user's socket.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "host/host_socket.h"
#include "host/host_socket_path.h"
#include "tools/zelvhost/conversation.h"
#include "tools/zelvhost/host_log.h"
#include "tools/zelvhost/host_signals.h"
#include "tools/zelvhost/lobby.h"
#include "tools/zelvhost/serve_modes.h"
#include "tools/zelvhost/tcp_listener.h"

namespace {

struct SharedHost {
  explicit SharedHost(const HostOptions& given) : options(given), lobby(given) {}
  const HostOptions& options;
  Lobby lobby;
  std::unique_ptr<PluginLink> plugin;
  // The user holding the plug-in.
  std::optional<Arrival> user;
  std::unique_ptr<Conversation> conversation;
  AcceptPacer pacer;

  std::size_t users() const { return lobby.size() + (user ? 1 : 0); }

  void endUser() {
    conversation.reset();
    if (user) close(user->fd);
    user.reset();
  }

  void dropPlugin() {
    plugin.reset();
    hostLog("plug-in detached");
  }

  void acceptPlugin(int listener) {
    bool broken = false;
    int fd = acceptUser(listener, pacer, broken);
    if (fd < 0) return;
    if (plugin || !peerIsTrusted(fd)) {
      hostLog(plugin ? "a second plug-in was refused" : "plug-in of another user refused");
      sendBytes(fd, encodeRegisters(Registers{}));
      closeSocket(fd);
      return;
    }
    auto candidate = std::make_unique<PluginLink>(fd);
    if (candidate->attach()) {
      plugin = std::move(candidate);
      hostLog("plug-in attached");
    }
  }

  // False when no connection was waiting.
  bool acceptNewcomer(int listener, bool& broken) {
    int fd = acceptUser(listener, pacer, broken);
    if (fd < 0) return false;
    std::string peer = peerName(fd);
    std::string refusal = !plugin                                                    ? "The service is not available."
                          : user                                                     ? "The service is busy; please try again later."
                          : users() >= static_cast<std::size_t>(options.maxUsers) ? "The service is full; please try again later."
                                                                                     : "";
    if (!refusal.empty()) {
      hostLog("connection from " + peer + " refused: " + refusal);
      turnAway(fd, options, refusal);
      return true;
    }
    lobby.admit(fd, peer);
    return true;
  }

  void arrive(Arrival& arrival) {
    if (user || !plugin) {
      std::string refusal = plugin ? "The service is busy; please try again later." : "The service is not available.";
      hostLog("conversation refused: " + arrival.callsign + " from " + arrival.peer + ": " + refusal);
      arrival.link->writeLine(refusal);
      arrival.link->flush();
      close(arrival.fd);
      return;
    }
    user = std::move(arrival);
    conversation = std::make_unique<Conversation>(*plugin, *user->link, user->callsign, user->peer, options, false);
    conversation->begin();
  }

  // After each step of the conversation: a plug-in that failed goes, an
  // ended conversation releases the plug-in.
  void settle() {
    if (!conversation || !conversation->ended()) return;
    bool failed = *conversation->ended() == ConversationEnd::pluginFailure;
    endUser();
    if (failed) dropPlugin();
  }

  void stop() {
    lobby.closeAll();
    if (conversation) conversation->stop();
    endUser();
  }
};

}  // namespace

int serveSharedPlugin(const HostOptions& options, int userListener, int pluginListener) {
  SharedHost host(options);
  for (;;) {
    if (hostSignals().stop) {
      host.stop();
      return 0;
    }
    if (hostSignals().reopenLog) {
      hostSignals().reopenLog = 0;
      reopenHostLog();
    }
    std::vector<pollfd> fds = {{pluginListener, POLLIN, 0}, {userListener, POLLIN, 0}, {-1, POLLIN, 0}, {-1, POLLIN, 0}};
    if (host.plugin) fds[2].fd = host.plugin->fd();
    if (host.user) {
      fds[3].fd = host.user->fd;
      if (host.user->link->wantsWrite()) fds[3].events |= POLLOUT;
    }
    host.lobby.watch(fds);
    int timeout = host.lobby.msUntilDeadline(1000);
    if (host.conversation) timeout = host.conversation->msUntilIdle(timeout);
    int ready = poll(fds.data(), fds.size(), timeout);
    if (ready < 0 && errno != EINTR) return 1;
    if (ready > 0) {
      if (fds[2].revents != 0 && host.plugin) {
        // An idle plug-in speaks only when it goes away.
        if (host.conversation) host.conversation->pluginSpoke();
        host.settle();
        if (host.plugin) host.dropPlugin();
      }
      if (fds[0].revents != 0) host.acceptPlugin(pluginListener);
      bool broken = false;
      // A burst at a time, so that a crowd does not overflow the listener's queue.
      for (int burst = 0; fds[1].revents != 0 && burst < 64 && !broken; ++burst)
        if (!host.acceptNewcomer(userListener, broken)) break;
      if (broken) return 1;
      if (host.conversation && (fds[3].revents & POLLOUT)) host.conversation->onWritable();
      if (host.conversation && (fds[3].revents & (POLLIN | POLLHUP | POLLERR))) host.conversation->onInput();
      host.settle();
    }
    for (Arrival& arrival : host.lobby.service(fds, 4)) host.arrive(arrival);
    host.settle();
    if (host.conversation) host.conversation->checkIdle();
    host.settle();
  }
}
