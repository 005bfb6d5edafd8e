#include "tools/zelvhost/user_link.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr std::size_t kMaxLine = 255;

}  // namespace

void UserLink::take(char c) {
  bool wasAfterCr = afterCr_;
  afterCr_ = c == '\r';
  if (c == '\n' && wasAfterCr) return;
  if (c == '\r' || c == '\n') {
    complete_.push_back(pending_);
    pending_.clear();
    return;
  }
  if (pending_.size() < kMaxLine) pending_ += c;
}

bool UserLink::readAvailable() {
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(in_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    for (ssize_t i = 0; i < n; ++i) take(buffer[i]);
    return true;
  }
}

std::optional<std::string> UserLink::nextLine() {
  if (complete_.empty()) return std::nullopt;
  std::string line = std::move(complete_.front());
  complete_.pop_front();
  return line;
}

std::optional<std::string> UserLink::readLine() {
  for (;;) {
    if (std::optional<std::string> line = nextLine()) return line;
    if (!readAvailable()) return std::nullopt;
  }
}

void UserLink::writeRaw(std::string_view bytes) {
  std::size_t done = 0;
  while (!gone_ && done < bytes.size()) {
    // A pipe or file (standard output) is written as such once a send has
    // said it is no socket.
    ssize_t n = notSocket_ ? -1 : ::send(out_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (notSocket_ || (n < 0 && errno == ENOTSOCK)) {
      notSocket_ = true;
      n = ::write(out_, bytes.data() + done, bytes.size() - done);
    }
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) gone_ = true;
    else done += static_cast<std::size_t>(n);
  }
}

void UserLink::writeOutput(std::string_view text, int mode, const std::string& userCall,
                           const std::string& ownCall) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (mode == 1 && c == '%' && i + 1 < text.size() && (text[i + 1] == 'c' || text[i + 1] == 'y')) {
      out += text[++i] == 'c' ? userCall : ownCall;
    } else if (c == '\r') {
      out += eol_;
    } else {
      out += c;
    }
  }
  writeRaw(out);
}

void UserLink::writeLine(std::string_view text) {
  std::string out(text);
  out += eol_;
  writeRaw(out);
}
