// load_run: many users at once through zelvhost --listen on loopback.
//
//   load_run ZELVHOST ZELVANOR DATA USERS QUERIES CALLSIGN...
//
// Starts ZELVHOST on a free loopback port with ZELVANOR as the plug-in
// (one per user) on the station database in DATA, then lets USERS users
// connect at once; each gives a callsign, opens the information menu and
// asks QUERIES station reports, one after the other, of the CALLSIGNs in
// turn (each user starting at a different one). Every answer is compared
// byte for byte with what `ZELVANOR CALLSIGN` writes on the command line in
// DATA (without the banner). Prints one line: the answers checked and
// wrong, queries per second over the whole run, and the median and 99th
// percentile of the time from a query's line to the end of its answer.
// Exit code 0 only when every answer was right.
//
// The client speaks plain lines. Should the host open a Telnet
// negotiation, every option it offers or asks for is refused and the
// negotiation bytes are taken out of the answers; the host is asked for
// code page 437 and room for USERS users.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned char kIac = 255, kDont = 254, kDo = 253, kWont = 252, kWill = 251, kSb = 250, kSe = 240;
const std::string kPromptEnd = " de LOADBOX >";

// Output of a program run in `directory` (standard error dropped).
std::string runAndCapture(const std::vector<std::string>& argv, const std::string& directory) {
  int pipes[2];
  if (pipe(pipes) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipes[1], 1);
    close(pipes[0]);
    close(pipes[1]);
    if (chdir(directory.c_str()) != 0) _exit(126);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(pipes[1]);
  std::string out;
  char block[4096];
  for (ssize_t n; (n = read(pipes[0], block, sizeof block)) > 0;) out.append(block, static_cast<std::size_t>(n));
  close(pipes[0]);
  waitpid(pid, nullptr, 0);
  return out;
}

int freePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  bind(fd, reinterpret_cast<sockaddr*>(&address), size);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  close(fd);
  return ntohs(address.sin_port);
}

int connectTo(int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<unsigned short>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  int yes = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  return fd;
}

// One user's connection: lines out, text in, Telnet negotiation refused.
class Connection {
 public:
  explicit Connection(int fd) : fd_(fd) {}
  ~Connection() { close(fd_); }
  bool send(const std::string& text) { return write(fd_, text.data(), text.size()) == static_cast<ssize_t>(text.size()); }
  // Reads until the text received so far ends with `end`; false on a
  // closed connection or after 20 seconds.
  bool readUntil(const std::string& end, std::string& text) {
    text.clear();
    while (!text.ends_with(end)) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 20000) != 1) return false;
      unsigned char block[8192];
      ssize_t n = read(fd_, block, sizeof block);
      if (n <= 0) return false;
      for (ssize_t i = 0; i < n; ++i) take(block[i], text);
    }
    return true;
  }

 private:
  void take(unsigned char c, std::string& text) {
    switch (state_) {
      case State::data:
        if (c == kIac) state_ = State::command; else text += static_cast<char>(c);
        return;
      case State::command:
        if (c == kIac) { text += static_cast<char>(c); state_ = State::data; }
        else if (c >= kWill && c <= kDont) { verb_ = c; state_ = State::option; }
        else if (c == kSb) state_ = State::sub;
        else state_ = State::data;
        return;
      case State::option: {
        unsigned char refusal[3] = {kIac, verb_ == kWill || verb_ == kWont ? kDont : kWont, c};
        if (verb_ == kWill || verb_ == kDo) (void)!write(fd_, refusal, sizeof refusal);
        state_ = State::data;
        return;
      }
      case State::sub: if (c == kIac) state_ = State::subIac; return;
      case State::subIac: state_ = c == kSe ? State::data : State::sub; return;
    }
  }
  enum class State { data, command, option, sub, subIac };
  int fd_;
  State state_ = State::data;
  unsigned char verb_ = 0;
};

struct Totals {
  std::mutex lock;
  std::vector<double> latencies;  // ms
  long checked = 0;
  long wrong = 0;
  long failedUsers = 0;
  std::string firstProblem;
};

void runUser(int port, int user, int queries, const std::vector<std::string>& calls,
             const std::map<std::string, std::string>& expected, Totals& totals) {
  std::vector<double> latencies;
  long checked = 0, wrong = 0;
  std::string problem;
  auto finish = [&](bool failed) {
    std::lock_guard<std::mutex> guard(totals.lock);
    totals.latencies.insert(totals.latencies.end(), latencies.begin(), latencies.end());
    totals.checked += checked;
    totals.wrong += wrong;
    totals.failedUsers += failed ? 1 : 0;
    if (totals.firstProblem.empty()) totals.firstProblem = problem;
  };
  int fd = connectTo(port);
  if (fd < 0) return finish(true);
  Connection c(fd);
  char callsign[16];
  std::snprintf(callsign, sizeof callsign, "W1U%02d", user % 100);
  std::string text, infoPrompt;
  if (!c.readUntil("Callsign: ", text) || !c.send(std::string(callsign) + "\r\n") || !c.readUntil(kPromptEnd, text) ||
      !c.send("I\r\n") || !c.readUntil(kPromptEnd, infoPrompt)) {
    problem = "user " + std::to_string(user) + " did not get the information menu";
    return finish(true);
  }
  for (int q = 0; q < queries; ++q) {
    const std::string& call = calls[static_cast<std::size_t>(user + q) % calls.size()];
    auto begin = Clock::now();
    if (!c.send("C " + call + "\r\n") || !c.readUntil(infoPrompt, text)) {
      problem = "user " + std::to_string(user) + " lost the connection";
      return finish(true);
    }
    latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    ++checked;
    // The empty line that ends the report on the command line is here the
    // line end before the menu prompt, which begins a line of its own.
    if (text.substr(0, text.size() - infoPrompt.size()) + "\r\n" != expected.at(call)) {
      ++wrong;
      if (problem.empty()) problem = "wrong answer for " + call + ":\n" + text;
    }
  }
  c.send("Q\r\n");
  c.readUntil("\r\n", text);
  finish(false);
}

pid_t startHost(const std::string& zelvhost, const std::string& zelvanor, const std::string& data, int port,
                int users) {
  pid_t pid = fork();
  if (pid == 0) {
    std::string listen = "127.0.0.1:" + std::to_string(port);
    std::vector<std::string> argv = {zelvhost, "--listen", listen, "--call", "LOADBOX", "--data", data};
    // Code page 437 as the command line writes it, and room for every user
    // and the probe that waits for the host to listen, all from one address,
    // logging in at once.
    std::string room = std::to_string(users + 1);
    argv.insert(argv.end(), {"--charset", "cp437", "--max-users", room, "--max-logins", room,
                             "--max-logins-per-peer", room});
    argv.insert(argv.end(), {"--", zelvanor});
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    execv(args[0], args.data());
    _exit(127);
  }
  return pid;
}

// Waits until the host takes connections; false when it ended first.
bool hostListens(pid_t pid, int port) {
  for (int i = 0; i < 400; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
    int fd = connectTo(port);
    if (fd >= 0) {
      close(fd);
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 7) {
    std::fprintf(stderr, "usage: load_run ZELVHOST ZELVANOR DATA USERS QUERIES CALLSIGN...\n");
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  const std::string zelvhost = argv[1], zelvanor = argv[2], data = argv[3];
  const int users = std::atoi(argv[4]), queries = std::atoi(argv[5]);
  std::vector<std::string> calls(argv + 6, argv + argc);

  std::map<std::string, std::string> expected;
  for (const std::string& call : calls) {
    std::string out = runAndCapture({zelvanor, call}, data);
    // "\r\n" banner "\r\n\r\n", then the report from its "\r\n"; the host
    // sends the same "\r\n" as the end of the prompt's line.
    std::size_t banner = out.find("\r\n\r\n", 2);
    if (banner == std::string::npos || out.compare(banner + 4, 2, "\r\n") != 0) {
      std::fprintf(stderr, "load_run: no station report for %s on the command line\n", call.c_str());
      return 1;
    }
    expected[call] = out.substr(banner + 4);
  }

  int port = freePort();
  pid_t host = startHost(zelvhost, zelvanor, data, port, users);
  if (!hostListens(host, port)) {
    std::fprintf(stderr, "load_run: zelvhost does not listen\n");
    return 1;
  }

  Totals totals;
  auto begin = Clock::now();
  std::vector<std::thread> threads;
  for (int u = 0; u < users; ++u)
    threads.emplace_back(runUser, port, u, queries, std::cref(calls), std::cref(expected), std::ref(totals));
  for (std::thread& t : threads) t.join();
  double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
  kill(host, SIGTERM);
  waitpid(host, nullptr, 0);

  std::vector<double>& l = totals.latencies;
  std::sort(l.begin(), l.end());
  auto at = [&l](double share) { return l.empty() ? 0.0 : l[std::min(l.size() - 1, static_cast<std::size_t>(share * static_cast<double>(l.size())))]; };
  std::printf("%d users x %d station reports: %ld answers checked, %ld wrong, %ld users failed; %.0f queries/s; "
              "latency median %.2f ms, 99th percentile %.2f ms\n",
              users, queries, totals.checked, totals.wrong, totals.failedUsers,
              static_cast<double>(totals.checked) / seconds, at(0.5), at(0.99));
  if (!totals.firstProblem.empty()) std::fprintf(stderr, "load_run: %s\n", totals.firstProblem.c_str());
  return totals.wrong == 0 && totals.failedUsers == 0 && totals.checked == static_cast<long>(users) * queries ? 0 : 1;
}
