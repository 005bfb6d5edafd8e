// Placeholder until the route search is built.
#include "zelvanor/routes/route_search.h"

bool parseRouteEntry(std::string_view, int) { return true; }
void appendRouteEntry(std::string_view) {}
void readExclusionFile() {}
void searchRoute() {}
