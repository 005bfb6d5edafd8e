#include "zelvanor/core/output_channel.h"

#include <gtest/gtest.h>

#include "tests/zelvanor_core/zelvanor_fixture.h"
#include "zelvanor/core/globals.h"

namespace {

class OutputChannel : public ::testing::Test {
 protected:
  void SetUp() override {
    resetZelvanor();
    zelvanor.dataDirectory = dir.path() + "/";
    zelvanor.currentLanguage = "G";
    writeLanguage(dir, "G");
  }
  TempDir dir;
  CaptureEnv capture;
};

TEST_F(OutputChannel, CommandLineFlushSplitsAtCarriageReturns) {
  zelvanor.replyBuffer = "\rabc\rdef";
  flushReply();
  EXPECT_EQ(capture.take(), "\r\nabc\r\ndef");
  EXPECT_TRUE(zelvanor.replyBuffer.empty());
  zelvanor.replyBuffer = "ghi\r";
  flushReply();
  EXPECT_EQ(capture.take(), "ghi\r\n");
  zelvanor.replyBuffer = "\r\r";
  flushReply();
  EXPECT_EQ(capture.take(), "\r\n\r\n");
}

TEST_F(OutputChannel, ResidentFlushWritesNothingToStandardOutput) {
  zelvanor.runMode = RunMode::resident;
  zelvanor.replyBuffer = "abc\r";
  flushReply();
  EXPECT_EQ(capture.take(), "");
  EXPECT_TRUE(zelvanor.replyBuffer.empty());
}

TEST_F(OutputChannel, CommandLineHelpIgnoresTheState) {
  for (int state : {0, 2, 7}) {
    showHelp(state);
    EXPECT_EQ(capture.take(), helpText("G")) << state;
  }
}

TEST_F(OutputChannel, ResidentHelpOfAnUnknownStateLeavesTheBufferAlone) {
  zelvanor.runMode = RunMode::resident;
  zelvanor.replyBuffer = "kept";
  showHelp(3);
  EXPECT_EQ(zelvanor.replyBuffer.str(), "kept");
  showHelp(1);
  EXPECT_TRUE(zelvanor.replyBuffer.empty());
  EXPECT_EQ(capture.take(), "");
}

}  // namespace
