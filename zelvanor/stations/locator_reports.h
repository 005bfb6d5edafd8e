// Locator and field reports for zelvanor.queryText, relative to the own
// station (OWNQTH). Each always answers.
#pragma once

void locatorReport();
void fieldReport();
