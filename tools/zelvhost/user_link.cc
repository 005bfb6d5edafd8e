#include "tools/zelvhost/user_link.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <vector>

#include "tools/zelvhost/host_signals.h"

namespace {

constexpr std::size_t kMaxLine = 255;
constexpr char kCtrlC = '\x03';

}  // namespace

// The descriptors are borrowed: nothing here closes them.
UserLink::UserLink(int inFd, int outFd, const UserSide& side)
    : in_(inFd), out_(outFd), side_(side), telnet_(side.telnet), decoder_(side.charset) {}

// Added to queue_ directly, because queue would escape the IAC bytes of the commands. The next
// flush sends it.
void UserLink::open() { queue_ += telnet_.opening(); }

void UserLink::interrupt() {
  echo("^C");
  pending_.clear();
  lineLength_ = 0;
  // On a line of its own: the user's half line stays on the screen. What
  // the protocol owes (a timing mark) has gone out before.
  queue(lastPrompt_.starts_with('\r') ? lastPrompt_ : "\r" + lastPrompt_);
}

void UserLink::echo(std::string_view cp437) {
  if (!telnet_.echoing() || gone_) return;
  queue_ += telnet_.escape(toUserCharset(cp437, side_.charset));
  atLineStart_ = false;
}

void UserLink::erase(std::size_t characters) {
  std::string rubout;
  for (std::size_t i = 0; i < characters; ++i) rubout += "\b \b";
  echo(rubout);
}

void UserLink::takeData(std::string_view bytes) {
  for (char c : bytes) {
    // NUL is a no-operation in Telnet (CR NUL included).
    if (c == '\0' && telnet_.enabled()) continue;
    bool wasAfterCr = afterCr_;
    afterCr_ = c == '\r';
    if ((c == '\n' || c == '\0') && wasAfterCr) continue;
    if (c == '\r' || c == '\n') {
      complete_.push_back(pending_);
      pending_.clear();
      lineLength_ = 0;
      // The Return we echo goes out with the answer, so that an answer that
      // begins with a line end uses that one.
      if (telnet_.echoing()) lineEndOwed_ = true;
      continue;
    }
    if (telnet_.enabled()) {
      if (c == kCtrlC) {
        interrupt();
        continue;
      }
      if (c == '\b' || c == '\x7F') {
        if (lineLength_ > 0 && lineLength_-- <= kMaxLine) {
          pending_.pop_back();
          erase(1);
        }
        continue;
      }
    }
    if (++lineLength_ <= kMaxLine) {
      pending_ += c;
      auto byte = static_cast<unsigned char>(c);
      if (byte >= 32 && byte != 127) echo(std::string_view(&c, 1));
    }
  }
}

void UserLink::takeBytes(std::string_view bytes) {
  std::vector<TelnetEvent> events;
  std::string reply;
  telnet_.receive(bytes, events, reply);
  queue_ += reply;
  for (const TelnetEvent& event : events) {
    switch (event.kind) {
      case TelnetEvent::data: takeData(decoder_.take(event.bytes)); break;
      case TelnetEvent::interrupt: interrupt(); break;
      case TelnetEvent::eraseCharacter: takeData("\b"); break;
      case TelnetEvent::eraseLine:
        erase(pending_.size());
        pending_.clear();
        lineLength_ = 0;
        break;
      case TelnetEvent::timingMark: break;  // its answer is queued; the prompt follows it
    }
  }
  flush();
}

bool UserLink::readAvailable() {
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(in_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // Nothing to read at the moment is not the end of input; a read of 0 or another error is.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (n <= 0) return false;
    takeBytes(std::string_view(buffer, static_cast<std::size_t>(n)));
    return true;
  }
}

std::optional<std::string> UserLink::nextLine() {
  if (complete_.empty()) return std::nullopt;
  std::string line = std::move(complete_.front());
  complete_.pop_front();
  atLineStart_ = true;  // the user's Return has moved on to a fresh line
  return line;
}

std::optional<std::string> UserLink::readLine(int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Lines left from an earlier read come first, before any waiting: one read may have completed
    // several.
    if (std::optional<std::string> line = nextLine()) return line;
    flush();
    int wait = -1;
    if (timeoutMs >= 0) {
      // Worked out again each round, so half lines and signals do not extend the time allowed.
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      wait = static_cast<int>(std::max<long>(0, left.count()));
    }
    pollfd ready{in_, POLLIN, 0};
    int got = poll(&ready, 1, wait);
    // A signal restarts the wait unless the host is to stop; then the caller gets nothing, with
    // timedOut_ not set by it.
    if (got < 0 && errno == EINTR && !hostSignals().stop) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) {
      timedOut_ = true;
      return std::nullopt;
    }
    if (!readAvailable()) return std::nullopt;
  }
}

// Code page 437 text with CR as the line end, to the queue.
void UserLink::queue(std::string_view cp437) {
  if (gone_ || cp437.empty()) return;
  std::string lines;
  if (lineEndOwed_ && cp437.front() != '\r') lines += side_.endOfLine;
  lineEndOwed_ = false;
  atLineStart_ = cp437.back() == '\r';
  for (char c : cp437) {
    if (c == '\r') lines += side_.endOfLine;
    else lines += c;
  }
  queue_ += telnet_.escape(toUserCharset(lines, side_.charset));
  flush();
}

void UserLink::probe() {
  if (!telnet_.enabled() || gone_) return;
  queue_ += "\xFF\xF1";  // IAC NOP
  flush();
}

bool UserLink::flush() {
  while (!gone_ && !queue_.empty()) {
    ssize_t n = -1;
    if (socket_) {
      n = ::send(out_, queue_.data(), queue_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      // The first send finds out whether the output is a socket; if not, write is used from then
      // on.
      if (n < 0 && errno == ENOTSOCK) {
        socket_ = false;
        continue;
      }
    } else {
      n = ::write(out_, queue_.data(), queue_.size());
    }
    if (n < 0 && errno == EINTR) continue;
    // True means that the peer is still there, not that the queue is empty; the rest waits for a
    // later flush.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (n <= 0) {
      gone_ = true;
      queue_.clear();
      return false;
    }
    queue_.erase(0, static_cast<std::size_t>(n));
  }
  return !gone_;
}

void UserLink::drain(int ms) {
  // Each round counts as 50 ms even when poll returns sooner, so drain(2000) makes at most 40
  // rounds.
  for (int waited = 0; wantsWrite() && !gone_ && waited < ms; waited += 50) {
    pollfd ready{out_, POLLOUT, 0};
    poll(&ready, 1, 50);
    flush();
  }
}

void UserLink::writeOutput(std::string_view text, int mode, const std::string& userCall,
                           const std::string& ownCall) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (mode == 1 && c == '%' && i + 1 < text.size() && (text[i + 1] == 'c' || text[i + 1] == 'y')) {
      out += text[++i] == 'c' ? userCall : ownCall;
    } else {
      out += c;
    }
  }
  rememberPrompt(out, mode);
  queue(out);
}

// The prompt that Ctrl-C shows again is the one the dialogue waits on: a
// prompt output whole, or else the line an output has left open (the
// question of an answer, such as the start station of a route).
void UserLink::rememberPrompt(const std::string& text, int mode) {
  std::size_t cr = text.rfind('\r');
  if (cr == std::string::npos) openLine_ += text;
  else openLine_ = text.substr(cr + 1);
  if (mode == 1) lastPrompt_ = text;
  else if (!openLine_.empty()) lastPrompt_ = "\r" + openLine_;
}

void UserLink::writeLine(std::string_view text) {
  // After a prompt such as "Callsign: " the cursor is mid-line, so a CR goes first; at a line
  // start it would leave an empty line.
  std::string out = atLineStart_ ? "" : "\r";
  out += text;
  out += '\r';
  queue(out);
}

void UserLink::writePrompt(std::string_view text) {
  lastPrompt_ = std::string(text);
  openLine_ = lastPrompt_.substr(lastPrompt_.rfind('\r') + 1);
  queue(text);
}
