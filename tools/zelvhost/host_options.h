// The command line of zelvhost.
//
//   zelvhost --listen 127.0.0.1:PORT --call MYCALL [options] [-- PROGRAM [ARG...]]
//   zelvhost --stdio [USERCALL] --call MYCALL [options] -- PROGRAM [ARG...]
//   options: --data DIR, --own-locator LOC, --log FILE, --call-from-input,
//            --eol cr|lf|crlf
//
// parseHostOptions gives the options or a one-line reason why the command
// line is wrong. The listen address must be a loopback address; port 0
// lets the system choose (the port is logged).
#pragma once

#include <optional>
#include <string>
#include <vector>

enum class ServeMode { tcp, stdio };

struct HostOptions {
  ServeMode mode = ServeMode::tcp;
  std::string listenAddress;  // dotted IPv4, loopback
  unsigned short listenPort = 0;
  std::string userCallsign;   // --stdio USERCALL as given; checked by the stdio mode
  std::string ownCallsign;    // --call, checked
  std::optional<std::string> dataDirectory;
  std::optional<std::string> ownLocator;
  std::optional<std::string> logFile;
  bool callFromInput = false;
  std::string endOfLine;      // what a CR of the plug-in's output becomes
  std::vector<std::string> program;  // PROGRAM and its arguments; empty for none
};

struct ParsedOptions {
  std::optional<HostOptions> options;
  std::string error;
};

ParsedOptions parseHostOptions(const std::vector<std::string>& arguments);
