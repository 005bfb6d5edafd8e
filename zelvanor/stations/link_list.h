// The link lines of the station report: one line per link that leaves a
// station, each flushed on its own, with the partner's callsign and locator,
// distance and bearing, date, value and state.
//
// Whatever the replyBuffer holds when it is called goes out with the first
// link line. A partner number outside the database reads nothing, so its line
// shows the previous contents of stationB.
#pragma once

#include "zelvanor/core/session.h"

void linkList(Session& s, int station);
