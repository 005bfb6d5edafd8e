// A host in the test process for the real zelvanor plug-in: it listens on
// a Unix socket in a temporary directory, starts build/bin/zelvanor with
// no arguments and ZELVHOST naming that socket, and speaks the frames.
//
// Output and channel frames are checked against the routine addresses and
// the handle this host handed out; `call` renders the frames of one
// handler call as text: "W<BH><CL>:text" per output (CR shown as "|"),
// "R<BL>" for the return. Every wait has a safety net of 10 seconds. The
// destructor closes the socket, waits until the plug-in has ended, and
// kills a started process that is still there.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "host/host_frames.h"
#include "tests/support/temp_dir.h"

inline constexpr std::uint8_t kTestHandle = 7;

class FakeHost {
 public:
  explicit FakeHost(const TempDir& dir);
  ~FakeHost();

  // `environment` is given to the program before ZELVHOST and ZELVDATA (the
  // test directory), so its own ZELVDATA wins.
  void start(const std::vector<std::string>& environment = {});
  bool acceptPlugin();
  std::optional<InterruptCall> nextCall();
  void answer(const Registers& registers);
  // The answer a well-behaved host gives to a call.
  static Registers goodAnswer(std::uint16_t ax);
  // Answers the five calls well; the block of the registration call.
  std::optional<RegistrationBlock> attach();
  // Exit code of the started process (-1 when it did not exit normally).
  int waitExit();
  std::string output() const;
  pid_t pid() const { return pid_; }

  void sendRaw(const std::string& bytes);
  // One handler call; C frames are answered with `partner` at offset 10
  // (six 0xFA bytes when empty).
  std::string call(std::uint8_t entry, const std::string& line = {});
  // The user's line through entry 2.
  std::string line(const std::string& text) { return call(2, text); }
  // Closes our side and waits until the plug-in closes its side.
  bool pluginEnds();

  std::string partner = "DL1ABC";

  // What the connect entry renders as: the banner, the channel call, then `rest`.
  static std::string connectOutput(const std::string& rest);

 private:
  const TempDir& dir_;
  int listener_ = -1;
  int fd_ = -1;
  pid_t pid_ = -1;
};
