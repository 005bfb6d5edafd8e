/*
 * Checks where reply text goes in the two ways zelvanor runs. A test fills replyBuffer or asks for
 * help, and CaptureEnv collects what reaches standard output. On the command line a flush writes
 * the buffer there with its line ends changed; in resident mode the text goes to the host link and
 * standard output stays empty. In both modes a flush leaves the buffer empty.
 */
#include "zelvanor/core/output_channel.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/support/capture_env.h"
#include "tests/support/data_directory.h"
#include "tests/support/language_files.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/core/host_link.h"

namespace {

class OutputChannel : public ::testing::Test {
 protected:
  void SetUp() override { e.useDataDirectory(dir); }
  TempDir dir;
  CaptureEnv capture;
  TestEngine e;
};

TEST_F(OutputChannel, CommandLineFlushSplitsAtCarriageReturns) {
  // Each carriage return becomes CR LF, while text after the last one gets no line end: "def"
  // stays open, and a later flush would continue that line.
  e.conversation.replyBuffer = "\rabc\rdef";
  flushReply(e.session);
  EXPECT_EQ(capture.take(), "\r\nabc\r\ndef");
  EXPECT_TRUE(e.conversation.replyBuffer.empty());
  e.conversation.replyBuffer = "ghi\r";
  flushReply(e.session);
  EXPECT_EQ(capture.take(), "ghi\r\n");
  e.conversation.replyBuffer = "\r\r";
  flushReply(e.session);
  EXPECT_EQ(capture.take(), "\r\n\r\n");
}

TEST_F(OutputChannel, ResidentFlushWritesNothingToStandardOutput) {
  e.settings.runMode = RunMode::resident;
  e.conversation.replyBuffer = "abc\r";
  flushReply(e.resident);
  EXPECT_EQ(capture.take(), "");
  EXPECT_TRUE(e.conversation.replyBuffer.empty());
}

TEST_F(OutputChannel, CommandLineHelpIgnoresTheState) {
  // In a command line run these three states all give the same full help text.
  for (DialogueState state : {DialogueState::mainMenu, DialogueState::routeMenu, DialogueState::locatorAnswer}) {
    showHelp(e.session, state);
    EXPECT_EQ(capture.take(), helpText("G")) << static_cast<int>(state);
  }
}

TEST_F(OutputChannel, ResidentHelpOfAnUnknownStateLeavesTheBufferAlone) {
  e.settings.runMode = RunMode::resident;
  e.conversation.replyBuffer = "kept";
  // There is no help for languageAnswer, so the waiting text must survive. infoMenu has some, and
  // showing it also flushes the buffer.
  showHelp(e.resident, DialogueState::languageAnswer);
  EXPECT_EQ(e.conversation.replyBuffer.str(), "kept");
  showHelp(e.resident, DialogueState::infoMenu);
  EXPECT_TRUE(e.conversation.replyBuffer.empty());
  EXPECT_EQ(capture.take(), "");
}

// Resident help goes to the host through the replyBuffer, so a state whose
// five messages exceed 255 characters arrives cut at 255.
TEST_F(OutputChannel, ResidentHelpIsCutAt255Characters) {
  std::string language;
  for (int n = 1; n <= 60; ++n)  // messages 54..58: 80 times a, b, c, d, e
    language += (n >= 54 && n <= 58 ? std::string(80, static_cast<char>('a' + n - 54)) : "x") + "\r\n";
  dir.write("Zelvanor.G", language);
  // The link writes into pair[0] and the test reads the raw frame from pair[1].
  int pair[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
  e.settings.runMode = RunMode::resident;
  e.host.useSocket(pair[0]);
  showHelp(e.resident, DialogueState::infoMenu);
  // Has to come before the read: with nothing sent, the read would block and the test would hang.
  e.host.sendPendingOutput();
  std::string frame(1024, '\0');
  ssize_t got = read(pair[1], frame.data(), frame.size());
  close(pair[0]);
  close(pair[1]);
  ASSERT_GT(got, 0);
  frame.resize(static_cast<std::size_t>(got));
  // 'W', length (2), routine (4), BL, BH, CL, then the length-prefixed text.
  ASSERT_EQ(frame.size(), 11u + 255u);
  EXPECT_EQ(static_cast<unsigned char>(frame[10]), 255);
  // Each message takes 81 characters with its leading carriage return. Three make 243, which
  // leaves 12: one more return and 11 of the d's. Message 58 is lost entirely.
  EXPECT_EQ(frame.substr(11), "\r" + std::string(80, 'a') + "\r" + std::string(80, 'b') + "\r" +
                                  std::string(80, 'c') + "\r" + std::string(11, 'd'));
}

}  // namespace
