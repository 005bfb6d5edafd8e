/*
 * Runs zelvhost as a child process and talks to it from outside, through its log file, TCP
 * connections and signals. RunningHost forks the host, and port() waits for the log to name the
 * port, which TcpUser then needs to connect. TcpUser keeps the bytes as received and derives the
 * readable text from them through withoutTelnet. startPlugIn returns once the started process has
 * ended, so what stays resident has to be found through /proc, by parent or by program path.
 */
#include "tests/zelvhost/host_fixture.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "tests/support/run_program.h"

RunningHost::RunningHost(const TempDir& dir, std::vector<std::string> arguments, std::vector<std::string> environment,
                         rlim_t openFiles)
    : dir_(dir) {
  std::string program = programPath("zelvhost");
  // The fixed arguments go before the caller's. Port 0 lets the kernel pick a free port, so hosts
  // running side by side do not collide.
  arguments.insert(arguments.begin(), {program, "--listen", "127.0.0.1:0", "--call", "DB0BOX", "--log", dir.file("log")});
  pid_ = fork();
  if (pid_ == 0) {
    // A test that dies leaves no host behind (one would hold the test's
    // output open, and the test runner would wait for it).
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Each failing step before the host runs has its own exit code, which stop() hands back: 126
    // for the directory, 125 for the limit, 127 for execve.
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    if (openFiles != 0) {
      // Inherited descriptors would use up part of the small limit. With 0, 1 and 2 alone open, a
      // limit of 10 leaves exactly 7 free.
      for (int fd = 3; fd < 1024; ++fd) close(fd);
      rlimit limit{};
      getrlimit(RLIMIT_NOFILE, &limit);
      limit.rlim_cur = openFiles;
      if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(125);
    }
    // An ignored signal stays ignored across execve, so the host would otherwise inherit that from
    // the test runner.
    signal(SIGPIPE, SIG_DFL);
    std::vector<char*> argv, envp;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
}

RunningHost::~RunningHost() { stop(); }

int RunningHost::stop() {
  if (pid_ < 0) return -1;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  // Makes a second call, such as the destructor's after an explicit stop(), return at once instead
  // of signalling a process number that may by then belong to another process.
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunningHost::port() {
  if (!logHas("listening on 127.0.0.1:")) return -1;
  std::string log = dir_.read("log");
  // 23 is the length of the searched text, so the number runs from there to the line end. logHas
  // has already seen that newline, so the port cannot be read half written.
  std::size_t at = log.find("listening on 127.0.0.1:") + 23;
  return std::stoi(log.substr(at, log.find('\n', at) - at));
}

bool RunningHost::logHas(const std::string& text, int safetyMs) {
  // Looks every 10 ms, so the default 10000 gives 1000 looks. A log that does not exist yet counts
  // as empty.
  for (int tick = 0; tick < safetyMs / 10; ++tick) {
    std::string log = dir_.exists("log") ? dir_.read("log") : "";
    std::size_t at = log.find(text);
    if (at != std::string::npos && log.find('\n', at) != std::string::npos) return true;
    usleep(10000);
  }
  return false;
}

TcpUser::TcpUser(int port, int receiveBuffer, const std::string& from) {
  fd_ = socket(AF_INET, SOCK_STREAM, 0);
  // Has to come before connect, because the receive window's scaling is settled during the
  // handshake.
  if (receiveBuffer > 0) setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  if (!from.empty()) {
    sockaddr_in source{};
    source.sin_family = AF_INET;
    inet_pton(AF_INET, from.c_str(), &source.sin_addr);
    bind(fd_, reinterpret_cast<sockaddr*>(&source), sizeof source);
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

TcpUser::~TcpUser() { close(fd_); }

// Without MSG_NOSIGNAL, writing to a connection the host has closed would kill the test with
// SIGPIPE.
void TcpUser::send(const std::string& text) { ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL); }

std::string TcpUser::readUntil(const std::string& until, int safetyMs) {
  for (;;) {
    // The whole of raw_ is stripped again on each pass, since a Telnet command may be split
    // between two reads. shown_ therefore counts characters of the stripped text, not of raw_.
    std::string text = withoutTelnet(raw_).substr(shown_);
    // An empty `until` matches nothing, so the call reads on to the close or the timeout.
    std::size_t at = until.empty() ? std::string::npos : text.find(until);
    if (at != std::string::npos) {
      shown_ += at + until.size();
      return text.substr(0, at + until.size());
    }
    pollfd p{fd_, POLLIN, 0};
    // The time limit starts anew with each wait, so it bounds silence, not the length of the call.
    if (poll(&p, 1, safetyMs) <= 0) {
      shown_ += text.size();
      return text + "<timeout>";
    }
    char buffer[4096];
    ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n <= 0) {
      shown_ += text.size();
      return text + "<closed>";
    }
    raw_.append(buffer, static_cast<std::size_t>(n));
  }
}

std::string withoutTelnet(const std::string& raw) {
  std::string out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    auto c = static_cast<unsigned char>(raw[i]);
    // For example 255 251 1 'A' gives "A", 255 255 gives one byte 255, and 255 241 gives nothing.
    // A lone 255 at the end is dropped for now and judged again once more bytes are there.
    if (c != 255) {
      out += raw[i];
    } else if (i + 1 < raw.size() && static_cast<unsigned char>(raw[i + 1]) == 255) {
      out += raw[++i];
    } else if (i + 1 < raw.size() && static_cast<unsigned char>(raw[i + 1]) >= 251) {
      i += 2;  // a negotiation (its option byte may still be on the way)
    } else {
      ++i;
    }
  }
  return out;
}

std::vector<pid_t> descendantsOf(pid_t pid) {
  std::vector<pid_t> found;
  std::vector<pid_t> parents = {pid};
  DIR* proc = opendir("/proc");
  std::vector<std::pair<pid_t, pid_t>> all;  // pid, parent
  while (dirent* entry = readdir(proc)) {
    pid_t candidate = std::atoi(entry->d_name);
    // Names that are not numbers, such as "self", become 0 here and are skipped.
    if (candidate <= 0) continue;
    // A process may end while it is looked at: its file then reads short
    // or fails, which only leaves it out.
    std::string content;
    int fd = open(("/proc/" + std::string(entry->d_name) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    char buffer[1024];
    ssize_t got = read(fd, buffer, sizeof buffer);
    close(fd);
    if (got <= 0) continue;
    content.assign(buffer, static_cast<std::size_t>(got));
    // The command name stands in parentheses and may itself contain spaces or ')', so only the
    // last one ends it. From "812 (a) b) S 640" the rest is "S 640": state, then parent.
    std::size_t close = content.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(content.substr(close + 2));
    char state = 0;
    pid_t parent = 0;
    rest >> state >> parent;
    // A zombie has already ended and merely waits to be collected, so it does not count as
    // running.
    if (state != 'Z') all.push_back({candidate, parent});
  }
  closedir(proc);
  // parents grows during the loop, so it is walked by index: a child found for one parent is later
  // searched for children of its own. `pid` itself is not in the result.
  for (std::size_t i = 0; i < parents.size(); ++i)
    for (const auto& [child, parent] : all)
      if (parent == parents[i]) {
        found.push_back(child);
        parents.push_back(child);
      }
  return found;
}

// Runs zelvanor without arguments, as a sysop starts it beside the host;
// its resident child keeps standard error, so that goes to a file.
int startPlugIn(const TempDir& dir, const std::string& socket, std::string program) {
  if (program.empty()) program = programPath("zelvanor");
  std::string data = "ZELVDATA=" + dir.path(), host = "ZELVHOST=" + socket, errors = dir.file("plugin-errors");
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    int e = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(e, 2);
    char* argv[] = {program.data(), nullptr};
    // The program sees just these two variables and nothing of the test's own environment.
    char* envp[] = {data.data(), host.data(), nullptr};
    execve(program.c_str(), argv, envp);
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}


std::vector<pid_t> processesOf(const std::string& program) {
  std::vector<pid_t> found;
  DIR* proc = opendir("/proc");
  while (dirent* entry = readdir(proc)) {
    pid_t candidate = std::atoi(entry->d_name);
    if (candidate <= 0) continue;
    char target[4096];
    ssize_t n = readlink(("/proc/" + std::string(entry->d_name) + "/exe").c_str(), target, sizeof target - 1);
    // readlink adds no terminating zero, hence the explicit length. The link holds the resolved
    // absolute path, so `program` must be given in that form to match; processes whose link cannot
    // be read are passed over.
    if (n > 0 && std::string(target, static_cast<std::size_t>(n)) == program) found.push_back(candidate);
  }
  closedir(proc);
  return found;
}
