// zelvhost: a host for the resident zelvanor plug-in.
#include "tools/zelvhost/run_host.h"

int main(int argc, char** argv) { return runHost(argc, argv); }
