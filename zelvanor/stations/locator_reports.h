// Locator and field reports for the conversation's queryText, relative to
// the own station (OWNQTH). Each always answers.
#pragma once

#include "zelvanor/core/session.h"

void locatorReport(Session& s);
void fieldReport(Session& s);
