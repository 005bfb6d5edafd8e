// Placeholder until the locator reports are built.
#include "zelvanor/stations/locator_reports.h"

void locatorReport() {}
void fieldReport() {}
