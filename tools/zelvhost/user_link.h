// One user's connection: lines in, the plug-in's output out.
//
// In: the bytes read go through Telnet (when on) and the user's character
// set into code page 437. Lines end at CR, LF, CR LF or CR NUL; only the
// first 255 characters of a longer line count and the rest of it is
// skipped. With Telnet, NUL is nothing; IP, BRK and a Ctrl-C byte drop the
// line being typed and show again the prompt the dialogue waits on (after
// the answer to a timing mark the client asks for with it); erase
// character, erase line and the backspace and delete bytes edit the line
// being typed. When the client lets us echo, we show what it types: the
// printable characters that go into the line, BS SP BS for each one
// erased, "^C" for an interrupt, and the line end of a Return before the
// next output (which uses its own when it begins with one).
//
// Out: every CR of a text becomes the chosen line end, in prompt output
// (mode 1) "%c" becomes the user's callsign and "%y" our own; then the
// character set and Telnet. Output is queued and written as far as the
// connection takes it without waiting (`flush`); `overflowed` tells that
// more than kQueueLimit bytes wait, because the user does not read.
// Standard output (not a socket) is written to the end at once. Once the
// peer is gone, writes do nothing.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "common/charset.h"
#include "tools/zelvhost/telnet_link.h"

inline constexpr std::size_t kQueueLimit = 64 * 1024;

struct UserSide {
  std::string endOfLine = "\r\n";
  Charset charset = Charset::utf8;
  bool telnet = false;
};

class UserLink {
 public:
  UserLink(int inFd, int outFd, const UserSide& side);
  UserLink(const UserLink&) = delete;
  UserLink& operator=(const UserLink&) = delete;

  // Sends the Telnet opening, if any.
  void open();
  // One read of whatever is available; false at the end of input.
  bool readAvailable();
  // Takes bytes as if read (for tests and for readAvailable).
  void takeBytes(std::string_view bytes);
  // The next complete line already read, if any.
  std::optional<std::string> nextLine();
  std::size_t linesWaiting() const { return complete_.size(); }
  // After the end of input on a Telnet connection: a no-operation sent, so
  // that a peer that has closed the connection (not only its side of it)
  // answers with a reset, which the next write or wait sees.
  void probe();
  // Waits until a line is complete; nothing at the end of input, or after
  // `timeoutMs` (when not negative; timedOut then tells).
  std::optional<std::string> readLine(int timeoutMs = -1);
  bool timedOut() const { return timedOut_; }

  void writeOutput(std::string_view text, int mode, const std::string& userCall, const std::string& ownCall);
  // A line of the host's own: on a line of its own, followed by the line end.
  void writeLine(std::string_view text);
  // A prompt of the host's own (shown again after an interrupt).
  void writePrompt(std::string_view text);
  // Writes what the connection takes now; false once the peer is gone.
  bool flush();
  // Waits up to `ms` milliseconds for the queue to empty.
  void drain(int ms);
  bool wantsWrite() const { return !queue_.empty(); }
  bool overflowed() const { return queue_.size() > kQueueLimit; }
  bool gone() const { return gone_; }
  int inFd() const { return in_; }
  int outFd() const { return out_; }

 private:
  void takeData(std::string_view cp437);
  void interrupt();
  void echo(std::string_view cp437);
  void erase(std::size_t characters);
  void rememberPrompt(const std::string& text, int mode);
  void queue(std::string_view cp437);

  int in_, out_;
  UserSide side_;
  TelnetLink telnet_;
  InputDecoder decoder_;
  std::string pending_;  // the line being read, at most 255 characters
  std::size_t lineLength_ = 0;  // of the line being read, the skipped rest included
  std::deque<std::string> complete_;
  std::string lastPrompt_;
  std::string openLine_;  // what the output has left on the user's last line
  bool lineEndOwed_ = false;  // a Return echoed with the next output
  bool afterCr_ = false;  // an LF or NUL right after a CR ends no further line
  bool atLineStart_ = true;  // of the user's screen, as far as we know
  std::string queue_;
  bool gone_ = false;
  bool socket_ = true;
  bool timedOut_ = false;
};
