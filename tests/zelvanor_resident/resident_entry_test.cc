// Handler entries in the test process: a fatal input or output error
// inside a handler ends only the conversation.
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

#include "common/program_exit.h"
#include "host/host_socket.h"
#include "zelvanor/core/globals.h"
#include "zelvanor/core/host_link.h"
#include "zelvanor/service/resident_entry.h"
#include "zelvanor/service/resident_loop.h"

namespace {

void failingHandler() {
  zelvanor.replyBuffer = "half a report";
  fatalIoError(EIO);
}

void quietLineHandler(std::string_view) { zelvanor.dialogue.endDialogueFlag = 0; }

// A connect handler that asks who is there and then talks at length.
void talkativeHandler() {
  ChannelInfo info;
  hostReadChannel(info);
  for (int i = 0; i < 2000; ++i) hostWrite("a line of a long report\r");
  zelvanor.dialogue.endDialogueFlag = 0;
}

class ResidentEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    resetZelvanor();
    zelvanor.host.socket = ends[0];
    zelvanor.host.pluginHandle = 9;
    hostLinkExtras() = HostLinkExtras{failingHandler, quietLineHandler, nullptr, nullptr, false, {}};
  }
  void TearDown() override {
    close(ends[0]);
    close(ends[1]);
    zelvanor.host.socket = -1;
  }
  int ends[2] = {-1, -1};
};

TEST_F(ResidentEntry, AFatalErrorIsToldAndEndsTheConversationOnly) {
  EXPECT_EQ(runHandlerEntry(EntryCall{1, {}}), 1);
  Frame frame;
  ASSERT_EQ(readFrame(ends[1], frame), FrameRead::frame);
  std::optional<OutputCall> call = decodeOutputCall(frame.payload);
  ASSERT_TRUE(call);
  EXPECT_EQ(call->text, "\rEin-/Ausgabefehler 5 (Input/output error)\r");
  EXPECT_EQ(call->bl, 9);
  EXPECT_EQ(zelvanor.replyBuffer.view(), "");
  // The default fatal path is back, and the next entry runs normally.
  EXPECT_EQ(setFatalHook(nullptr), nullptr);
  EXPECT_EQ(runHandlerEntry(EntryCall{2, "x"}), 0);
  EXPECT_EQ(runHandlerEntry(EntryCall{4, {}}), 0);
}

TEST_F(ResidentEntry, ServeHostEndsOnCloseAndOnUnparsableFrames) {
  sendBytes(ends[1], encodeEntryCall(2, "x"));
  shutdown(ends[1], SHUT_WR);
  EXPECT_EQ(serveHost(), 0);
  Frame frame;
  ASSERT_EQ(readFrame(ends[1], frame), FrameRead::frame);
  EXPECT_EQ(frame.type, 'R');

  TearDown();
  SetUp();
  sendBytes(ends[1], encodeFrame('c', std::string(358, '\0')));  // no entry call
  testing::internal::CaptureStderr();
  EXPECT_EQ(serveHost(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "zelvanor: unreadable frame from the host; leaving it\n");
  TearDown();
  SetUp();
  sendBytes(ends[1], std::string("E\x05", 2));  // cut off inside the header
  shutdown(ends[1], SHUT_WR);
  testing::internal::CaptureStderr();
  EXPECT_EQ(serveHost(), 1);
  testing::internal::GetCapturedStderr();
}

TEST_F(ResidentEntry, AHostThatVanishesInTheMiddleEndsThePlugInQuietly) {
  hostLinkExtras().connect = talkativeHandler;
  enum class Vanish { beforeTheChannelAnswer, whileOutputComes };
  for (Vanish when : {Vanish::beforeTheChannelAnswer, Vanish::whileOutputComes}) {
    SCOPED_TRACE(static_cast<int>(when));
    int host = ends[1];
    std::thread hostSide([host, when] {
      sendBytes(host, encodeEntryCall(1, {}));
      Frame frame;
      readFrame(host, frame);  // the channel call
      if (when == Vanish::whileOutputComes) {
        sendBytes(host, encodeChannelData({}));
        readFrame(host, frame);  // the first output
      }
      close(host);
    });
    testing::internal::CaptureStderr();
    // No answer is waited for in vain, no signal kills the plug-in; it ends as
    // when the host closes the link between calls.
    EXPECT_EQ(serveHost(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    hostSide.join();
    ends[1] = -1;
    TearDown();
    SetUp();
    hostLinkExtras().connect = talkativeHandler;
  }
}

}  // namespace
