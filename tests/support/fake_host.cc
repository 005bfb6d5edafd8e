/*
 * Plays the host against a real plug-in process. The constructor listens before `start` forks the
 * program, so the plug-in has a socket to connect to. `attach` accepts the connection and answers
 * the opening calls in a fixed order; after that `call` drives one handler call at a time and
 * renders the replies. The methods share the connection fd_ and the child pid_, where -1 means
 * there is none.
 */
#include "tests/support/fake_host.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

#include <cstring>

#include "host/host_socket.h"
#include "tests/support/run_program.h"
#include "zelvanor/core/output_channel.h"

namespace {

constexpr int kSafetyMs = 10000;

// A hang-up also makes poll return above zero, so the read that follows sees the end at once
// instead of waiting for the limit.
bool readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, kSafetyMs) > 0;
}

std::string shown(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\r') c = '|';
  return out;
}

}  // namespace

FakeHost::FakeHost(const TempDir& dir) : dir_(dir) {
  std::string path = dir.file("host.sock");
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  // Closed on exec, so the started program does not inherit the listener.
  listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  listen(listener_, 2);
}

FakeHost::~FakeHost() {
  // The connection ends first, which gives the plug-in the chance to finish by itself; the kill is
  // for a process that waitExit has not reaped.
  pluginEnds();
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (listener_ >= 0) close(listener_);
}

void FakeHost::start(const std::vector<std::string>& environment) {
  std::string program = programPath("zelvanor");
  std::vector<std::string> env = environment;
  env.push_back("ZELVHOST=" + dir_.file("host.sock"));
  // A ZELVDATA of the caller's comes first and so wins.
  env.push_back("ZELVDATA=" + dir_.path());
  std::string out = dir_.file("stdout"), err = dir_.file("stderr");
  pid_ = fork();
  if (pid_ == 0) {
    // Exit code 126 means the directory could not be entered, 127 that the program could not be
    // started; waitExit passes them on.
    if (chdir(dir_.path().c_str()) != 0) _exit(126);
    int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int n = open("/dev/null", O_RDONLY);
    dup2(n, 0);
    dup2(o, 1);
    dup2(e, 2);
    std::vector<char*> envp;
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    char* argv[] = {program.data(), nullptr};
    execve(program.c_str(), argv, envp.data());
    _exit(127);
  }
}

bool FakeHost::acceptPlugin() {
  if (!readable(listener_)) return false;
  fd_ = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  return fd_ >= 0;
}

std::optional<InterruptCall> FakeHost::nextCall() {
  Frame frame;
  if (!readable(fd_) || readFrame(fd_, frame) != FrameRead::frame || frame.type != 'I') return std::nullopt;
  return decodeInterruptCall(frame.payload);
}

void FakeHost::answer(const Registers& registers) { sendBytes(fd_, encodeRegisters(registers)); }

// The addresses given out here are the ones `call` checks later: 0x2000 and 0x0020 join to
// 0x20000020 for C frames, 0x3000 and 0x0030 to 0x30000030 for W frames. The handle travels in the
// low byte, 0xAA00 | 7 = 0xAA07.
Registers FakeHost::goodAnswer(std::uint16_t ax) {
  switch (ax) {
    case 0xDFFF: return {kHostAnswer, 0x1234, 0, 0};
    case 0xDF02: return {kHostAnswer, 0x0020, 0, 0x2000};
    case 0xDF00: return {kHostAnswer, 0x0030, static_cast<std::uint16_t>(0xAA00 | kTestHandle), 0x3000};
    case 0xDF01: return {kHostAnswer, 0x0040, 0, 0x4000};
    default: return {kHostAnswer, 0x0050, 0, 0x5000};
  }
}

// Any other order of calls, a timeout or a lost connection gives nullopt, and so does a full
// exchange in which no call carried a block.
std::optional<RegistrationBlock> FakeHost::attach() {
  if (fd_ < 0 && !acceptPlugin()) return std::nullopt;
  std::optional<RegistrationBlock> block;
  for (std::uint16_t ax : {std::uint16_t{0xDFFF}, std::uint16_t{0xDF02}, std::uint16_t{0xDF00}, std::uint16_t{0xDF01}, std::uint16_t{0xDF05}}) {
    std::optional<InterruptCall> call = nextCall();
    if (!call || call->ax != ax) return std::nullopt;
    if (call->block) block = call->block;
    answer(goodAnswer(ax));
  }
  return block;
}

int FakeHost::waitExit() {
  int status = 0;
  for (int tick = 0; tick < kSafetyMs / 10; ++tick) {
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // The process is reaped, so its number may be used again; clearing it keeps the destructor
      // from killing a stranger.
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    usleep(10000);
  }
  // Still running after 1000 ticks of 10 ms; pid_ stays set for the destructor.
  return -2;
}

std::string FakeHost::connectOutput(const std::string& rest) { return "W00:|" + bannerLine() + "|\nC\n" + rest; }

std::string FakeHost::output() const { return dir_.read("stdout"); }

void FakeHost::sendRaw(const std::string& bytes) { sendBytes(fd_, bytes); }

std::string FakeHost::call(std::uint8_t entry, const std::string& text) {
  sendBytes(fd_, encodeEntryCall(entry, text));
  std::string seen;
  // Runs until the R frame. On trouble a marker is added to the text seen so far, so a failed
  // comparison shows how far the call got.
  for (;;) {
    Frame frame;
    if (!readable(fd_) || readFrame(fd_, frame) != FrameRead::frame) return seen + "<gone>";
    if (frame.type == 'W') {
      std::optional<OutputCall> w = decodeOutputCall(frame.payload);
      if (!w || w->routine != 0x30000030 || w->bl != kTestHandle) return seen + "<bad W>";
      seen += "W" + std::to_string(w->bh) + std::to_string(w->cl) + ":" + shown(w->text) + "\n";
    } else if (frame.type == 'C') {
      std::optional<ChannelCall> c = decodeChannelCall(frame.payload);
      if (!c || c->routine != 0x20000020 || c->bl != kTestHandle) return seen + "<bad C>";
      std::array<unsigned char, kChannelInfoSize> info{};
      std::string who = partner.empty() ? std::string(6, '\xFA') : partner;
      // The length goes first, then the characters: "DL1ABC" puts 6 at offset 10 and the text at
      // 11 to 16.
      info[10] = static_cast<unsigned char>(who.size());
      std::memcpy(info.data() + 11, who.data(), who.size());
      sendBytes(fd_, encodeChannelData(info));
      seen += "C\n";
    } else if (frame.type == 'R' && frame.payload.size() == 1) {
      return seen + "R" + std::to_string(static_cast<unsigned char>(frame.payload[0]));
    } else {
      return seen + "<unexpected " + frame.type + ">";
    }
  }
}

bool FakeHost::pluginEnds() {
  if (fd_ < 0) return true;
  // Only the sending side is shut: the plug-in sees the end of its input, while what it still
  // sends can be read and dropped until it closes. A read error or a timeout gives false.
  shutdown(fd_, SHUT_WR);
  char buffer[256];
  bool ended = false;
  while (readable(fd_)) {
    ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n <= 0) {
      ended = n == 0;
      break;
    }
  }
  close(fd_);
  fd_ = -1;
  return ended;
}
