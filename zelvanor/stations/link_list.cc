/*
 * Lists a station's links by finding the first with findFirstLink and stepping through linkTable
 * until fromStation changes, which relies on the links of one station lying next to each other.
 * stationA stays the near end for the whole run, while stationB is read anew for each partner.
 * Each line is flushed before the next is built.
 */
#include "zelvanor/stations/link_list.h"

#include "common/text.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/stations/database_loader.h"
#include "zelvanor/stations/locator.h"
#include "zelvanor/stations/report_text.h"
#include "zelvanor/stations/station_messages.h"

namespace {

// The link entry k, or nullptr beyond the table (never happens while the
// spare entry L + 1 ends every run).
const LinkRecord* linkEntry(const StationDatabase& database, std::size_t k) {
  const auto& table = database.linkTable;
  return k < table.size() ? &table[k] : nullptr;
}

}  // namespace

void linkList(Session& s, int station) {
  StationDatabase& db = s.database;
  if (station > db.stationCount) return;
  std::size_t k = static_cast<std::size_t>(findFirstLink(s.database, station));
  const LinkRecord* link = linkEntry(db, k);
  // This comes before the test for k == 0, so a station without links still has readStation
  // called, with the fromStation of entry 0.
  if (link != nullptr) readStation(s, link->fromStation, s.conversation.stationA);
  if (k == 0) return;
  Text255& reply = s.conversation.replyBuffer;
  while (link != nullptr && link->fromStation == station) {
    readStation(s, link->toStation, s.conversation.stationB);
    reply += s.conversation.stationB.callsign;
    reply += " ";
    reply += s.conversation.stationB.locator;
    reply += "  ";
    reply += formatDistanceBearing(s.conversation.stationA.locator, s.conversation.stationB.locator);
    reply += shownDate(link->linkDate);
    reply += padLeft(decimal(link->linkValue), 7);
    reply += msgOrNothing(s, linkMessage(link->linkStatus, link->linkMode));
    reply += CR;
    flushReply(s);
    link = linkEntry(db, ++k);
  }
}
