// The session and the objects it refers to, for the engine's sources that
// work on all of them.
#pragma once

#include "zelvanor/core/conversation.h"
#include "zelvanor/core/messages.h"
#include "zelvanor/core/output.h"
#include "zelvanor/core/output_channel.h"
#include "zelvanor/core/session.h"
#include "zelvanor/core/settings.h"
#include "zelvanor/stations/station_database.h"
