/*
 * Starts a program as a child and turns its connection on a one-off socket into an attached
 * PluginLink. The parent makes the directory, the listener and the error pipe before it forks,
 * then polls for the connection while watching for the child's early end. Once connected, the peer
 * must pass peerIsTrusted and finish its registration before the link is given out. On each way
 * out after the fork the started process is waited for, so it leaves no zombie.
 */
#include "tools/zelvhost/plugin_start.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/host_socket.h"
#include "tools/zelvhost/host_log.h"
#include "tools/zelvhost/host_signals.h"

namespace {

// 300 ticks of 100 ms make 30 seconds for the connection; attach() then gets the same 30,000 ms
// afresh for the registration.
constexpr int kAttachTicks = 300;  // of 100 ms: a safety net, not a protocol timeout

// mkdtemp writes the name it chose over the X's in the string itself. An empty result means
// failure.
std::string privateDirectory() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/zelvhost.XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

[[noreturn]] void runProgram(const HostOptions& options, const std::string& socketPath, int errors) {
  resetHostSignals();
  int devNull = open("/dev/null", O_RDWR);
  dup2(devNull, 0);
  dup2(devNull, 1);
  // The copy made by dup2 lacks the close-on-exec flag, so descriptor 2 survives execv while both
  // original pipe ends close.
  dup2(errors, 2);
  setenv("ZELVHOST", socketPath.c_str(), 1);
  if (options.dataDirectory) setenv("ZELVDATA", options.dataDirectory->c_str(), 1);
  if (options.ownLocator) setenv("OWNQTH", options.ownLocator->c_str(), 1);
  std::vector<std::string> arguments = options.program;
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // execv does not search PATH, so the program must be given as a path. If it fails, _exit leaves
  // without running the parent's exit handlers in the child.
  execv(argv[0], argv.data());
  _exit(127);
}

// Waits for the program's connection; -1 when it ended or took too long.
int awaitConnection(int listener, pid_t pid, PluginLink& errors) {
  for (int tick = 0; tick < kAttachTicks && !hostSignals().stop; ++tick) {
    pollfd ready{listener, POLLIN, 0};
    if (poll(&ready, 1, 100) > 0) return accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    int status = 0;
    pid_t ended = waitpid(pid, &status, WNOHANG);
    // A negative result means there is no such child left to wait for; status is not filled in
    // then, so no exit code is logged.
    if (ended == pid || ended < 0) {
      errors.logErrors(500);
      hostLog("plug-in program ended without attaching" +
              (ended == pid && WIFEXITED(status) ? " (exit code " + std::to_string(WEXITSTATUS(status)) + ")"
                                                  : std::string()));
      return -1;
    }
  }
  hostLog(hostSignals().stop ? "service stopping before the plug-in attached" : "plug-in program did not attach");
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

}  // namespace

std::unique_ptr<PluginLink> startPlugin(const HostOptions& options) {
  std::string directory = privateDirectory();
  if (directory.empty()) {
    hostLog("cannot make a private socket directory");
    return nullptr;
  }
  std::string socketPath = directory + "/plugin.sock";
  int listener = listenHostSocket(socketPath, 1);
  int errorPipe[2] = {-1, -1};
  // Forks only when both the listener and the pipe exist; otherwise pid is -1 and the steps below
  // just clean up.
  pid_t pid = listener < 0 || pipe2(errorPipe, O_CLOEXEC) != 0 ? -1 : fork();
  if (pid == 0) runProgram(options, socketPath, errorPipe[1]);
  // While the parent held the writing end, the pipe would never report its end.
  if (errorPipe[1] >= 0) close(errorPipe[1]);
  // Until the plug-in has attached, its errors are read here.
  PluginLink errors(-1, errorPipe[0]);
  int fd = pid > 0 ? awaitConnection(listener, pid, errors) : -1;
  if (listener < 0 || pid < 0) hostLog(std::string("cannot start the plug-in program: ") + std::strerror(errno));
  if (listener >= 0) close(listener);
  // A connection already accepted does not need the path. The socket goes first because rmdir
  // removes only an empty directory.
  unlink(socketPath.c_str());
  rmdir(directory.c_str());
  if (fd < 0) return nullptr;
  auto plugin = std::make_unique<PluginLink>(fd, errors.releaseErrors());
  bool trusted = peerIsTrusted(fd);
  if (!trusted) hostLog("plug-in runs as another user; refused");
  if (!trusted || !plugin->attach(kAttachTicks * 100)) {
    // A refused program would go on in command-line mode; it must not outlive us.
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return nullptr;
  }
  // The started process ends once it has attached; its resident child serves us.
  waitpid(pid, nullptr, 0);
  return plugin;
}
