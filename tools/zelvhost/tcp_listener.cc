/*
 * Opens the listening socket and takes users from it one at a time. serveTcp polls the descriptor
 * that listenTcp returns and calls acceptUser in bursts until it gives -1. That loop depends on
 * the listener being non-blocking. Both functions hand ownership of the descriptor they return to
 * the caller.
 */
#include "tools/zelvhost/tcp_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/zelvhost/host_log.h"

int listenTcp(const HostOptions& options, std::string& error) {
  std::string shown = options.listenIpv6 ? "[" + options.listenAddress + "]" : options.listenAddress;
  int family = options.listenIpv6 ? AF_INET6 : AF_INET;
  // Non-blocking, so that accept4 gives EAGAIN when no connection waits; a blocking listener would
  // hang the whole service at the end of a burst.
  int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  sockaddr_storage address{};
  socklen_t size = 0;
  if (options.listenIpv6) {
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(options.listenPort);
    inet_pton(AF_INET6, options.listenAddress.c_str(), &v6->sin6_addr);
    size = sizeof *v6;
  } else {
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    v4->sin_family = AF_INET;
    v4->sin_port = htons(options.listenPort);
    inet_pton(AF_INET, options.listenAddress.c_str(), &v4->sin_addr);
    size = sizeof *v4;
  }
  int yes = 1;
  // Lets a restarted host bind its port while old connections on it are still in TIME_WAIT.
  if (fd >= 0) setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  // The chain stops at the first call that fails, so errno belongs to that call. getsockname
  // overwrites address with what was really bound: with listenPort 0 the system picks a port, and
  // that one is logged.
  if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0 || listen(fd, SOMAXCONN) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    error = "cannot listen on " + shown + " port " + std::to_string(options.listenPort) + ": " + std::strerror(errno);
    // Closed after the message is built, because close may change errno.
    if (fd >= 0) close(fd);
    return -1;
  }
  unsigned short port = options.listenIpv6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port)
                                           : ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
  hostLog("listening on " + shown + ":" + std::to_string(port));
  return fd;
}

int acceptUser(int listener, AcceptPacer& pacer, bool& broken) {
  int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd >= 0) {
    pacer.succeeded();
    // Each output goes out as it comes; without this an answer of more than
    // one write waits for the user's acknowledgement (some 40 ms).
    int yes = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    return fd;
  }
  // Kept at once, since the calls that follow may change errno.
  int error = errno;
  // An empty queue is the normal end of a burst and is not reported to the pacer as a failure.
  if (error == EAGAIN || error == EWOULDBLOCK) return -1;
  // Other answers of the pacer leave broken as it was, so serveTcp ends this burst and polls
  // again.
  if (pacer.failed(error) == AcceptRetry::never) {
    hostLog(std::string("accept failed: ") + std::strerror(error));
    broken = true;
  }
  return -1;
}
