// zelvhost serving one user on standard input and output with the real
// plug-in.
#include <gtest/gtest.h>

#include "tests/support/resident_data.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "zelvanor/core/banner.h"

namespace {

ProgramResult runStdio(const TempDir& dir, std::vector<std::string> arguments, const std::string& input) {
  arguments.insert(arguments.end(), {"--call", "DB0BOX", "--data", dir.path(), "--log", dir.file("log"), "--",
                                     programPath("zelvanor")});
  // An empty environment, as ax25d gives.
  return runProgram(ProgramRun{"zelvhost", arguments, {}, dir.path(), input, {}});
}

TEST(ZelvhostStdio, AWholeSessionByteForByte) {
  TempDir dir;
  writeResidentData(dir);
  ProgramResult result = runStdio(dir, {"--stdio", "dl1abc", "--eol", "crlf"}, "x\rL\re\nq\r\n");
  EXPECT_EQ(result.exitCode, 0);
  const std::string prompt = "\r\nG118\r\nDL1ABC de DB0BOX >";
  EXPECT_EQ(result.output, "\r\n" + bannerLine() + "\r\n" + prompt + "\r\nG99\r\n" + prompt + "\r\nG111 E G >" +
                               "\r\nE112 E\r\n\r\nE118\r\nDL1ABC de DB0BOX >\r\nE117\r\n\r\n");
  EXPECT_EQ(result.errors, "");
}

TEST(ZelvhostStdio, DefaultLineEndIsCrAndTheCallsignMayComeFromInput) {
  TempDir dir;
  writeResidentData(dir);
  ProgramResult result = runStdio(dir, {"--stdio", "--call-from-input"}, "g4xyz\rq\r");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "\r" + bannerLine() + "\r\rE118\rG4XYZ de DB0BOX >\rE117\r\r");
}

TEST(ZelvhostStdio, ABadCallsignEndsTheConnection) {
  TempDir dir;
  writeResidentData(dir);
  ProgramResult fromInput = runStdio(dir, {"--stdio", "--call-from-input"}, "DL1ABC;rm\rq\r");
  EXPECT_EQ(fromInput.exitCode, 1);
  EXPECT_EQ(fromInput.output, "Invalid callsign.\r");
  // A node program hands over what it has; a bad one is told to the user too.
  for (const char* handedOver : {"DL1ABC-1-2", ""}) {
    ProgramResult argument = runStdio(dir, {"--stdio", handedOver}, "q\r");
    EXPECT_EQ(argument.exitCode, 1) << handedOver;
    EXPECT_EQ(argument.output, "Invalid callsign.\r") << handedOver;
  }
}

TEST(ZelvhostStdio, TheUserLeavingEndsThePlugIn) {
  TempDir dir;
  writeResidentData(dir);
  ProgramResult result = runStdio(dir, {"--stdio", "DL1ABC"}, "i\r" + std::string(1000, 'x') + "\r");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.output.ends_with("\rG99\r\rG119\rDL1ABC de DB0BOX >")) << result.output;
}

TEST(ZelvhostStdio, AProgramThatDoesNotAttachIsReported) {
  TempDir dir;
  writeResidentData(dir);
  ProgramRun run{"zelvhost", {"--stdio", "DL1ABC", "--call", "DB0BOX", "--log", dir.file("log"), "--", "/bin/true"},
                 {}, dir.path(), "q\r", {}};
  ProgramResult result = runProgram(run);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output, "The service is not available.\r");
  EXPECT_NE(dir.read("log").find("ended without attaching (exit code 0)"), std::string::npos);
}

TEST(ZelvhostStdio, AUserWhosePlugInDiesIsToldSoAndDisconnected) {
  TempDir dir;
  ProgramRun run{"zelvhost", {"--stdio", "DL1ABC", "--call", "DB0BOX", "--log", dir.file("log"), "--", DYING_PLUGIN},
                 {}, dir.path(), "x\rnot read any more\r", {}};
  ProgramResult result = runProgram(run);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output, "Hello.\rHalf a line\rThe service has ended unexpectedly.\r");
  EXPECT_NE(dir.read("log").find("plug-in closed the link"), std::string::npos) << dir.read("log");
}

}  // namespace
