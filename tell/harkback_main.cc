// harkback: takes the new tell requests; started by the mailbox without arguments.
#include "common/standard_output.h"
#include "tell/command_line.h"
#include "tell/harkback.h"

int main(int argc, char** argv) {
  exitProgram(runTellProgram(
      {"harkback", "Takes the new tell requests of board T and writes harkback.imp for the mailbox.", runHarkback},
      argc, argv));
}
