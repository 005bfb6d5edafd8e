// measure [--rounds N] SPECFILE: runs each command of SPECFILE N times (at
// least 10, default 15) and prints, per command, the median, lowest and
// highest wall time and the peak resident memory of its runs.
//
// SPECFILE has one command per line, fields separated by tabs: a name, the
// working directory, a shell command that prepares each run ("-" for none:
// for example a fresh copy of data that the command changes), then the
// program and its arguments; the two arguments "<" FILE at the end give the
// program FILE as standard input. The rounds go through all commands in turn,
// so that a slow moment of the machine falls on all of them alike; one
// round runs first as a warm-up and is not counted. The preparation runs
// before the clock starts. The program is started with fork and exec, its
// standard input (unless given), output and error on /dev/null; the time runs from the
// fork to the return of wait4, whose rusage gives the peak memory.
//
// Output, one line per command, tab-separated:
//   name  median_us  min_us  max_us  peak_rss_kb  exit_code
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Command {
  std::string name, directory, prepare;
  std::vector<std::string> argv;
  std::string input = "/dev/null";
  std::vector<long> micros;
  long peakKb = 0;
  int exitCode = 0;
};

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

bool prepare(const Command& c) {
  if (c.prepare == "-") return true;
  std::string script = "cd '" + c.directory + "' && " + c.prepare;
  return std::system(script.c_str()) == 0;
}

// One timed run; false when the program could not be started.
bool runOnce(Command& c, bool counted) {
  std::vector<char*> argv;
  for (std::string& a : c.argv) argv.push_back(a.data());
  argv.push_back(nullptr);
  auto begin = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    int null = open("/dev/null", O_RDWR);
    int input = open(c.input.c_str(), O_RDONLY);
    if (input < 0) _exit(126);
    dup2(input, 0);
    dup2(null, 1);
    dup2(null, 2);
    if (chdir(c.directory.c_str()) != 0) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  auto end = std::chrono::steady_clock::now();
  c.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (c.exitCode == 126 || c.exitCode == 127) return false;
  if (counted) {
    c.micros.push_back(static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(end - begin).count()));
    c.peakKb = std::max(c.peakKb, usage.ru_maxrss);
  }
  return true;
}

long median(std::vector<long> v) {
  std::sort(v.begin(), v.end());
  std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 15;
  int arg = 1;
  if (argc > 2 && std::string(argv[1]) == "--rounds") {
    rounds = std::atoi(argv[2]);
    arg = 3;
  }
  if (arg != argc - 1 || rounds < 10) {
    std::cerr << "usage: measure [--rounds N (at least 10)] SPECFILE\n";
    return 2;
  }
  std::ifstream spec(argv[arg]);
  std::vector<Command> commands;
  for (std::string line; std::getline(spec, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f = splitTabs(line);
    if (f.size() < 4) {
      std::cerr << "bad line: " << line << "\n";
      return 2;
    }
    Command command{f[0], f[1], f[2], std::vector<std::string>(f.begin() + 3, f.end()), "/dev/null", {}, 0, 0};
    if (command.argv.size() >= 3 && command.argv[command.argv.size() - 2] == "<") {
      command.input = command.argv.back();
      command.argv.resize(command.argv.size() - 2);
    }
    commands.push_back(command);
  }
  for (int round = 0; round <= rounds; ++round)
    for (Command& c : commands) {
      if (!prepare(c)) {
        std::cerr << c.name << ": preparation failed\n";
        return 1;
      }
      if (!runOnce(c, round > 0)) {
        std::cerr << c.name << ": cannot run " << c.argv[0] << "\n";
        return 1;
      }
    }
  for (const Command& c : commands)
    std::printf("%s\t%ld\t%ld\t%ld\t%ld\t%d\n", c.name.c_str(), median(c.micros),
                *std::min_element(c.micros.begin(), c.micros.end()),
                *std::max_element(c.micros.begin(), c.micros.end()), c.peakKb, c.exitCode);
  return 0;
}
