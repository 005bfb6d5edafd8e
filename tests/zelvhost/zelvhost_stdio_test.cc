// zelvhost serving one user on standard input and output with the real
// plug-in.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/resident_data.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "zelvanor/core/output_channel.h"

namespace {

// Adds the common options after the caller's. The "--" and the plug-in have to come last, since
// what follows "--" is taken as the program and its arguments.
ProgramResult runStdio(const TempDir& dir, std::vector<std::string> arguments, const std::string& input) {
  arguments.insert(arguments.end(), {"--call", "DB0BOX", "--data", dir.path(), "--log", dir.file("log"), "--",
                                     programPath("zelvanor")});
  // An empty environment, as ax25d gives.
  return runProgram(ProgramRun{"zelvhost", arguments, {}, dir.path(), input, {}});
}

TEST(ZelvhostStdio, AWholeSessionByteForByte) {
  TempDir dir;
  writeResidentData(dir);
  // The four input lines end in CR, CR, LF and CR LF, and each counts as one line. The output has
  // CR LF throughout because of --eol.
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
  // The first input line is the callsign and no "Callsign: " is sent, unlike with --stdio alone
  // further down. G4XYZ gets the E texts from the start, where DL1ABC began with the G ones.
  ProgramResult result = runStdio(dir, {"--stdio", "--call-from-input"}, "g4xyz\rq\r");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, "\r" + bannerLine() + "\r\rE118\rG4XYZ de DB0BOX >\rE117\r\r");
}

TEST(ZelvhostStdio, ARefusedCallsignIsToldWhy) {
  TempDir dir;
  writeResidentData(dir);
  // From input: asked again, three tries.
  ProgramResult fromInput = runStdio(dir, {"--stdio", "--call-from-input"}, "DL1ABC;rm\rDL1ABC-16\r\rq\r");
  // The third line is empty and uses up the last try, so its refusal ends in "Goodbye." and the q
  // after it is not acted on.
  EXPECT_EQ(fromInput.exitCode, 1);
  EXPECT_EQ(fromInput.output,
            "A callsign has only letters, digits and one \"-\" before the SSID.\rCallsign: "
            "The SSID after \"-\" is a number from 0 to 15.\rCallsign: No callsign given. Goodbye.\r");
  // A node program hands over what it has; a bad one is told to the user too.
  const std::pair<const char*, const char*> handedOver[] = {
      {"DL1-1-2", "A callsign has only letters, digits and one \"-\" before the SSID.\r"},
      {"", "No callsign given.\r"},
  };
  // A callsign given as an argument is not asked for again: there is one refusal and status 1. An
  // empty argument counts as given, unlike --stdio without one, which asks the user.
  for (const auto& [callsign, told] : handedOver) {
    ProgramResult argument = runStdio(dir, {"--stdio", callsign}, "q\r");
    EXPECT_EQ(argument.exitCode, 1) << callsign;
    EXPECT_EQ(argument.output, told) << callsign;
  }
}

TEST(ZelvhostStdio, WithoutAUsercallTheUserIsAskedAndTelnetCanBeOn) {
  TempDir dir;
  writeResidentData(dir);
  ProgramResult asked = runStdio(dir, {"--stdio"}, "dl1abc\rq\r");
  EXPECT_EQ(asked.exitCode, 0);
  EXPECT_TRUE(asked.output.starts_with("Callsign: \r" + bannerLine())) << asked.output;
  // An inetd port with Telnet users: negotiation off the input, CR NUL out.
  ProgramResult telnet = runStdio(dir, {"--stdio", "--telnet", "--charset", "utf-8"},
                                  std::string("\xFF\xFD\x03\xFF\xFB\x1F" "dl1abc\r\0q\r\0", 16));
  EXPECT_EQ(telnet.exitCode, 0);
  // The opening, the prompt, the window size refused, then the plug-in's text.
  EXPECT_TRUE(telnet.output.starts_with(
      std::string("\xFF\xFB\x01\xFF\xFB\x03" "Callsign: \xFF\xFE\x1F\r\0", 21) + bannerLine()))
      << telnet.output;
  // A client that lets us echo sees what it typed (all of it typed ahead
  // here), and the banner's own line end after it.
  ProgramResult echoed = runStdio(dir, {"--stdio", "--telnet"}, std::string("\xFF\xFD\x01" "dl1abc\r\0q\r\0", 15));
  EXPECT_EQ(echoed.exitCode, 0);
  // The 25 bytes are 6 of negotiation, 10 of prompt, the 7 letters echoed from both typed lines,
  // and CR NUL. The length is given because the string would otherwise end at the NUL. The literal
  // is split after \x03 because the C of "Callsign" is a hex digit and would be read as part of
  // the number.
  EXPECT_TRUE(echoed.output.starts_with(std::string("\xFF\xFB\x01\xFF\xFB\x03" "Callsign: dl1abcq\r\0", 25) +
                                        bannerLine()))
      << echoed.output;
}

TEST(ZelvhostStdio, TheUserLeavingEndsThePlugIn) {
  TempDir dir;
  writeResidentData(dir);
  // The input ends without a q, after a line far longer than the 255 characters a line may keep.
  // That line is still answered with a prompt, and the end of the input ends the session with
  // status 0.
  ProgramResult result = runStdio(dir, {"--stdio", "DL1ABC"}, "i\r" + std::string(1000, 'x') + "\r");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.output.ends_with("\rG99\r\rG119\rDL1ABC de DB0BOX >")) << result.output;
}

TEST(ZelvhostStdio, AProgramThatDoesNotAttachIsReported) {
  TempDir dir;
  writeResidentData(dir);
  // runStdio always adds zelvanor, so this run is put together by hand. /bin/true ends with 0, yet
  // zelvhost ends with 1: what counts is that the program never attached.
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

// Under inetd or a socket unit standard input and output are a TCP
// socket: the log names its peer.
TEST(ZelvhostStdio, ATcpSocketOnStandardInputIsLoggedByItsPeer) {
  TempDir dir;
  writeResidentData(dir);
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  socklen_t size = sizeof address;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
  // The listening socket's queue completes the connection, so connect returns before accept is
  // called and one thread can do both.
  int client = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&address), size), 0);
  // The client's own port is what the served end sees as its peer's, so this is the number
  // expected in the log.
  sockaddr_in own{};
  socklen_t ownSize = sizeof own;
  getsockname(client, reinterpret_cast<sockaddr*>(&own), &ownSize);
  int served = accept(listener, nullptr, nullptr);
  ASSERT_GE(served, 0);
  std::string zelvhost = programPath("zelvhost"), zelvanor = programPath("zelvanor"), log = dir.file("log"),
              data = dir.path();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(served, 0);
    dup2(served, 1);
    execl(zelvhost.c_str(), zelvhost.c_str(), "--stdio", "DL1ABC", "--call", "DB0BOX", "--data", data.c_str(),
          "--log", log.c_str(), "--", zelvanor.c_str(), nullptr);
    // Reached when execl fails. _exit keeps the child from going on with the tests as a second
    // copy, and 127 fails the status check below.
    _exit(127);
  }
  // If the parent kept this copy, the connection would stay open after zelvhost has ended and the
  // read loop below would never finish.
  close(served);
  ASSERT_EQ(write(client, "q\r", 2), 2);
  char buffer[4096];
  while (read(client, buffer, sizeof buffer) > 0) {
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(client);
  close(listener);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(dir.read("log").find("conversation start: DL1ABC from 127.0.0.1:" + std::to_string(ntohs(own.sin_port))),
            std::string::npos)
      << dir.read("log");
}

}  // namespace
