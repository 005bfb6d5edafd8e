#include "zelvanor/stations/locator_reports.h"

#include <string>

#include "common/env.h"
#include "common/text.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/stations/locator.h"
#include "zelvanor/stations/message_fill.h"
#include "zelvanor/stations/report_text.h"

void locatorReport(Session& s) {
  Text255& reply = s.conversation.replyBuffer;
  std::string located = characters(s.conversation.queryText.view(), 1, 6);
  reply = fillText(msg(s, 42), s.conversation.queryText.view());
  reply += "  ";
  Coordinates coord = locatorToCoordinates(located);
  reply += formatDegreesMinutes(s.messages, coord.longitude, false) + "   " + formatDegreesMinutes(s.messages, coord.latitude, true);
  reply += CR;
  reply += CR;
  flushReply(s);

  s.conversation.stationA.locator = located;
  s.conversation.queryText = env().variable("OWNQTH").value_or("");
  if (s.conversation.queryText.size() == 6) {
    std::string own(s.conversation.queryText.view());
    s.conversation.stationB.locator = own;
    auto distance = static_cast<std::int32_t>(roundHalfAway(distanceKm(s.conversation.stationA.locator, s.conversation.stationB.locator)));
    reply = fillNumber(fillText(msg(s, 43), own), distance);
    reply += CR;
    auto bearing = static_cast<std::int32_t>(roundHalfAway(bearingDegrees(s.conversation.stationA.locator, s.conversation.stationB.locator)));
    reply += fillNumber(fillText(msg(s, 44), own), bearing);
    reply += CR;
    flushReply(s);
  }
}
