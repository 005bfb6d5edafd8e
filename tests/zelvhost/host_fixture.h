// zelvhost in the background for the tests, and raw TCP users of it.
//
// RunningHost starts zelvhost with --listen 127.0.0.1:0, --call DB0BOX and
// --log DIR/log before the given arguments; its log names the port. The
// destructor stops it with SIGTERM and waits. TcpUser reads what zelvhost
// sends with the Telnet negotiation taken out (IAC IAC as one 255 byte);
// every wait has a safety net of 10 seconds.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

inline constexpr int kSafetyMs = 10000;

class RunningHost {
 public:
  // `openFiles`, when set, is the limit of open descriptors zelvhost
  // starts with; it then inherits no descriptor beyond 0, 1 and 2.
  RunningHost(const TempDir& dir, std::vector<std::string> arguments, std::vector<std::string> environment = {},
              rlim_t openFiles = 0);
  ~RunningHost();
  int port();
  // Waits until a whole log line contains `text`.
  bool logHas(const std::string& text, int safetyMs = kSafetyMs);
  // Sends SIGTERM and gives the exit code (-1 for no normal exit).
  int stop();
  pid_t pid() const { return pid_; }

 private:
  const TempDir& dir_;
  pid_t pid_ = -1;
};

class TcpUser {
 public:
  // `receiveBuffer`, when set, is the socket's receive buffer: small for a
  // user whose unread output is to pile up at zelvhost.
  // `from`, when set, is the local address to connect from (127.x.y.z).
  explicit TcpUser(int port, int receiveBuffer = 0, const std::string& from = "");
  ~TcpUser();
  bool connected() const { return connected_; }
  void send(const std::string& text);
  void send(const char* bytes, std::size_t count) { send(std::string(bytes, count)); }
  // Everything up to and including `until`, or up to the end of the
  // connection ("<closed>") or the safety net ("<timeout>").
  std::string readUntil(const std::string& until, int safetyMs = kSafetyMs);
  // The bytes as they came, negotiation included.
  const std::string& raw() const { return raw_; }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  bool connected_ = false;
  std::string raw_;
  std::size_t shown_ = 0;  // of the text without negotiation, handed out so far
};

// Runs zelvanor (or `program`) without arguments beside zelvhost, as a
// sysop starts it; its resident child keeps standard error, which goes to
// DIR/plugin-errors. The exit code of the started process.
int startPlugIn(const TempDir& dir, const std::string& socket, std::string program = "");
// The text without Telnet commands.
std::string withoutTelnet(const std::string& raw);
// Processes whose parent is `pid` (and theirs), by /proc.
std::vector<pid_t> descendantsOf(pid_t pid);
// The processes that run `program` (by its path), by /proc.
std::vector<pid_t> processesOf(const std::string& program);
