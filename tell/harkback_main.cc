// harkback: takes the new tell requests; started by the mailbox without arguments.
#include "common/program_exit.h"
#include "tell/harkback.h"

int main() { exitProgram(runHarkback()); }
