// Frames from a socket that is never waited on: each `fill` takes what the
// socket holds in one read (up to 64 KiB, so many frames at once), and
// `next` hands out the frames that are complete. A frame cut off by the end
// of the connection is `midFrame` then.
//
// With `senders` on, the socket is asked for the credentials of whoever
// sent the bytes (SO_PASSCRED), and `lastSender` is the process id of the
// last bytes read: the process that actually serves the other end, which
// may have been forked after the connection was made (so it is not the
// peer's SO_PEERCRED). The buffer holds at most one frame more than a
// read; nothing else is kept.
#pragma once

#include <sys/types.h>

#include <string>

#include "host/host_frames.h"

enum class FillResult { data, nothingYet, closed, failed };

class FrameReader {
 public:
  // Turns on the senders' credentials on `fd` when `senders`.
  FrameReader(int fd, bool senders);
  FillResult fill();
  bool next(Frame& out);
  bool midFrame() const { return buffer_.size() > start_; }
  pid_t lastSender() const { return lastSender_; }

 private:
  int fd_;
  std::string buffer_;
  std::size_t start_ = 0;  // of the frames not yet handed out
  pid_t lastSender_ = 0;
};
