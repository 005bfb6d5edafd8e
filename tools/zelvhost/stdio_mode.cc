// One user on standard input and output: a node program handed over the
// connection, with the caller's callsign as an argument or as the first
// line.
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>

#include "tools/zelvhost/callsign.h"
#include "tools/zelvhost/host_log.h"
#include "tools/zelvhost/host_signals.h"
#include "tools/zelvhost/lobby.h"
#include "tools/zelvhost/one_user.h"
#include "tools/zelvhost/serve_modes.h"

namespace {

constexpr int kTries = 3;

// The callsign the user gives, three tries; nothing when none was good.
std::optional<std::string> askCallsign(UserLink& user, const HostOptions& options) {
  // With callFromInput the first read goes without a prompt, because the calling program may
  // already have sent the callsign. A refused first line turns prompting on, so later tries ask.
  bool prompt = !options.callFromInput;
  // One deadline covers all the tries: with loginSeconds at 60 and 20 seconds spent on a refused
  // callsign, the next try has 40 left.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.loginSeconds);
  for (int tries = 0; tries < kTries; ++tries) {
    if (prompt) user.writePrompt("Callsign: ");
    prompt = true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Clamped at 0, because readLine takes a negative timeout as waiting without limit.
    std::optional<std::string> line = user.readLine(static_cast<int>(std::max<long>(0, left.count())));
    if (!line && user.timedOut()) {
      user.writeLine("No callsign given in time. Goodbye.");
      hostLog("login on standard input timed out");
    }
    // End of input lands here as well as the timeout, and then nothing is written to the user.
    if (!line) return std::nullopt;
    CheckedCallsign checked = checkCallsign(*line);
    if (checked.callsign) return checked.callsign;
    // On the last try (tries is 2, so tries + 1 equals kTries) the refusal also says goodbye, as
    // no further read follows.
    user.writeLine(tries + 1 < kTries ? checked.refusal : checked.refusal + " Goodbye.");
    hostLog("refused a callsign on standard input: " + checked.refusal);
  }
  return std::nullopt;
}

}  // namespace

int serveStdio(const HostOptions& options) {
  UserLink user(0, 1, UserSide{options.endOfLine, options.charset, options.telnet});
  user.open();
  std::optional<std::string> userCall;
  if (!options.userCallsignGiven) {
    userCall = askCallsign(user, options);
  } else {
    CheckedCallsign checked = checkCallsign(options.userCallsign);
    if (!checked.callsign) {
      user.writeLine(checked.refusal);
      hostLog("refused the callsign handed over: " + checked.refusal);
    }
    userCall = checked.callsign;
  }
  if (!userCall) return 1;
  // Under inetd or a socket unit standard input is a TCP socket with a peer.
  std::string peer = peerName(0);
  if (peer == "?" || peer == "local") peer = "standard input";
  return serveOneUser(options, user, *userCall, peer);
}
