/*
 * Starts a program in a child process and collects its output, errors and exit code. The child
 * wires three pipes to its standard streams, drops its rights, changes directory and then calls
 * execve. The parent feeds the input and reads both outputs in one poll loop, so a child that
 * fills one output pipe does not wait for the other to be read, and reaps the child afterwards.
 */
#include "tests/support/run_program.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {

std::string fromEnvironment(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : fallback;
}

}  // namespace

std::string programPath(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  return fromEnvironment("SUITE_BIN", SUITE_BIN_DIR) + "/" + name;
}

std::string sourcePath(const std::string& relative) {
  return fromEnvironment("SUITE_SOURCE", SUITE_SOURCE_DIR) + "/" + relative;
}

ProgramResult runProgram(const ProgramRun& run) {
  ProgramResult result;
  int inPipe[2], outPipe[2], errPipe[2];
  if (pipe(inPipe) != 0 || pipe(outPipe) != 0 || pipe(errPipe) != 0) return result;
  std::string path = programPath(run.program);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(inPipe[0], 0);
    if (!run.stdoutPath.empty()) {
      int fd = open(run.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 1);
    } else {
      dup2(outPipe[1], 1);
    }
    dup2(errPipe[1], 2);
    // The child must give up its copy of the input pipe's write end, or it would never see the end
    // of its own standard input.
    for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
    if (run.userId >= 0) {
      auto id = static_cast<uid_t>(run.userId);
      // Groups go first, because after setuid the process may no longer change them. The codes
      // 125, 126 and 127 reach the caller as the child's exit code.
      if (setgroups(0, nullptr) != 0 || setgid(id) != 0 || setuid(id) != 0) _exit(125);
    }
    if (!run.directory.empty() && chdir(run.directory.c_str()) != 0) _exit(126);
    std::vector<char*> argv{path.data()};
    std::vector<std::string> args = run.arguments;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envs = run.environment;
    std::vector<char*> envp;
    for (std::string& e : envs) envp.push_back(e.data());
    envp.push_back(nullptr);
    execve(path.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  close(inPipe[0]);
  // If the parent kept these write ends, read would never return 0 and the loop would run into its
  // deadline.
  close(outPipe[1]);
  close(errPipe[1]);
  // With this, a child that exits without reading its input makes write fail instead of ending the
  // test process. The setting stays in force after the return.
  signal(SIGPIPE, SIG_IGN);
  std::size_t written = 0;
  if (run.input.empty()) close(inPipe[1]);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool outOpen = true, errOpen = true, inOpen = !run.input.empty();
  while (outOpen || errOpen) {
    pollfd fds[3];
    int count = 0;
    if (outOpen) fds[count++] = {outPipe[0], POLLIN, 0};
    if (errOpen) fds[count++] = {errPipe[0], POLLIN, 0};
    if (inOpen) fds[count++] = {inPipe[1], POLLOUT, 0};
    // The 200 ms limit lets the deadline check run even when the child is silent.
    if (poll(fds, static_cast<nfds_t>(count), 200) < 0) break;
    if (std::chrono::steady_clock::now() > deadline) {
      // A killed child did not exit normally, so exitCode keeps its -1.
      kill(pid, SIGKILL);
      break;
    }
    for (int i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == inPipe[1]) {
        ssize_t n = write(inPipe[1], run.input.data() + written, run.input.size() - written);
        if (n > 0) written += static_cast<std::size_t>(n);
        if (n < 0 || written == run.input.size()) {
          close(inPipe[1]);
          inOpen = false;
        }
        continue;
      }
      char buffer[65536];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      bool isOut = fds[i].fd == outPipe[0];
      if (n <= 0) {
        (isOut ? outOpen : errOpen) = false;
        continue;
      }
      (isOut ? result.output : result.errors).append(buffer, static_cast<std::size_t>(n));
    }
  }
  if (inOpen) close(inPipe[1]);
  close(outPipe[0]);
  close(errPipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}
