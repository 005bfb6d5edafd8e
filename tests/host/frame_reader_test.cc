// Frames off a socket that is never waited on: many in one read, one cut
// anywhere, the end of the connection, and who sent them.
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "host/frame_reader.h"
#include "host/host_frames.h"
#include "host/host_socket.h"

namespace {

// A connected stream pair: the reader gets ends[0], the writing side is ends[1]. A test that
// closes ends[1] early must set it to -1, or the destructor closes that number a second time.
struct Pair {
  Pair() { EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0); }
  ~Pair() {
    close(ends[0]);
    if (ends[1] >= 0) close(ends[1]);
  }
  int ends[2] = {-1, -1};
};

TEST(FrameReader, ManyFramesInOneReadAndOneCutAnywhere) {
  std::string stream = encodeOutputCall(OutputCall{0x10000001, 1, 0, 0, "Hello\r"}) + encodeHandlerReturn(0) +
                       encodeOutputCall(OutputCall{0x10000001, 1, 1, 1, std::string(255, 'x')});
  // Both extremes count: at cut 0 and at stream.size() one piece is empty and skipped, so all
  // three frames arrive in one go.
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    Pair pair;
    FrameReader reader(pair.ends[0], false);
    ASSERT_EQ(reader.fill(), FillResult::nothingYet);
    std::vector<char> types;
    Frame frame;
    for (std::string_view piece : {std::string_view(stream).substr(0, cut), std::string_view(stream).substr(cut)}) {
      if (piece.empty()) continue;
      ASSERT_TRUE(sendBytes(pair.ends[1], piece));
      ASSERT_EQ(reader.fill(), FillResult::data);
      while (reader.next(frame)) types.push_back(frame.type);
    }
    EXPECT_EQ(types, (std::vector<char>{'W', 'R', 'W'})) << cut;
    // `frame` still holds the last frame here, so a `next` that returns false must leave it as it
    // was.
    EXPECT_EQ(frame.payload.size(), 4u + 3 + 1 + 255);
    EXPECT_FALSE(reader.midFrame());
    close(pair.ends[1]);
    pair.ends[1] = -1;
    EXPECT_EQ(reader.fill(), FillResult::closed);
  }
}

TEST(FrameReader, AFrameCutByTheEndOfTheConnectionIsMidFrame) {
  Pair pair;
  FrameReader reader(pair.ends[0], false);
  ASSERT_TRUE(sendBytes(pair.ends[1], encodeHandlerReturn(1).substr(0, 3)));
  close(pair.ends[1]);
  pair.ends[1] = -1;
  Frame frame;
  EXPECT_EQ(reader.fill(), FillResult::data);
  EXPECT_FALSE(reader.next(frame));
  EXPECT_TRUE(reader.midFrame());
  // The end is reported by a later fill, after the bytes that came before it.
  EXPECT_EQ(reader.fill(), FillResult::closed);
}

// The sender is the process that wrote, also one forked after the
// connection was made (as a resident plug-in is).
TEST(FrameReader, TheSenderIsTheProcessThatWrote) {
  Pair pair;
  FrameReader reader(pair.ends[0], true);
  // The child inherits ends[1], so both processes write through the same socket and only the
  // process id tells them apart.
  pid_t child = fork();
  if (child == 0) {
    sendBytes(pair.ends[1], encodeHandlerReturn(0));
    _exit(0);
  }
  ASSERT_GT(child, 0);
  // Once the child has ended, its bytes are already in the socket; fill does not wait for them.
  waitpid(child, nullptr, 0);
  EXPECT_EQ(reader.fill(), FillResult::data);
  EXPECT_EQ(reader.lastSender(), child);
  ASSERT_TRUE(sendBytes(pair.ends[1], encodeHandlerReturn(0)));
  EXPECT_EQ(reader.fill(), FillResult::data);
  EXPECT_EQ(reader.lastSender(), getpid());
}

}  // namespace
