/*
 * Gathers the bytes of a stream socket in one buffer and cuts them into frames. fill makes one
 * non-blocking read and appends what came; next then steps start_ over one complete frame per
 * call. As one read can bring several frames, a caller repeats next until it gives false before it
 * fills again.
 */
#include "host/frame_reader.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr std::size_t kReadSize = 64 * 1024;

}  // namespace

FrameReader::FrameReader(int fd, bool senders) : fd_(fd) {
  int yes = 1;
  if (senders && fd >= 0) setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &yes, sizeof yes);
}

FillResult FrameReader::fill() {
  if (fd_ < 0) return FillResult::failed;
  char data[kReadSize];
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
  iovec piece{data, sizeof data};
  msghdr message{};
  message.msg_iov = &piece;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  ssize_t n;
  do {
    n = recvmsg(fd_, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? FillResult::nothingYet : FillResult::failed;
  if (n == 0) return FillResult::closed;
  for (cmsghdr* part = CMSG_FIRSTHDR(&message); part != nullptr; part = CMSG_NXTHDR(&message, part)) {
    if (part->cmsg_level != SOL_SOCKET || part->cmsg_type != SCM_CREDENTIALS) continue;
    ucred sender{};
    std::memcpy(&sender, CMSG_DATA(part), sizeof sender);
    if (sender.pid > 0) lastSender_ = sender.pid;
  }
  // Bytes already handed out are dropped once per read, not once per frame, so many small frames
  // do not each shift the buffer.
  buffer_.erase(0, start_);
  start_ = 0;
  buffer_.append(data, static_cast<std::size_t>(n));
  return FillResult::data;
}

bool FrameReader::next(Frame& out) {
  std::size_t held = buffer_.size() - start_;
  if (held < kFrameHeaderSize) return false;
  std::size_t length = payloadLength(reinterpret_cast<const unsigned char*>(buffer_.data() + start_));
  // A header announcing 5 bytes needs 8 held; with 7, start_ stays put and the same header is read
  // again after the next fill.
  if (held < kFrameHeaderSize + length) return false;
  out.type = buffer_[start_];
  out.payload.assign(buffer_, start_ + kFrameHeaderSize, length);
  start_ += kFrameHeaderSize + length;
  return true;
}
