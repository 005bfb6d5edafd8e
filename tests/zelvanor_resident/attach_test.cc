// Attaching the real plug-in to a host in the test process, and what it
// does when the host is absent or fails a call.
#include <gtest/gtest.h>

#include "tests/support/fake_host.h"
#include "tests/support/language_files.h"
#include "tests/support/resident_data.h"
#include "tests/support/run_program.h"
#include "tests/support/zelvanor_runs.h"

namespace {

std::string commandLineHelp() { return bannerBlock() + helpText("G"); }

// The block carries the process number of the started program, low byte first, although a detached
// child does the serving: 0x1234 would give 0x34, 0x12.
TEST(Attach, FiveCallsInOrderWithTheRegistrationBlockThenTheStartedProcessEnds) {
  TempDir dir;
  writeResidentData(dir);
  FakeHost host(dir);
  host.start();
  pid_t pid = host.pid();
  std::optional<RegistrationBlock> block = host.attach();
  ASSERT_TRUE(block);
  RegistrationBlock expected{};
  expected[0] = static_cast<unsigned char>(pid & 0xFF);
  expected[1] = static_cast<unsigned char>((pid >> 8) & 0xFF);
  expected[2] = 1;  // entry 1 at 0000:0001
  expected[6] = 2;  // entry 2 at 0000:0002; entries 3 and 4 absent
  EXPECT_EQ(*block, expected);
  EXPECT_EQ(host.waitExit(), 0);
  EXPECT_EQ(host.output(), "");
  // The detached child serves the host, and ends when the host closes.
  EXPECT_EQ(host.call(3), "R0");
  EXPECT_EQ(host.call(4), "R0");
  EXPECT_TRUE(host.pluginEnds());
}

// The G118 of the prompt is read from Zelvanor.G at the connect, after the child has detached, so
// it would be missing if the child had moved to another directory.
TEST(Attach, TheResidentChildKeepsTheWorkingDirectory) {
  TempDir dir;
  writeResidentData(dir);
  FakeHost host(dir);
  host.start({"ZELVDATA="});  // the data directory is the current one
  ASSERT_TRUE(host.attach());
  EXPECT_EQ(host.waitExit(), 0);
  EXPECT_EQ(host.call(1), FakeHost::connectOutput("W11:|G118|%c de %y >\nR0"));
}

TEST(Attach, NoHostGivesBannerAndHelp) {
  TempDir dir;
  writeResidentData(dir);
  // First a socket path where nobody listens, then no ZELVHOST at all; both must end in the same
  // help.
  for (std::vector<std::string> environment :
       {std::vector<std::string>{"ZELVHOST=" + dir.file("nobody.sock")}, std::vector<std::string>{}}) {
    ProgramRun run{"zelvanor", {}, environment, dir.path(), {}, {}};
    run.environment.push_back("ZELVDATA=" + dir.path());
    ProgramResult result = runProgram(run);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, commandLineHelp());
  }
}

TEST(Attach, AnyFailedCallLeadsToCommandLineMode) {
  // The AX values in the order the plug-in makes its calls. The index also says how many calls get
  // a good answer before the failing one.
  const std::uint16_t calls[] = {0xDFFF, 0xDF02, 0xDF00, 0xDF01, 0xDF05};
  for (int failing = 0; failing < 5; ++failing) {
    SCOPED_TRACE(failing);
    TempDir dir;
    writeResidentData(dir);
    FakeHost host(dir);
    host.start();
    ASSERT_TRUE(host.acceptPlugin());
    for (int k = 0; k < failing; ++k) {
      ASSERT_TRUE(host.nextCall());
      host.answer(FakeHost::goodAnswer(calls[k]));
    }
    std::optional<InterruptCall> call = host.nextCall();
    ASSERT_TRUE(call);
    EXPECT_EQ(call->ax, calls[failing]);
    // Everything but AX stays as in a good answer, so the plug-in has to notice the failure by AX
    // alone.
    Registers wrong = FakeHost::goodAnswer(calls[failing]);
    wrong.ax = 0x4751;
    host.answer(wrong);
    EXPECT_FALSE(host.nextCall());  // no further call: the plug-in closed the socket
    EXPECT_EQ(host.waitExit(), 0);
    EXPECT_EQ(host.output(), commandLineHelp());
  }
}

TEST(Attach, BrokenOrMissingAnswerLeadsToCommandLineMode) {
  // Two malformed answers and, as the empty string, no answer at all. The zero bytes need the
  // count form of std::string, since a plain literal would end at the first one.
  for (std::string answer : {encodeFrame('i', "\x50\x47"), encodeFrame('c', std::string(8, '\0')), std::string()}) {
    TempDir dir;
    writeResidentData(dir);
    FakeHost host(dir);
    host.start();
    ASSERT_TRUE(host.acceptPlugin());
    ASSERT_TRUE(host.nextCall());
    if (answer.empty()) host.pluginEnds();  // the host goes away
    else host.sendRaw(answer);
    EXPECT_EQ(host.waitExit(), 0);
    EXPECT_EQ(host.output(), commandLineHelp());
  }
}

TEST(Attach, AnUnparsableFrameEndsThePlugInWithALineOnStandardError) {
  TempDir dir;
  writeResidentData(dir);
  FakeHost host(dir);
  host.start();
  ASSERT_TRUE(host.attach());
  // The started process has already ended with 0, so the later failure of the child can be seen
  // only in its standard error.
  EXPECT_EQ(host.waitExit(), 0);
  EXPECT_EQ(host.call(1), FakeHost::connectOutput("W11:|G118|%c de %y >\nR0"));
  // The frame is whole but its payload is no valid entry call. The literal is split so that "ab"
  // is not taken into the hex escape before it.
  host.sendRaw(encodeFrame('E', std::string("\x02\x05" "ab", 4)));
  EXPECT_TRUE(host.pluginEnds());
  // Read after pluginEnds(), when the child has had its chance to write the line.
  EXPECT_EQ(dir.read("stderr"), "zelvanor: unreadable frame from the host; leaving it\n");
}

}  // namespace
