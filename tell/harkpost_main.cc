// harkpost: sends the tell answers; started by the mailbox without arguments.
#include "common/program_exit.h"
#include "tell/harkpost.h"

int main() { exitProgram(runHarkpost()); }
