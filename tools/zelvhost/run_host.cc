/*
 * Turns the command line into options, checks what can be checked before any user is served, and
 * hands over to one of three serving modes. runHost answers the information options, parses the
 * rest and opens the log; serve then runs its checks from the cheapest to those that open sockets,
 * so a failed check leaves no listener behind. Under --stdio no socket is opened here; otherwise
 * the presence of a program decides whether a plug-in listener is opened too. The socket path made
 * for that listener is removed on each return after it was opened.
 */
#include "tools/zelvhost/run_host.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "common/program_info.h"
#include "host/host_socket.h"
#include "tools/zelvhost/host_log.h"
#include "tools/zelvhost/host_options.h"
#include "tools/zelvhost/host_signals.h"
#include "tools/zelvhost/serve_modes.h"
#include "tools/zelvhost/tcp_listener.h"

namespace {

// The defaults named here are plain text, so a default changed where the options are parsed must
// be changed here as well.
constexpr const char* kHelp =
    "usage: zelvhost --listen ADDRESS:PORT --call MYCALL [options] [-- PROGRAM [ARG...]]\n"
    "       zelvhost --stdio [USERCALL] --call MYCALL [options] -- PROGRAM [ARG...]\n"
    "Serves the resident zelvanor plug-in to users: over TCP (Telnet), or one user on\n"
    "standard input and output. Without PROGRAM one plug-in attaches by itself on the\n"
    "plug-in socket ($ZELVHOST) and serves one user at a time.\n"
    "options:\n"
    "  --listen ADDRESS:PORT  localhost, 127.x.y.z or [::1]; other addresses need --public\n"
    "  --public               allow a listen address that is not a loopback address\n"
    "  --stdio [USERCALL]     one user on standard input and output\n"
    "  --call MYCALL          our own callsign (%y in prompts)\n"
    "  --call-from-input      the first input line is the callsign (a node sends it)\n"
    "  --data DIR             data directory of the plug-in (ZELVDATA)\n"
    "  --own-locator LOC      own locator of the plug-in (OWNQTH)\n"
    "  --log FILE             log file (else syslog under --stdio, else standard error)\n"
    "  --eol cr|lf|crlf       output line ends (default crlf, cr under --stdio)\n"
    "  --charset cp437|utf-8|latin1  the users' character set (default utf-8, cp437 under --stdio)\n"
    "  --telnet               speak Telnet under --stdio too (always on for --listen)\n"
    "  --max-users N          users logged in at a time (default 20)\n"
    "  --max-logins N         connections at the login at a time (default 10)\n"
    "  --max-logins-per-peer N  of those, from one address (default 3)\n"
    "  --idle MINUTES         disconnect an idle user (default 20, 0 for never)\n"
    "  --login-timeout SECONDS  time for the login (default 60)\n"
    "  --call-timeout SECONDS  time for the plug-in to answer a call (default 30)\n"
    "  --config FILE          settings as key = value lines; the command line wins\n"
    "  --help, --version\n";

// The result is tested only so that it counts as used: a failed or short write is ignored and
// leaves the exit code as it is.
void writeOut(int fd, const std::string& text) {
  if (write(fd, text.data(), text.size()) < 0) {
  }
}

// Empty when the directory holds a station database, else why not.
std::string checkDataDirectory(const std::string& path) {
  DIR* directory = opendir(path.c_str());
  if (directory == nullptr) return "cannot open the data directory " + path + ": " + std::strerror(errno);
  // The name matches in any mix of upper and lower case, so "ZELVANOR.FST" passes too. Only the
  // name is looked at; the file is not opened.
  bool found = false;
  while (dirent* entry = readdir(directory)) found = found || strcasecmp(entry->d_name, "Zelvanor.FST") == 0;
  closedir(directory);
  if (!found) return "the data directory " + path + " holds no station database (Zelvanor.FST)";
  return {};
}

int serve(const HostOptions& options) {
  bool stdio = options.mode == ServeMode::stdio;
  if (std::optional<std::string> problem = ownCallsignProblem(options)) {
    hostFatal(*problem, stdio);
    return 1;
  }
  // Without --data nothing is checked, and the plug-in gets no ZELVDATA from the options.
  if (options.dataDirectory) {
    std::string problem = checkDataDirectory(*options.dataDirectory);
    if (!problem.empty()) {
      hostFatal(problem, stdio);
      return 1;
    }
  }
  // Comes before the listeners and the serving modes, so a stop signal during start-up is already
  // recorded; serveSharedPlugin looks at that flag before it runs its loop.
  if (!installHostSignals()) {
    hostFatal(std::string("cannot make the pipe for signals: ") + std::strerror(errno), stdio);
    return 1;
  }
  // Past this point the mode is TCP, which is why the hostFatal calls below pass false.
  if (stdio) return serveStdio(options);
  // Stays -1 when a program was given, and the clean-up below takes that to mean there is no
  // socket path to remove.
  int pluginListener = -1;
  std::string path;
  if (options.program.empty()) {
    path = hostSocketPath();
    if (path.empty()) {
      hostFatal("no plug-in socket: neither ZELVHOST nor XDG_RUNTIME_DIR is set", false);
      return 1;
    }
    pluginListener = listenHostSocket(path, 4);
    if (pluginListener < 0) {
      hostFatal("cannot listen on the plug-in socket " + path + ": " + std::strerror(errno), false);
      return 1;
    }
  }
  std::string error;
  int listener = listenTcp(options, error);
  if (listener < 0) {
    hostFatal(error, false);
    // The plug-in socket is already bound, and its file would stay behind after the exit.
    if (pluginListener >= 0) unlink(path.c_str());
    return 1;
  }
  hostLog("service start: " + describeOptions(options));
  // An empty program means one plug-in attaches by itself and is shared; otherwise each user gets
  // one of their own and pluginListener plays no part.
  int code = options.program.empty() ? serveSharedPlugin(options, listener, pluginListener) : serveTcp(options, listener);
  if (pluginListener >= 0) unlink(path.c_str());
  hostLog("service stop");
  return code;
}

}  // namespace

int runHost(int argc, char** argv) {
  // Looked at before parsing, so --help and --version work without the options that a service
  // needs, such as --call.
  switch (programInfoOption(argc, argv)) {
    case ProgramInfoOption::help: writeOut(1, kHelp); return 0;
    case ProgramInfoOption::version: writeOut(1, versionText("zelvhost")); return 0;
    default: break;
  }
  std::vector<std::string> arguments(argv + 1, argv + argc);
  ParsedOptions parsed = parseHostOptions(arguments);
  if (!parsed.options) {
    // These two errors are not about how the command line is written, so the hint to --help is
    // left out for them.
    bool startUpError = parsed.inSettingsFile || parsed.refusedAddress;
    writeOut(2, "zelvhost: " + parsed.error + "\n" + (startUpError ? "" : "Try 'zelvhost --help'.\n"));
    return startUpError ? 1 : 2;
  }
  // Refers into parsed, which must therefore live until serve returns.
  const HostOptions& options = *parsed.options;
  bool stdio = options.mode == ServeMode::stdio;
  // Parse errors above went straight to standard error, since the log is known only from the
  // parsed options. It opens before serve, whose start and stop messages go to it.
  if (std::optional<std::string> problem = openHostLog(options.logFile, stdio)) {
    hostFatal(*problem, stdio);
    return 1;
  }
  return serve(options);
}
