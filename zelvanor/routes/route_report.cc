// Placeholder until the route report is built.
#include "zelvanor/routes/route_report.h"

void reportRoute() {}
void runRouteQuery() {}
