/*
 * Walks the run of link entries that share one starting station, using stationA for that station
 * and stationB for each partner in turn, because formatDistanceBearing takes both ends from those
 * buffers.
 */
#include "zelvanor/stations/link_list.h"

#include "common/text.h"
#include "zelvanor/core/globals.h"
#include "zelvanor/core/output_channel.h"
#include "zelvanor/stations/database_loader.h"
#include "zelvanor/stations/locator.h"
#include "zelvanor/stations/report_text.h"
#include "zelvanor/stations/station_messages.h"

namespace {

// The link entry k, or nullptr beyond the table (never happens while the
// spare entry L + 1 ends every run).
const LinkRecord* linkEntry(std::size_t k) {
  const auto& table = zelvanor.database.linkTable;
  return k < table.size() ? &table[k] : nullptr;
}

}  // namespace

void linkList(int station) {
  StationDatabase& db = zelvanor.database;
  if (station > db.stationCount) return;
  std::size_t k = static_cast<std::size_t>(findFirstLink(station));
  const LinkRecord* link = linkEntry(k);
  if (link != nullptr) readStation(link->fromStation, db.stationA);
  // Without a link nothing is appended or flushed, so text already in the ReplyBuffer stays there
  // for the caller.
  if (k == 0) return;
  Text255& reply = zelvanor.replyBuffer;
  // Links of a station must be adjacent in the table: with starting stations 5, 5, 7 the walk for
  // 5 prints two lines and stops at 7.
  while (link != nullptr && link->fromStation == station) {
    readStation(link->toStation, db.stationB);
    reply += db.stationB.callsign;
    reply += " ";
    reply += db.stationB.locator;
    reply += "  ";
    reply += formatDistanceBearing();
    reply += shownDate(link->linkDate);
    reply += padLeft(decimal(link->linkValue), 7);
    reply += msgOrNothing(linkMessage(link->linkStatus, link->linkMode));
    reply += CR;
    flushReply();
    link = linkEntry(++k);
  }
}
