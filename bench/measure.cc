// measure [--rounds N] [--seed S] COMMANDS: runs each command of the file
// COMMANDS N times (at least 10, default 15), each paired with its floor,
// and prints per command the median, lowest and highest wall time, the peak
// resident memory of its runs and the median of its ratios to its floor.
//
// COMMANDS has one command per line, fields separated by tabs: a name, the
// name of its floor (another command of the file, or "-" for none), the
// working directory, a shell command that prepares each run ("-" for none:
// for example a fresh copy of data that the command changes), then the
// program and its arguments; the two arguments "<" FILE at the end give the
// program FILE as standard input.
//
// Fairness: a command with a floor runs right after one run of its floor,
// and the ratio is taken pair by pair (the floor, then the command, as an
// A B A B run of the two does), so that a slow moment of the machine falls
// on both; the pairs and the commands without a floor run in a fresh random
// order every round, so no command always follows the same one (a program
// whose code the caches still hold from the run before is faster). One round
// runs first as a warm-up and is not counted. The preparation runs before
// the clock starts. The program is started with fork and exec, its standard
// input (unless given), output and error on /dev/null; the time runs from
// the fork to the return of wait4, whose rusage gives the peak memory.
//
// Output, one line per command in the order of the file, tab-separated:
//   name  median_us  min_us  max_us  peak_rss_kb  exit_code  floor  floor_median_us  ratio
// where the last three are "-" for a command without a floor, floor_median_us
// is the median of the floor's runs paired with this command and ratio the
// median of the pairs' ratios.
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
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Command {
  std::string name, floorName, directory, prepare;
  std::vector<std::string> argv;
  std::string input = "/dev/null";
  int floor = -1;              // index of the floor command, or -1
  std::vector<double> micros;  // this command's counted runs
  std::vector<double> floorMicros, ratios;  // its floor's runs in its pairs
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

// One run of `c`: its wall time in microseconds, or a negative value when the
// program could not be started. Records the exit code and the peak memory.
double runOnce(Command& c) {
  if (!prepare(c)) {
    std::cerr << c.name << ": preparation failed\n";
    return -1;
  }
  std::vector<char*> argv;
  for (std::string& a : c.argv) argv.push_back(a.data());
  argv.push_back(nullptr);
  auto begin = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid < 0) return -1;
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
  if (wait4(pid, &status, 0, &usage) != pid) return -1;
  auto end = std::chrono::steady_clock::now();
  c.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (c.exitCode == 126 || c.exitCode == 127) {
    std::cerr << c.name << ": cannot run " << c.argv[0] << "\n";
    return -1;
  }
  c.peakKb = std::max(c.peakKb, usage.ru_maxrss);
  return std::chrono::duration<double, std::micro>(end - begin).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int readCommands(const char* path, std::vector<Command>& commands) {
  std::ifstream file(path);
  if (!file) {
    std::cerr << "measure: cannot read " << path << "\n";
    return 2;
  }
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f = splitTabs(line);
    if (f.size() < 5) {
      std::cerr << "bad line: " << line << "\n";
      return 2;
    }
    Command command;
    command.name = f[0];
    command.floorName = f[1];
    command.directory = f[2];
    command.prepare = f[3];
    command.argv.assign(f.begin() + 4, f.end());
    if (command.argv.size() >= 3 && command.argv[command.argv.size() - 2] == "<") {
      command.input = command.argv.back();
      command.argv.resize(command.argv.size() - 2);
    }
    commands.push_back(command);
  }
  for (Command& c : commands) {
    if (c.floorName == "-") continue;
    for (std::size_t i = 0; i < commands.size(); ++i)
      if (commands[i].name == c.floorName) c.floor = static_cast<int>(i);
    if (c.floor < 0) {
      std::cerr << c.name << ": no floor named " << c.floorName << "\n";
      return 2;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 15;
  unsigned seed = std::random_device{}();
  int arg = 1;
  for (; arg + 1 < argc; arg += 2) {
    std::string option = argv[arg];
    if (option == "--rounds") rounds = std::atoi(argv[arg + 1]);
    else if (option == "--seed") seed = static_cast<unsigned>(std::strtoul(argv[arg + 1], nullptr, 10));
    else break;
  }
  if (arg != argc - 1 || rounds < 10) {
    std::cerr << "usage: measure [--rounds N (at least 10)] [--seed S] COMMANDS\n";
    return 2;
  }
  std::vector<Command> commands;
  if (int error = readCommands(argv[arg], commands); error != 0) return error;

  std::mt19937 random(seed);
  std::vector<std::size_t> order(commands.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  for (int round = 0; round <= rounds; ++round) {
    std::shuffle(order.begin(), order.end(), random);
    for (std::size_t i : order) {
      Command& c = commands[i];
      double floorTime = 0;
      if (c.floor >= 0 && (floorTime = runOnce(commands[static_cast<std::size_t>(c.floor)])) < 0) return 1;
      double time = runOnce(c);
      if (time < 0) return 1;
      if (round == 0) continue;
      c.micros.push_back(time);
      if (c.floor >= 0) {
        c.floorMicros.push_back(floorTime);
        c.ratios.push_back(time / floorTime);
      }
    }
  }
  for (const Command& c : commands) {
    std::printf("%s\t%.0f\t%.0f\t%.0f\t%ld\t%d\t", c.name.c_str(), median(c.micros),
                *std::min_element(c.micros.begin(), c.micros.end()),
                *std::max_element(c.micros.begin(), c.micros.end()), c.peakKb, c.exitCode);
    if (c.floor < 0) std::printf("-\t-\t-\n");
    else std::printf("%s\t%.0f\t%.4f\n", c.floorName.c_str(), median(c.floorMicros), median(c.ratios));
  }
  return 0;
}
