/*
 * Finds, opens and uses the Unix stream socket of the host link. Both the connecting and the
 * listening side build their address with addressFor and try the path with connectAnyPeer; the
 * connecting side then checks the peer's user, while the listening side takes an answer to mean
 * that the path is in use. Frames are read in two steps, header first, because the header gives
 * the payload length. Descriptors returned belong to the caller.
 */
#include "host/host_socket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "common/env.h"

namespace {

// Reads exactly `count` bytes; the number read before the end or an error.
std::size_t readExactly(int fd, char* buffer, std::size_t count) {
  std::size_t done = 0;
  // A stream read may return less than asked for, so the loop goes on from what it has; a short
  // result tells the caller that the end or an error came first.
  while (done < count) {
    ssize_t n = ::read(fd, buffer + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

bool addressFor(const std::string& path, sockaddr_un& address) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  // The path must leave room for its terminating zero, which the cleared structure supplies: a
  // path as long as sun_path is refused, one byte shorter fits.
  if (path.empty() || path.size() >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return false;
  }
  std::memcpy(address.sun_path, path.data(), path.size());
  return true;
}

// A connection to whoever listens at the path, or -1.
int connectAnyPeer(const std::string& path) {
  sockaddr_un address;
  if (!addressFor(path, address)) return -1;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int rc;
  do {
    rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::string hostSocketPath() {
  // A ZELVHOST that is set but empty is returned as it is, so it means no host and XDG_RUNTIME_DIR
  // is not tried.
  if (std::optional<std::string> path = env().variable("ZELVHOST")) return *path;
  if (std::optional<std::string> runtime = env().variable("XDG_RUNTIME_DIR"))
    if (!runtime->empty()) return *runtime + "/zelvhost.sock";
  return {};
}

bool peerIsTrusted(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer) return false;
  return peer.uid == 0 || peer.uid == getuid();
}

int connectHostSocket(const std::string& path) {
  int fd = connectAnyPeer(path);
  if (fd >= 0 && !peerIsTrusted(fd)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int listenHostSocket(const std::string& path, int backlog) {
  sockaddr_un address;
  if (!addressFor(path, address)) return -1;
  // A socket file that nobody listens on any more is left over; replace it.
  // One that someone listens on, of whatever user, stays.
  int probe = connectAnyPeer(path);
  if (probe >= 0) {
    ::close(probe);
    errno = EADDRINUSE;
    return -1;
  }
  struct stat status{};
  // lstat does not follow a symbolic link, so a link or an ordinary file is left in place and
  // makes the bind below fail.
  if (::lstat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode)) ::unlink(path.c_str());
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // bind creates the socket file with the umask applied: 0777 without 0177 is 0600, so there is no
  // moment with wider permissions before chmod. The umask belongs to the whole process, hence its
  // return right after bind.
  mode_t previous = ::umask(0177);
  bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::umask(previous);
  if (!bound || ::chmod(path.c_str(), 0600) != 0 || ::listen(fd, backlog) != 0) {
    // close may change errno, and the caller reads the reason for the failure from it.
    int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

bool sendBytes(int fd, std::string_view bytes) {
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

FrameRead readFrame(int fd, Frame& out) {
  if (fd < 0) return FrameRead::broken;
  unsigned char header[kFrameHeaderSize];
  std::size_t got = readExactly(fd, reinterpret_cast<char*>(header), sizeof header);
  if (got == 0) return FrameRead::closed;
  if (got != sizeof header) return FrameRead::broken;
  out.type = static_cast<char>(header[0]);
  // The length has 16 bits, so a peer can make us allocate 65535 bytes at most. With length 0 the
  // read returns at once and the frame has an empty payload.
  out.payload.assign(payloadLength(header), '\0');
  if (readExactly(fd, out.payload.data(), out.payload.size()) != out.payload.size()) return FrameRead::broken;
  return FrameRead::frame;
}

void closeSocket(int fd) {
  if (fd >= 0) ::close(fd);
}
