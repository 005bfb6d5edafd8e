/*
 * Answers a program information request first; otherwise runs the query and exits with its code.
 */
#include <string>
#include <vector>

#include "common/standard_output.h"
#include "tallymox/command_line.h"
#include "tallymox/tallymox.h"

int main(int argc, char** argv) {
  if (answerProgramInfo(argc, argv)) exitProgram(0);
  std::vector<std::string> parameters(argv + 1, argv + argc);
  exitProgram(runTallymox(parameters));
}
