#include "tools/zelvhost/host_options.h"

#include <arpa/inet.h>

#include "tools/zelvhost/callsign.h"

namespace {

ParsedOptions failure(const std::string& reason) { return ParsedOptions{std::nullopt, reason}; }

bool parseListen(const std::string& text, HostOptions& out) {
  std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon + 1 == text.size() || text.size() - colon > 6) return false;
  std::string address = text.substr(0, colon);
  in_addr parsed{};
  if (inet_pton(AF_INET, address.c_str(), &parsed) != 1) return false;
  if ((ntohl(parsed.s_addr) >> 24) != 127) return false;  // loopback only
  unsigned long port = 0;
  for (char c : text.substr(colon + 1)) {
    if (c < '0' || c > '9') return false;
    port = port * 10 + static_cast<unsigned long>(c - '0');
  }
  if (port > 65535) return false;
  out.listenAddress = address;
  out.listenPort = static_cast<unsigned short>(port);
  return true;
}

}  // namespace

ParsedOptions parseHostOptions(const std::vector<std::string>& arguments) {
  HostOptions options;
  bool listen = false, stdio = false, userGiven = false;
  std::string eol;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    if (option == "--") {
      options.program.assign(arguments.begin() + static_cast<long>(i) + 1, arguments.end());
      if (options.program.empty()) return failure("no PROGRAM after --");
      break;
    }
    if (option == "--call-from-input") {
      options.callFromInput = true;
      continue;
    }
    if (option == "--stdio") {
      stdio = true;
      // Checked when the user is served, so that a bad one is told to the user.
      if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("-")) {
        options.userCallsign = arguments[++i];
        userGiven = true;
      }
      continue;
    }
    bool takesValue = option == "--listen" || option == "--call" || option == "--data" ||
                      option == "--own-locator" || option == "--log" || option == "--eol";
    if (!takesValue) return failure("unknown option: " + option);
    if (i + 1 >= arguments.size()) return failure(option + " needs a value");
    const std::string& value = arguments[++i];
    if (option == "--listen") {
      listen = true;
      if (!parseListen(value, options)) return failure("--listen needs a loopback IPv4 address and a port: " + value);
    } else if (option == "--call") {
      std::optional<std::string> call = checkedCallsign(value);
      if (!call) return failure("bad own callsign: " + value);
      options.ownCallsign = *call;
    } else if (option == "--data") {
      options.dataDirectory = value;
    } else if (option == "--own-locator") {
      options.ownLocator = value;
    } else if (option == "--log") {
      options.logFile = value;
    } else if (value == "cr" || value == "lf" || value == "crlf") {
      eol = value;
    } else {
      return failure("--eol takes cr, lf or crlf");
    }
  }
  if (listen == stdio) return failure("give exactly one of --listen and --stdio");
  if (options.ownCallsign.empty()) return failure("--call MYCALL is missing");
  options.mode = stdio ? ServeMode::stdio : ServeMode::tcp;
  if (stdio && options.program.empty()) return failure("--stdio needs -- PROGRAM");
  if (stdio && !userGiven && !options.callFromInput)
    return failure("--stdio needs USERCALL or --call-from-input");
  if (eol.empty()) eol = stdio ? "cr" : "crlf";
  options.endOfLine = eol == "cr" ? "\r" : eol == "lf" ? "\n" : "\r\n";
  return ParsedOptions{options, {}};
}
