/*
 * Connects to a Unix stream socket and moves whole frames over it with blocking calls.
 * connectHostSocket checks the peer before it hands out the descriptor, which the caller then owns
 * and ends with closeSocket. A stream keeps no message bounds, so reads and writes loop over
 * partial transfers, and the length in each header alone tells where the next frame starts. After
 * a broken frame that place is lost, so the connection cannot be read further.
 */
#include "zelvanor/core/host_socket.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Reads exactly `count` bytes; the number read before the end or an error.
std::size_t readExactly(int fd, char* buffer, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = ::read(fd, buffer + done, count - done);
    // A signal is no failure: the read is repeated. End of stream or an error stops the loop, and
    // the caller sees a count that is too small.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

}  // namespace

bool peerIsTrusted(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer) return false;
  return peer.uid == 0 || peer.uid == getuid();
}

int connectHostSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A path of the full size is refused too, since one byte must stay for the zero that the cleared
  // address provides.
  if (path.empty() || path.size() >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, path.data(), path.size());
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int rc;
  do {
    rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0 || !peerIsTrusted(fd)) {
    ::close(fd);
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
  // out is overwritten before the payload is complete, so use it only when the result is
  // FrameRead::frame.
  out.type = static_cast<char>(header[0]);
  out.payload.assign(payloadLength(header), '\0');
  if (readExactly(fd, out.payload.data(), out.payload.size()) != out.payload.size()) return FrameRead::broken;
  return FrameRead::frame;
}

void closeSocket(int fd) {
  if (fd >= 0) ::close(fd);
}
