// The settings of zelvhost: command line and settings file.
//
//   zelvhost --listen ADDRESS:PORT --call MYCALL [options] [-- PROGRAM [ARG...]]
//   zelvhost --stdio [USERCALL] --call MYCALL [options] -- PROGRAM [ARG...]
//
// Without USERCALL the user is asked for the callsign (with
// --call-from-input the first line is the callsign, unasked).
//
// ADDRESS is localhost, an IPv4 address or an IPv6 one in brackets; one
// that is not a loopback address needs --public. Port 0 lets the system
// choose (the port is logged). `--config FILE` reads `key = value` lines,
// one key for each long option (a switch as yes or no, PROGRAM as
// `program`), `#` comments; the command line wins over the file.
// parseHostOptions gives the settings or a one-line reason why they are
// wrong, naming the file and line for a bad settings line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/charset.h"

enum class ServeMode { tcp, stdio };

struct HostOptions {
  ServeMode mode = ServeMode::tcp;
  std::string listenAddress;  // numeric, IPv4 or IPv6
  bool listenIpv6 = false;
  unsigned short listenPort = 0;
  std::string userCallsign;   // --stdio USERCALL as given; checked by the stdio mode
  bool userCallsignGiven = false;  // else the user is asked (or the first line is it)
  std::string ownCallsign;    // --call, checked; may be unset or NOCALL here
  bool ownCallsignInFile = false;  // it comes (or is missing) from the settings file
  std::optional<std::string> dataDirectory;
  std::optional<std::string> ownLocator;
  std::optional<std::string> logFile;
  std::optional<std::string> configFile;
  bool callFromInput = false;
  bool publicListen = false;
  bool telnet = false;        // on for --listen; --telnet for --stdio
  Charset charset = Charset::utf8;
  std::string endOfLine;      // what a CR of the plug-in's output becomes
  int maxUsers = 20;          // logged in at a time
  int maxLogins = 10;         // at the login at a time
  int maxLoginsPerPeer = 3;   // of those, from one address
  int callSeconds = 30;       // for one entry call of the plug-in
  double idleMinutes = 20;    // 0: never
  int loginSeconds = 60;
  std::vector<std::string> program;  // PROGRAM and its arguments; empty for none
};

struct ParsedOptions {
  std::optional<HostOptions> options;
  std::string error;
  bool inSettingsFile = false;  // the error is the settings file's
  bool refusedAddress = false;  // a listen address that is not to be served
};

ParsedOptions parseHostOptions(const std::vector<std::string>& arguments);
// Why the own callsign cannot be served (unset, or the placeholder NOCALL),
// naming the settings file or --call.
std::optional<std::string> ownCallsignProblem(const HostOptions& options);
// The settings as one log line ("mode tcp, listen 127.0.0.1:4719, ...").
std::string describeOptions(const HostOptions& options);
