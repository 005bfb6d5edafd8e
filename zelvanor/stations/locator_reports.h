// Locator and field reports for zelvanor.queryText, relative to the own
// station (OWNQTH). In command-line mode each ends the program with exit
// code 0; in resident mode each returns.
#pragma once

void locatorReport();
void fieldReport();
