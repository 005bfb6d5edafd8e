// The route report and the command-line route query.
//
// reportRoute searches and prints the conversation's route through
// flushReply (used by the command line and by the dialogue): the header
// with the exclusions, the route five stations to a line, quality, length
// and direct distance, or message 94 when there is no route (also for an
// unknown start or destination, with messages 82, or 78 to 80 in resident
// mode). In command-line mode a final argument "C" also writes the connect
// script. It reads station records from Zelvanor.FST for every callsign.

#pragma once

#include "zelvanor/core/session.h"

void reportRoute(Session& s);
