/*
 * Converts the queried locator to coordinates and, when OWNQTH holds six characters, adds distance
 * and bearing in a second flush, without needing the loaded station records.
 */
#include "zelvanor/stations/locator_reports.h"

#include <string>

#include "common/env.h"
#include "common/text.h"
#include "zelvanor/core/globals.h"
#include "zelvanor/core/output_channel.h"
#include "zelvanor/stations/locator.h"
#include "zelvanor/stations/message_fill.h"
#include "zelvanor/stations/report_text.h"

void locatorReport() {
  StationDatabase& db = zelvanor.database;
  Text255& reply = zelvanor.replyBuffer;
  std::string located = characters(zelvanor.queryText.view(), 1, 6);
  reply = fillText(msg(42), zelvanor.queryText.view());
  reply += "  ";
  // JO62QM gives longitude 13.375 and latitude about 52.52, printed as 13 degrees 22 minutes and
  // 52 degrees 31 minutes.
  Coordinates coord = locatorToCoordinates(located);
  reply += formatDegreesMinutes(coord.longitude, false) + "   " + formatDegreesMinutes(coord.latitude, true);
  reply += CR;
  reply += CR;
  flushReply();

  db.stationA.locator = located;
  // This overwrites the query, so its locator had to be copied to located beforehand. An unset
  // OWNQTH gives size 0 and ends the report here.
  zelvanor.queryText = env().variable("OWNQTH").value_or("");
  if (zelvanor.queryText.size() == 6) {
    std::string own(zelvanor.queryText.view());
    db.stationB.locator = own;
    auto distance = static_cast<std::int32_t>(roundHalfAway(distanceKm()));
    reply = fillNumber(fillText(msg(43), own), distance);
    reply += CR;
    auto bearing = static_cast<std::int32_t>(roundHalfAway(bearingDegrees()));
    reply += fillNumber(fillText(msg(44), own), bearing);
    reply += CR;
    flushReply();
  }
}
