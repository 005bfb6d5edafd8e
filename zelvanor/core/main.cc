/*
 * Hands the arguments to runZelvanor; if that returns, the exit code is 0.
 */
#include "zelvanor/core/startup.h"

int main(int argc, char** argv) { runZelvanor(argc, argv); }
