/*
 * Turns arguments and settings file into one checked HostOptions in two passes: the first applies
 * the file named by --config, the second the command line over it. Both feed the same apply
 * function, so a value is checked alike wherever it comes from. What depends on the serving mode
 * is collected in Given and settled only after both passes, when the mode is final. The first
 * error ends the parse and becomes its one-line reason.
 */
#include "tools/zelvhost/host_options.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "common/env.h"
#include "tools/zelvhost/callsign.h"

namespace {

// Every long option: whether it takes a value.
const std::map<std::string, bool> kOptions = {
    {"listen", true},       {"stdio", false},   {"call", true},       {"data", true},
    {"own-locator", true},  {"log", true},      {"call-from-input", false},
    {"eol", true},          {"charset", true},  {"telnet", false},    {"max-users", true},
    {"idle", true},         {"login-timeout", true}, {"public", false}, {"config", true},
    {"max-logins", true},   {"max-logins-per-peer", true}, {"call-timeout", true},
};

// What the options said, before the defaults that depend on the mode.
struct Given {
  HostOptions options;
  // listen and stdio are never both true, since setting one clears the other; that lets a mode on
  // the command line replace the one from the file.
  bool listen = false, stdio = false, userGiven = false, callOnCommandLine = false;
  // Left unset until an option names them, because their defaults differ between the two modes.
  std::optional<std::string> eol, charset;
  bool telnet = false;
};

// Splits at the last colon, so the colons inside an IPv6 address do no harm: "[::1]:4719" gives
// "::1" and 4719. An IPv6 address without brackets is parsed as IPv4 and refused. `out` is written
// only when everything has passed.
bool parseListen(const std::string& text, HostOptions& out) {
  std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon + 1 == text.size() || text.size() - colon > 6) return false;
  std::string address = text.substr(0, colon);
  bool ipv6 = address.size() > 2 && address.front() == '[' && address.back() == ']';
  if (ipv6) address = address.substr(1, address.size() - 2);
  if (address == "localhost") address = "127.0.0.1";
  unsigned char parsed[16] = {};
  if (inet_pton(ipv6 ? AF_INET6 : AF_INET, address.c_str(), parsed) != 1) return false;
  unsigned long port = 0;
  for (char c : text.substr(colon + 1)) {
    if (c < '0' || c > '9') return false;
    port = port * 10 + static_cast<unsigned long>(c - '0');
  }
  if (port > 65535) return false;
  out.listenAddress = address;
  out.listenIpv6 = ipv6;
  out.listenPort = static_cast<unsigned short>(port);
  return true;
}

bool isLoopback(const HostOptions& options) {
  unsigned char parsed[16] = {};
  if (options.listenIpv6) {
    inet_pton(AF_INET6, options.listenAddress.c_str(), parsed);
    for (int i = 0; i < 15; ++i)
      if (parsed[i] != 0) return false;
    return parsed[15] == 1;
  }
  inet_pton(AF_INET, options.listenAddress.c_str(), parsed);
  return parsed[0] == 127;
}

// Takes decimal digits only, so a sign, a blank or a unit is refused, while leading zeros pass.
// The limit of nine digits keeps the value at 999999999 or less, which fits even a 32-bit long.
std::optional<long> wholeNumber(const std::string& text, long low, long high) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

// Applies one option; empty, or what is wrong with its value.
std::string apply(Given& given, const std::string& name, const std::string& value) {
  HostOptions& options = given.options;
  if (name == "listen") {
    given.listen = true;
    given.stdio = false;
    if (!parseListen(value, options)) return "--listen needs ADDRESS:PORT (localhost, IPv4 or [IPv6]): " + value;
  } else if (name == "stdio") {
    // Reached only from the settings file, as the command line handles --stdio itself. A "no"
    // leaves an earlier listen in force, and a "yes" drops it.
    given.stdio = value != "no";
    if (given.stdio) given.listen = false;
  } else if (name == "call") {
    std::optional<std::string> call = checkedCallsign(value);
    if (!call) return "bad own callsign: " + value;
    options.ownCallsign = *call;
  } else if (name == "data") {
    options.dataDirectory = value;
  } else if (name == "own-locator") {
    options.ownLocator = value;
  } else if (name == "log") {
    options.logFile = value;
  } else if (name == "call-from-input") {
    options.callFromInput = value == "yes";
  } else if (name == "telnet") {
    given.telnet = value == "yes";
  } else if (name == "public") {
    options.publicListen = value == "yes";
  } else if (name == "eol") {
    if (value != "cr" && value != "lf" && value != "crlf") return "--eol takes cr, lf or crlf";
    given.eol = value;
  } else if (name == "charset") {
    if (!charsetNamed(value)) return "--charset takes cp437, utf-8 or latin1";
    given.charset = value;
  } else if (name == "max-users") {
    std::optional<long> number = wholeNumber(value, 1, 10000);
    if (!number) return "--max-users takes a number from 1 to 10000";
    options.maxUsers = static_cast<int>(*number);
  } else if (name == "max-logins") {
    std::optional<long> number = wholeNumber(value, 1, 10000);
    if (!number) return "--max-logins takes a number from 1 to 10000";
    options.maxLogins = static_cast<int>(*number);
  } else if (name == "max-logins-per-peer") {
    std::optional<long> number = wholeNumber(value, 1, 10000);
    if (!number) return "--max-logins-per-peer takes a number from 1 to 10000";
    options.maxLoginsPerPeer = static_cast<int>(*number);
  } else if (name == "call-timeout") {
    std::optional<long> number = wholeNumber(value, 1, 86400);
    if (!number) return "--call-timeout takes seconds from 1 to 86400";
    options.callSeconds = static_cast<int>(*number);
  } else if (name == "login-timeout") {
    std::optional<long> number = wholeNumber(value, 1, 86400);
    if (!number) return "--login-timeout takes seconds from 1 to 86400";
    options.loginSeconds = static_cast<int>(*number);
  } else if (name == "idle") {
    char* end = nullptr;
    double minutes = std::strtod(value.c_str(), &end);
    // Written as !(minutes >= 0) so that NaN is refused along with negative numbers; infinity
    // fails the upper bound. The check of *end refuses trailing text such as "20m", while
    // fractions like 0.5 are fine.
    if (value.empty() || end == nullptr || *end != '\0' || !(minutes >= 0) || minutes > 100000)
      return "--idle takes MINUTES (0 for never)";
    options.idleMinutes = minutes;
  } else if (name == "config") {
    options.configFile = value;
  }
  return {};
}

std::string trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return std::string(text);
}

// Splits at blanks and tabs, and a run of them makes no empty word. Quotes have no meaning here,
// so an argument containing a blank can only be given after -- on the command line.
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find_first_of(" \t", at);
    if (end == std::string::npos) end = text.size();
    if (end > at) out.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

// The whole file, or the reason it cannot be read.
std::optional<std::string> readSettings(const std::string& path, std::string& reason) {
  int fd = env().open(path, OpenMode::read);
  if (fd < 0) {
    reason = std::strerror(-fd);
    return std::nullopt;
  }
  std::string content;
  char buffer[4096];
  for (;;) {
    long n = env().read(fd, buffer, sizeof buffer);
    // The calls of env() return a negative errno on failure. A failed read leaves its reason set,
    // and after closing the descriptor the part already read is thrown away rather than applied.
    // `reason` must therefore be empty on entry.
    if (n < 0) reason = std::strerror(static_cast<int>(-n));
    if (n <= 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  env().close(fd);
  if (!reason.empty()) return std::nullopt;
  return content;
}

// Applies the settings file; empty, or what is wrong, with file and line.
std::string applyFile(Given& given, const std::string& path) {
  std::string reason;
  std::optional<std::string> content = readSettings(path, reason);
  if (!content) return "cannot read the settings file " + path + ": " + reason;
  std::size_t lineNumber = 0, at = 0;
  while (at < content->size()) {
    std::size_t end = content->find('\n', at);
    if (end == std::string::npos) end = content->size();
    // Trimming also removes a carriage return, so files with CR LF line ends work. Empty and
    // comment lines are counted before they are skipped, which keeps the reported line number
    // right.
    std::string line = trimmed(std::string_view(*content).substr(at, end - at));
    at = end + 1;
    ++lineNumber;
    std::string where = path + ":" + std::to_string(lineNumber) + ": ";
    if (line.empty() || line.front() == '#') continue;
    std::size_t equals = line.find('=');
    if (equals == std::string::npos) return where + "expected key = value: " + line;
    // Only the first = separates, so a value may contain more of them. A # counts as a comment
    // only at the start of a line; later in the line it belongs to the value.
    std::string key = trimmed(std::string_view(line).substr(0, equals));
    std::string value = trimmed(std::string_view(line).substr(equals + 1));
    if (key == "program") {
      given.options.program = words(value);
      if (given.options.program.empty()) return where + "program needs a value";
      continue;
    }
    auto option = kOptions.find(key);
    // A settings file cannot name another one, so reading never nests.
    if (option == kOptions.end() || key == "config") return where + "unknown key: " + key;
    if (!option->second && value != "yes" && value != "no") return where + key + " takes yes or no";
    if (option->second && value.empty()) return where + key + " needs a value";
    // Keys are applied in file order, so a repeated key takes its last value. Lines before a bad
    // one have already changed `given`, but the caller then gives up the whole parse.
    std::string error = apply(given, key, value);
    if (!error.empty()) return where + error;
  }
  return {};
}

ParsedOptions failure(const std::string& reason) { return ParsedOptions{std::nullopt, reason}; }

}  // namespace

ParsedOptions parseHostOptions(const std::vector<std::string>& arguments) {
  // The settings file first, so that the command line wins.
  Given given;
  // Stops at --, so a --config among the arguments of PROGRAM is not taken for ours. A --config at
  // the very end has no file name and is left for the second pass to report.
  for (std::size_t i = 0; i + 1 < arguments.size() && arguments[i] != "--"; ++i) {
    if (arguments[i] != "--config") continue;
    std::string error = applyFile(given, arguments[i + 1]);
    if (!error.empty()) return ParsedOptions{std::nullopt, error, true};
  }
  bool modeOnCommandLine = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    if (option == "--") {
      // Replaces the program of the settings file as a whole, arguments included; nothing is
      // merged. Everything after -- goes to it unread.
      given.options.program.assign(arguments.begin() + static_cast<long>(i) + 1, arguments.end());
      if (given.options.program.empty()) return failure("no PROGRAM after --");
      break;
    }
    auto known = option.starts_with("--") ? kOptions.find(option.substr(2)) : kOptions.end();
    if (known == kOptions.end()) return failure("unknown option: " + option);
    std::string name = known->first;
    if (name == "listen" || name == "stdio") {
      // Counts only modes given as arguments: a --listen here may override stdio from the file,
      // but two modes on the command line contradict each other, even when both are the same.
      if (modeOnCommandLine) return failure("give exactly one of --listen and --stdio");
      modeOnCommandLine = true;
    }
    if (name == "stdio") {
      given.stdio = true;
      given.listen = false;
      // Checked when the user is served, so that a bad one is told to the user.
      if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("-")) {
        // The callsign is optional, so the next argument is taken for it unless it starts with a
        // dash. The increment keeps the loop from reading it as an option.
        given.options.userCallsign = arguments[++i];
        given.userGiven = true;
      }
      continue;
    }
    // A switch takes no argument and is applied as "yes", the word the settings file uses for it.
    std::string value = "yes";
    if (known->second) {
      if (i + 1 >= arguments.size()) return failure(option + " needs a value");
      value = arguments[++i];
    }
    std::string error = apply(given, name, value);
    if (!error.empty()) return failure(error);
    if (name == "call") given.callOnCommandLine = true;
  }
  HostOptions& options = given.options;
  // As both can never be true, equality here means that neither the file nor the command line
  // chose a mode.
  if (given.listen == given.stdio) return failure("give exactly one of --listen and --stdio");
  // Decides where ownCallsignProblem sends the reader: to the file when one was given and no
  // --call overrode it, even if the file has no call line.
  options.ownCallsignInFile = options.configFile && !given.callOnCommandLine;
  bool stdio = given.stdio;
  options.mode = stdio ? ServeMode::stdio : ServeMode::tcp;
  if (stdio && options.program.empty()) return failure("--stdio needs -- PROGRAM");
  options.userCallsignGiven = given.userGiven;
  // Checked after both passes, since the address may come from the file and --public from the
  // command line, or the other way round.
  if (!stdio && !options.publicListen && !isLoopback(options)) {
    ParsedOptions refused = failure("--listen " + options.listenAddress + " is not a loopback address; add --public");
    refused.refusedAddress = true;
    return refused;
  }
  // With nothing given, stdio ends lines with CR and uses cp437, while TCP uses CR LF and utf-8.
  std::string eol = given.eol.value_or(stdio ? "cr" : "crlf");
  options.endOfLine = eol == "cr" ? "\r" : eol == "lf" ? "\n" : "\r\n";
  // The dereference relies on apply having refused unknown charset names already.
  options.charset = *charsetNamed(given.charset.value_or(stdio ? "cp437" : "utf-8"));
  // Telnet is always on over TCP; the telnet option has an effect only under stdio.
  options.telnet = !stdio || given.telnet;
  return ParsedOptions{options, {}};
}

std::optional<std::string> ownCallsignProblem(const HostOptions& options) {
  bool unset = options.ownCallsign.empty();
  if (!unset && options.ownCallsign != "NOCALL") return std::nullopt;
  // ownCallsignInFile is true only when configFile is set, which the dereference below depends on.
  if (options.ownCallsignInFile)
    return (unset ? "no own callsign: set call" : "the own callsign is NOCALL: set call") +
           std::string(" to the station's callsign in ") + *options.configFile;
  return unset ? "no own callsign: give --call MYCALL" : "--call NOCALL: give the station's callsign";
}

std::string describeOptions(const HostOptions& options) {
  std::string out = options.mode == ServeMode::stdio ? "mode stdio" : "mode tcp";
  if (options.mode == ServeMode::tcp) {
    // The brackets removed by parseListen are put back, so the logged address has the form that
    // --listen accepts.
    std::string address = options.listenIpv6 ? "[" + options.listenAddress + "]" : options.listenAddress;
    out += ", listen " + address + ":" + std::to_string(options.listenPort);
    out += ", max-users " + std::to_string(options.maxUsers);
    out += ", max-logins " + std::to_string(options.maxLogins) + " (" + std::to_string(options.maxLoginsPerPeer) +
           " per peer)";
  }
  out += ", call " + options.ownCallsign;
  out += ", charset " + std::string(charsetName(options.charset));
  out += options.telnet ? ", telnet" : ", no telnet";
  char idle[32];
  // %g drops needless zeros: 20 minutes is shown as "20" and half a minute as "0.5".
  std::snprintf(idle, sizeof idle, "%g", options.idleMinutes);
  out += ", idle " + std::string(idle) + " min, login-timeout " + std::to_string(options.loginSeconds) + " s";
  out += ", call-timeout " + std::to_string(options.callSeconds) + " s";
  if (options.dataDirectory) out += ", data " + *options.dataDirectory;
  if (options.ownLocator) out += ", own-locator " + *options.ownLocator;
  if (options.callFromInput) out += ", call-from-input";
  if (options.publicListen) out += ", public";
  // Only the program's name is logged, not its arguments.
  out += options.program.empty() ? ", shared plug-in" : ", program " + options.program.front();
  return out;
}
