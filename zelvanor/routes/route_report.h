// The route report and the command-line route query.
//
// reportRoute searches and prints the current zelvanor.route (used by the
// command line and by the dialogue). runRouteQuery is the command-line
// query over zelvanor.arguments; it ends the program with exit code 0.
#pragma once

void reportRoute();
void runRouteQuery();
