#include <string>
#include <vector>

#include "common/program_exit.h"
#include "tallymox/tallymox.h"

int main(int argc, char** argv) {
  std::vector<std::string> parameters(argv + 1, argv + argc);
  exitProgram(runTallymox(parameters));
}
