// harkmail: turns tell.dat into messages; started without arguments.
#include "common/program_exit.h"
#include "tell/harkmail.h"

int main() { exitProgram(runHarkmail()); }
