// TCP users on loopback, each with a plug-in of its own in a process of
// its own.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "tools/zelvhost/accept_retry.h"
#include "tools/zelvhost/conversation.h"
#include "tools/zelvhost/host_log.h"
#include "tools/zelvhost/plugin_start.h"
#include "tools/zelvhost/serve_modes.h"

namespace {

void serveOneUser(const HostOptions& options, int connection) {
  // Each output call is flushed as it comes; without this every answer of
  // more than one write waits for the user's acknowledgement (some 40 ms).
  int yes = 1;
  setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  UserLink user(connection, connection, options.endOfLine);
  std::optional<std::string> userCall = askCallsign(user, !options.callFromInput);
  if (!userCall) return;
  std::unique_ptr<PluginLink> plugin = startPlugin(options, false);
  if (!plugin) {
    user.writeLine("The service is not available.");
    return;
  }
  runConversation(*plugin, user, *userCall, options.ownCallsign);
}

}  // namespace

int listenTcp(const HostOptions& options) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int yes = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(options.listenPort);
  inet_pton(AF_INET, options.listenAddress.c_str(), &address.sin_addr);
  socklen_t size = sizeof address;
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0 || listen(fd, SOMAXCONN) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    close(fd);
    return -1;
  }
  hostLog("listening on " + options.listenAddress + ":" + std::to_string(ntohs(address.sin_port)));
  return fd;
}

int serveTcp(const HostOptions& options) {
  int listener = listenTcp(options);
  if (listener < 0) {
    hostLog("cannot listen on " + options.listenAddress);
    return 1;
  }
  signal(SIGCHLD, SIG_IGN);  // user processes are reaped by the system
  pid_t parent = getpid();
  AcceptPacer pacer;
  for (;;) {
    int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) {
      int error = errno;
      if (pacer.failed(error) != AcceptRetry::never) continue;
      hostLog(std::string("accept failed: ") + std::strerror(error));
      return 1;
    }
    pacer.succeeded();
    pid_t child = fork();
    if (child == 0) {
      // The user's process, and with it the plug-in's socket, ends with zelvhost.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent) _exit(0);
      signal(SIGCHLD, SIG_DFL);
      close(listener);
      serveOneUser(options, connection);
      close(connection);
      _exit(0);
    }
    if (child < 0) hostLog("cannot start a process for a user");
    close(connection);
  }
}
