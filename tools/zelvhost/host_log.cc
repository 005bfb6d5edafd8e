#include "tools/zelvhost/host_log.h"

#include <fcntl.h>
#include <syslog.h>
#include <unistd.h>

#include <string>

namespace {

int logFd = -1;
bool useSyslog = false;

}  // namespace

void openHostLog(const char* logFile, bool toSyslog) {
  useSyslog = toSyslog;
  if (logFile != nullptr) {
    logFd = open(logFile, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    useSyslog = logFd < 0;
  }
  if (useSyslog) openlog("zelvhost", LOG_PID, LOG_DAEMON);
}

void hostLog(std::string_view line) {
  std::string text = "zelvhost[" + std::to_string(getpid()) + "]: " + std::string(line) + "\n";
  if (logFd >= 0) {
    if (write(logFd, text.data(), text.size()) < 0) {}
  } else if (useSyslog) {
    syslog(LOG_NOTICE, "%.*s", static_cast<int>(line.size()), line.data());
  } else if (write(2, text.data(), text.size()) < 0) {
  }
}

int hostLogDescriptor() { return logFd; }
