// Placeholder until the listing reports are built.
#include "zelvanor/stations/listing_reports.h"

void frequencyReport() {}
void prefixReport() {}
void databaseStatistics() {}
