// harkpost: sends the tell answers; started by the mailbox without arguments.
#include "common/standard_output.h"
#include "tell/command_line.h"
#include "tell/harkpost.h"

int main(int argc, char** argv) {
  exitProgram(runTellProgram(
      {"harkpost", "Sends the answers of the taken tell requests through harkpost.imp.", runHarkpost}, argc, argv));
}
