// Placeholder until the station report is built.
#include "zelvanor/stations/station_report.h"

void stationReport() {}
