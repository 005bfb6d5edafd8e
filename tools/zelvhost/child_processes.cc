/*
 * Finds, signals and collects the child processes of the caller. childrenOf scans /proc and
 * compares parents, endChildren signals what it finds, and reapChildren collects what has ended.
 * endAllChildren repeats these two until the system reports no child left or the time is up.
 */
#include "tools/zelvhost/child_processes.h"

#include <dirent.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The parent in /proc/PID/stat: the field after the name in parentheses
// (which may hold blanks and parentheses itself) and the state.
pid_t parentOf(const std::string& pid) {
  std::FILE* file = std::fopen(("/proc/" + pid + "/stat").c_str(), "r");
  // A process can end between the directory scan and this open; 0 then means no parent found.
  if (file == nullptr) return 0;
  char text[512];
  std::size_t n = std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  text[n] = '\0';
  std::string stat(text);
  std::size_t close = stat.rfind(')');
  if (close == std::string::npos || close + 4 >= stat.size()) return 0;
  // In "7 (sh) S 42 ..." the parent begins four characters after the last ")": blank, state,
  // blank, then 42.
  return static_cast<pid_t>(std::atol(stat.c_str() + close + 4));
}

}  // namespace

void becomeSubreaper() { prctl(PR_SET_CHILD_SUBREAPER, 1); }

std::vector<pid_t> childrenOf(pid_t parent) {
  std::vector<pid_t> children;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return children;
  while (dirent* entry = readdir(proc)) {
    std::string name = entry->d_name;
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    if (parentOf(name) == parent) children.push_back(static_cast<pid_t>(std::atol(name.c_str())));
  }
  closedir(proc);
  return children;
}

void endChildren(int signal) {
  for (pid_t child : childrenOf(getpid())) {
    kill(child, signal);
    kill(child, SIGCONT);
  }
}

std::vector<pid_t> reapChildren() {
  std::vector<pid_t> ended;
  for (;;) {
    pid_t pid = waitpid(-1, nullptr, WNOHANG);
    // 0 means children remain but none has ended, -1 that there is none; both finish the
    // collecting.
    if (pid <= 0) return ended;
    ended.push_back(pid);
  }
}

bool endAllChildren(int ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    // Repeated in each round, because grandchildren become our children only when their own parent
    // ends.
    endChildren(SIGKILL);
    reapChildren();
    errno = 0;
    // Only ECHILD proves that none is left. The call may itself collect a child, and then the loop
    // goes on.
    if (waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD) return true;
    // Checked after a full round, so even `ms` of 0 kills and collects once.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    usleep(10000);
  }
}
