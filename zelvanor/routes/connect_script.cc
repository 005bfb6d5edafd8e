#include "zelvanor/routes/connect_script.h"

#include <string>
#include <string_view>
#include <vector>
#include <algorithm>

#include "common/dos_path.h"
#include "common/files.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/routes/link_marker.h"

namespace {

// True when "<callsign>.C" names a plain file of the current directory.
bool isSafeScriptName(std::string_view callsign) {
  if (callsign.empty() || callsign.find("..") != std::string_view::npos) return false;
  for (char c : callsign) {
    // Where char is signed, bytes from 0x80 up would be negative and fail the < 0x20 test without
    // this cast.
    unsigned char byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

}  // namespace

void writeConnectScript(Session& s, const std::string* callsigns) {
  const RouteRequest& route = s.conversation.route;
  const std::string& destination = callsigns[route.routeLength];
  if (!isSafeScriptName(destination)) {
    s.conversation.replyBuffer = "Connect-Datei nicht geschrieben: ungueltiges Rufzeichen\r";
    flushReply(s);
    return;
  }
  // Written whole under a scratch name beside it, forced to disk and renamed
  // over the old script, so a crash or a full disk leaves either the old
  // script or the new one, never a part of either.
  const std::string name = destination + ".C";
  const std::string scratchName = destination + ".$$$";
  int& failed = s.conversation.ioError;
  TextWriter script;
  if (int error = script.createFresh(scratchName); error != 0) {
    failed = error;
    return;
  }
  script.writeLine("\xFE C " + callsigns[1]);
  for (int i = 2; i <= route.routeLength; ++i) script.writeLine("C " + callsigns[i]);
  if (int error = script.closeDurably(); error != 0) {
    eraseFile(scratchName);
    failed = error;
    return;
  }
  if (int error = renameFile(scratchName, name); error != 0) {
    eraseFile(scratchName);
    failed = error;
    return;
  }
  failed = syncDirectoryOf(name);
}

void writeConnectScript(Session& s) {
  const RouteRequest& route = s.conversation.route;
  std::vector<std::string> callsigns(static_cast<std::size_t>(std::max<int>(route.routeLength, 0)) + 1);
  for (int i = 1; i <= route.routeLength; ++i) {
    callsigns[static_cast<std::size_t>(i)] = stationCallsign(s, route.routePath[static_cast<std::size_t>(i)]);
  }
  writeConnectScript(s, callsigns.data());
}
