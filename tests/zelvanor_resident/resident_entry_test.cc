// Handler entries in the test process: an input or output error inside a
// handler ends only the conversation.
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

#include "host/host_socket.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/core/host_link.h"
#include "zelvanor/service/resident_entry.h"
#include "zelvanor/service/resident_loop.h"
#include "tests/support/data_directory.h"

namespace {

class ResidentEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    e.settings.runMode = RunMode::resident;
    e.host.useSocket(ends[0], 9);
    e.host.useHandlers({[this] { return failingHandler(); }, [this](std::string_view) { return quietLineHandler(); },
                        {}, {}});
  }
  void TearDown() override {
    close(ends[0]);
    close(ends[1]);
    e.host.useSocket(-1);
  }
  // A report whose language file failed to read half-way.
  int failingHandler() {
    e.conversation.replyBuffer = "half a report";
    e.messages.readError = EIO;
    return 0;
  }
  int quietLineHandler() {
    e.conversation.dialogue.endDialogueFlag = 0;
    return 0;
  }
  // A connect handler that asks who is there and then talks at length.
  int talkativeHandler() {
    ChannelInfo info;
    e.host.readChannel(info);
    for (int i = 0; i < 2000; ++i) e.host.write("a line of a long report\r");
    e.conversation.dialogue.endDialogueFlag = 0;
    return 0;
  }
  void talkOnConnect() { e.host.useHandlers({[this] { return talkativeHandler(); }, {}, {}, {}}); }
  // The text of the next output call the plug-in sent.
  std::string nextOutput() {
    Frame frame;
    if (readFrame(ends[1], frame) != FrameRead::frame) return "(no frame)";
    std::optional<OutputCall> call = decodeOutputCall(frame.payload);
    return call ? call->text : "(no output call)";
  }
  int ends[2] = {-1, -1};
  TestEngine e;
};

TEST_F(ResidentEntry, AFatalErrorIsToldAndEndsTheConversationOnly) {
  EXPECT_EQ(runHandlerEntry(e.resident, EntryCall{1, {}}), 1);
  Frame frame;
  ASSERT_EQ(readFrame(ends[1], frame), FrameRead::frame);
  std::optional<OutputCall> call = decodeOutputCall(frame.payload);
  ASSERT_TRUE(call);
  EXPECT_EQ(call->text, "\rEin-/Ausgabefehler 5 (Input/output error)\r");
  EXPECT_EQ(call->bl, 9);
  EXPECT_EQ(e.conversation.replyBuffer.view(), "");
  // The next entry runs normally.
  EXPECT_EQ(runHandlerEntry(e.resident, EntryCall{2, "x"}), 0);
  EXPECT_EQ(runHandlerEntry(e.resident, EntryCall{4, {}}), 0);
}

TEST_F(ResidentEntry, AnErrorAHandlerGivesBackIsToldAndEndsTheConversation) {
  e.host.useHandlers({[this] {
                        e.conversation.replyBuffer = "half a prompt";
                        return ENOENT;  // no language file left
                      },
                      {}, {}, {}});
  EXPECT_EQ(runHandlerEntry(e.resident, EntryCall{1, {}}), 1);
  EXPECT_EQ(nextOutput(), "\rKeine Text-Files gefunden!\r");
  EXPECT_EQ(e.conversation.replyBuffer.view(), "");
}

TEST_F(ResidentEntry, ServeHostEndsOnCloseAndOnUnparsableFrames) {
  sendBytes(ends[1], encodeEntryCall(2, "x"));
  shutdown(ends[1], SHUT_WR);
  EXPECT_EQ(serveHost(e.resident), 0);
  Frame frame;
  ASSERT_EQ(readFrame(ends[1], frame), FrameRead::frame);
  EXPECT_EQ(frame.type, 'R');

  TearDown();
  SetUp();
  sendBytes(ends[1], encodeFrame('c', std::string(358, '\0')));  // no entry call
  testing::internal::CaptureStderr();
  EXPECT_EQ(serveHost(e.resident), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "zelvanor: unreadable frame from the host; leaving it\n");
  TearDown();
  SetUp();
  sendBytes(ends[1], std::string("E\x05", 2));  // cut off inside the header
  shutdown(ends[1], SHUT_WR);
  testing::internal::CaptureStderr();
  EXPECT_EQ(serveHost(e.resident), 1);
  testing::internal::GetCapturedStderr();
}

TEST_F(ResidentEntry, AHostThatVanishesInTheMiddleEndsThePlugInQuietly) {
  talkOnConnect();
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
    EXPECT_EQ(serveHost(e.resident), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    hostSide.join();
    ends[1] = -1;
    TearDown();
    SetUp();
    talkOnConnect();
  }
}

}  // namespace
