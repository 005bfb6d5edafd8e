// Exclusion entries of the route request: parsing one entry text into a
// slot, appending entries, and the sysop's exclusion file Zelvanor.N_V.
#include <string>

#include "common/files.h"
#include "common/text.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/routes/route_search.h"
#include "zelvanor/stations/database_loader.h"

namespace {

// `text` cut or padded with blanks to `width` characters.
std::string fitted(std::string_view text, std::size_t width) {
  return padRight(text.substr(0, std::min(text.size(), width)), width);
}

}  // namespace

bool parseRouteEntry(Session& s, std::string_view entry, int slot) {
  if (slot < 1 || slot > kRouteSlots) return true;
  RouteRequest& request = s.conversation.route;
  std::size_t at = static_cast<std::size_t>(slot);
  std::string field = fitted(entry, 19);
  std::size_t slash = field.find('/');
  if (slash == std::string::npos) {
    request.excludedStation[at] = findStation(s, field.substr(0, 9));
    request.excludedLinkFrom[at] = 0;
    request.excludedLinkTo[at] = 0;
    return request.excludedStation[at] == 0;
  }
  // The second callsign is what follows the "/" inside the field; after a
  // first callsign of 10 or more characters it is short and never found.
  request.excludedStation[at] = 0;
  request.excludedLinkFrom[at] = findStation(s, fitted(field.substr(0, slash), 9));
  request.excludedLinkTo[at] = findStation(s, field.substr(slash + 1, 9));
  return request.excludedLinkFrom[at] == 0 || request.excludedLinkTo[at] == 0;
}

void appendRouteEntry(Session& s, std::string_view entry) {
  RouteRequest& request = s.conversation.route;
  // Exclusions live in slots 3..50; with every slot in use the entry is dropped.
  if (request.routeEntryCount < 2 || request.routeEntryCount >= kRouteSlots) return;
  if (!parseRouteEntry(s, entry, request.routeEntryCount + 1)) ++request.routeEntryCount;
}

void readExclusionFile(Session& s) {
  TextReader file;
  if (file.open(std::string(s.settings.dataDirectory.view()) + "Zelvanor.N_V") != 0) return;
  Text255 line;
  while (file.readLine(line)) appendRouteEntry(s, line.view());
  if (file.error() != 0) s.conversation.ioError = file.error();
}
