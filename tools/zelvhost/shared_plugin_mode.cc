// TCP users served one at a time by the one plug-in that attached by
// itself on the plug-in socket.
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "host/host_socket.h"
#include "host/host_socket_path.h"
#include "tools/zelvhost/accept_retry.h"
#include "tools/zelvhost/callsign.h"
#include "tools/zelvhost/conversation.h"
#include "tools/zelvhost/host_log.h"
#include "tools/zelvhost/serve_modes.h"

namespace {

struct SharedHost {
  explicit SharedHost(const HostOptions& given) : options(given) {}
  const HostOptions& options;
  std::unique_ptr<PluginLink> plugin;
  int userFd = -1;
  std::unique_ptr<UserLink> user;
  std::string userCall;
  bool connected = false;  // the connect entry was made for this user
  AcceptPacer pacer;

  // A connection on `listener`, or -1 (after a pause when we are short of
  // descriptors, so that the ready listener does not spin the loop).
  int acceptFrom(int listener) {
    int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) pacer.failed(errno);
    else pacer.succeeded();
    return fd;
  }

  void endUser() {
    if (userFd >= 0) close(userFd);
    userFd = -1;
    user.reset();
    connected = false;
  }

  void dropPlugin(bool tellUser) {
    if (tellUser && user) tellPluginGone(*user);
    plugin.reset();
    if (tellUser) endUser();
    hostLog("plug-in detached");
  }

  void acceptPlugin(int listener) {
    int fd = acceptFrom(listener);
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

  void acceptUser(int listener) {
    int fd = acceptFrom(listener);
    if (fd < 0) return;
    UserLink newcomer(fd, fd, options.endOfLine);
    if (userFd >= 0 || !plugin) {
      newcomer.writeLine(userFd >= 0 ? "The service is busy; please try again later." : "The service is not available.");
      close(fd);
      return;
    }
    userFd = fd;
    user = std::make_unique<UserLink>(fd, fd, options.endOfLine);
    if (!options.callFromInput) user->writeOutput("Callsign: ", 0, {}, {});
  }

  // Runs whatever lines the user has sent.
  void serveUser() {
    if (!user->readAvailable()) {
      endUser();
      return;
    }
    while (user && plugin) {
      std::optional<std::string> line = user->nextLine();
      if (!line) return;
      std::optional<std::uint8_t> flag;
      if (userCall.empty() || !connected) {
        std::optional<std::string> checked = checkedCallsign(*line);
        if (!checked) {
          user->writeLine("Invalid callsign.");
          endUser();
          return;
        }
        userCall = *checked;
        connected = true;
        flag = plugin->callEntry(1, {}, *user, userCall, options.ownCallsign);
      } else {
        flag = plugin->callEntry(2, *line, *user, userCall, options.ownCallsign);
      }
      if (!flag) dropPlugin(true);
      else if (*flag == 1 || user->gone()) endUser();
    }
  }
};

}  // namespace

int serveSharedPlugin(const HostOptions& options) {
  std::string path = hostSocketPath();
  int pluginListener = listenHostSocket(path, 4);
  if (pluginListener < 0) {
    hostLog("cannot listen on the plug-in socket " + (path.empty() ? std::string("(ZELVHOST unset)") : path));
    return 1;
  }
  int userListener = listenTcp(options);
  if (userListener < 0) {
    hostLog("cannot listen on " + options.listenAddress);
    unlink(path.c_str());
    return 1;
  }
  SharedHost host(options);
  for (;;) {
    pollfd fds[4] = {{pluginListener, POLLIN, 0}, {userListener, POLLIN, 0}, {-1, POLLIN, 0}, {-1, POLLIN, 0}};
    if (host.plugin) fds[2].fd = host.plugin->fd();
    if (host.user) fds[3].fd = host.userFd;
    if (poll(fds, 4, -1) < 0) continue;
    if (fds[2].revents != 0) host.dropPlugin(true);  // an idle plug-in speaks only when it goes away
    if (fds[0].revents != 0) host.acceptPlugin(pluginListener);
    if (fds[1].revents != 0) host.acceptUser(userListener);
    if (fds[3].revents != 0 && host.user) host.serveUser();
    if (!host.user) host.userCall.clear();
  }
}
