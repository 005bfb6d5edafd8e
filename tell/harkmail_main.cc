// harkmail: turns tell.dat into messages; started without arguments.
#include "common/standard_output.h"
#include "tell/command_line.h"
#include "tell/harkmail.h"

int main(int argc, char** argv) {
  exitProgram(runTellProgram(
      {"harkmail", "Turns the lines of tell.dat into messages in harkmail.imp.", runHarkmail}, argc, argv));
}
