/*
 * Builds each log line and sends it to one sink, held in a process-wide state that openHostLog
 * fills. A log file takes precedence over syslog, and standard error serves while neither is set,
 * so hostLog also works before openHostLog. reopenHostLog puts a newly opened file under the old
 * descriptor number, while hostFatal chooses its sink by the serving mode.
 */
#include "tools/zelvhost/host_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <syslog.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The log of this process: its file and where lines go without one.
struct HostLogState {
  std::string path;
  int fd = -1;
  bool useSyslog = false;
};

HostLogState hostLogState;

// A new log is readable by the log group (adm, as logrotate keeps it),
// whatever the umask.
int openLogFile(const std::string& path) {
  // O_EXCL tells a new file from an old one: only a file created here gets its mode set, and an
  // existing one keeps the mode it has.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0640);
  if (fd >= 0) {
    fchmod(fd, 0640);
    return fd;
  }
  if (errno != EEXIST) return -1;
  return open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
}

}  // namespace

std::string isoTime(long seconds) {
  time_t when = seconds;
  tm local{};
  localtime_r(&when, &local);
  char text[40];
  strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  // Minutes east of UTC; the sign is split off before dividing, so 19800 s gives 330 and +05:30,
  // and -12600 s gives -210 and -03:30.
  int offset = static_cast<int>(local.tm_gmtoff / 60) % (24 * 60);
  int magnitude = offset < 0 ? -offset : offset;
  char zone[16];
  std::snprintf(zone, sizeof zone, "%c%02d:%02d", offset < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
  return std::string(text) + zone;
}

std::optional<std::string> openHostLog(const std::optional<std::string>& logFile, bool toSyslog) {
  HostLogState& state = hostLogState;
  state.useSyslog = toSyslog && !logFile;
  if (logFile) {
    state.path = *logFile;
    state.fd = openLogFile(state.path);
    if (state.fd < 0) return "cannot open the log " + state.path + ": " + std::strerror(errno);
  }
  if (state.useSyslog) openlog("zelvhost", LOG_PID, LOG_DAEMON);
  return std::nullopt;
}

void reopenHostLog() {
  HostLogState& state = hostLogState;
  if (state.fd < 0) return;
  int fd = openLogFile(state.path);
  if (fd < 0) {
    hostLog("cannot reopen the log " + state.path + ": " + std::strerror(errno) + "; keeping the old one");
    return;
  }
  dup2(fd, state.fd);  // the descriptor stays the same for everyone holding it
  close(fd);
  hostLog("log reopened");
}

void hostLog(std::string_view line) {
  const HostLogState& state = hostLogState;
  if (state.useSyslog) {
    // The length is passed because a string_view need not end in a zero byte, and the fixed format
    // keeps a % in the text literal.
    syslog(LOG_NOTICE, "%.*s", static_cast<int>(line.size()), line.data());
    return;
  }
  std::string text = isoTime(static_cast<long>(time(nullptr))) + " zelvhost[" + std::to_string(getpid()) +
                     "]: " + std::string(line) + "\n";
  int fd = state.fd >= 0 ? state.fd : 2;
  if (write(fd, text.data(), text.size()) < 0) {
  }
}

void hostFatal(std::string_view line, bool stdioMode) {
  const HostLogState& state = hostLogState;
  // True before openHostLog has chosen a log and after a log file failed to open; hostLog would
  // fall back to standard error in both cases.
  if (stdioMode && state.fd < 0 && !state.useSyslog) {
    openlog("zelvhost", LOG_PID, LOG_DAEMON);
    syslog(LOG_ERR, "%.*s", static_cast<int>(line.size()), line.data());
    return;
  }
  if (stdioMode) {
    hostLog(line);
    return;
  }
  std::string text = "zelvhost: " + std::string(line) + "\n";
  if (write(2, text.data(), text.size()) < 0) {
  }
  if (state.fd >= 0) hostLog(line);
}
