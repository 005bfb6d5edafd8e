/*
 * Ends the process after a flush whose error outranks the code.
 */
#include "common/program_exit.h"

#include <cstdlib>

#include "common/standard_output.h"

void exitProgram(int code) {
  int error = flushStandardOutput();
  std::exit(error != 0 ? error : code);
}
