#include "common/files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "common/env.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<std::string> readLines(const std::string& path) {
  TextReader reader;
  EXPECT_EQ(reader.open(path), 0);
  std::vector<std::string> lines;
  Text255 line;
  while (reader.readLine(line)) lines.push_back(line.str());
  return lines;
}

}  // namespace

TEST(TextReader, LineEndsCtrlZAndLongLines) {
  TempDir dir;
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\r\nb\nc", {"a", "b", "c"}},
      {"a\r\n\r\n", {"a", ""}},
      {"", {}},
      {"x\ry\r\n", {"x\ry"}},      // a lone CR stays
      {"a\r\nb\x1A" "c\r\n", {"a", "b"}},  // Ctrl-Z ends the file
      {"\x1A", {}},
      {std::string(300, 'x') + "\r\nz", {std::string(255, 'x'), "z"}},
      {std::string(255, 'y') + "\r\n", {std::string(255, 'y')}},
      {std::string(256, 'y') + "\r\n", {std::string(255, 'y')}},
      {std::string(255, 'y') + "\r\r\n", {std::string(255, 'y')}},
      // Across the end of a block of 16 KiB: a line whose CR ends the block,
      // a last line without an end, a Ctrl-Z in a later block.
      {std::string(16379, 'p') + "\nabc\r\nd", {std::string(255, 'p'), "abc", "d"}},
      {std::string(16382, 'p') + "\n\r\nd\r", {std::string(255, 'p'), "", "d\r"}},
      {"a\n" + std::string(16390, 'r') + "\r\nx\x1Ay\r\n", {"a", std::string(255, 'r'), "x"}},
  };
  for (const Case& c : cases) {
    dir.write("f", c.bytes);
    EXPECT_EQ(readLines(dir.file("f")), c.lines) << c.bytes;
  }
}

TEST(TextReader, HugeLineDoesNotGrowWithoutBound) {
  TempDir dir;
  dir.write("f", std::string(1000000, 'q') + "\nend\n");
  auto lines = readLines(dir.file("F"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "end");
}

TEST(TextReader, OpenFailureGivesErrno) {
  TextReader reader;
  EXPECT_EQ(reader.open("/nonexistent/file"), ENOENT);
  TempDir dir;
  EXPECT_NE(reader.open(dir.path()), 0);  // a directory is no file
}

TEST(TextWriter, CrLfAndAppend) {
  TempDir dir;
  {
    // This writer goes out of scope without a close, so its destructor has to bring the lines to
    // the file before the append below.
    TextWriter w;
    ASSERT_EQ(w.create(dir.file("out")), 0);
    w.writeLine("one");
    w.write("tw");
    w.writeLine("o");
  }
  TextWriter w;
  ASSERT_EQ(w.append(dir.file("OUT")), 0);
  w.writeLine("");
  w.closeDurably();
  EXPECT_EQ(dir.read("out"), "one\r\ntwo\r\n\r\n");
  EXPECT_EQ(w.append(dir.file("missing")), ENOENT);
}

namespace {

class FailingWrites : public Env {
 public:
  // Env reports a failure as a negative errno. Only writes fail here, so the file can still be
  // created.
  long write(int, const char*, std::size_t) override { return -ENOSPC; }
};

}  // namespace

TEST(TextWriter, AWriteErrorIsKeptAndComesBackFromClose) {
  TempDir dir;
  std::string path = dir.file("out");
  FailingWrites failing;
  setEnv(&failing);
  TextWriter w;
  ASSERT_EQ(w.create(path), 0);
  w.writeLine("x");
  EXPECT_EQ(w.close(), ENOSPC);
  EXPECT_EQ(w.error(), ENOSPC);
  setEnv(nullptr);
}

TEST(InputFile, ShortReadAtEndOfFile) {
  TempDir dir;
  dir.write("b", "12345");
  InputFile f;
  ASSERT_EQ(f.open(dir.file("b")), 0);
  // Three of the five bytes are passed over, so a read of eight finds two.
  f.seek(3);
  char buf[8];
  EXPECT_EQ(f.read(buf, 8), 2u);
  EXPECT_EQ(std::string(buf, 2), "45");
}

// A positioned read leaves the position of read() alone, stops short only
// at the end, and a failed one is kept like a failed read: nothing more is
// read after it.
class FailingPositionedReads : public Env {
 public:
  long readAt(int fd, std::int64_t offset, char* buffer, std::size_t count) override {
    if (offset >= failFrom) return -EIO;
    return Env::readAt(fd, offset, buffer, std::min<std::size_t>(count, 2));  // two bytes a call
  }
  std::int64_t failFrom = 1000;
};

TEST(InputFile, ReadAtLeavesThePositionAndKeepsItsError) {
  TempDir dir;
  dir.write("b", "0123456789");
  FailingPositionedReads failing;
  setEnv(&failing);
  InputFile f;
  ASSERT_EQ(f.open(dir.file("b")), 0);
  char buf[8];
  EXPECT_EQ(f.read(buf, 2), 2u);
  EXPECT_EQ(f.readAt(5, buf, 4), 4u);
  EXPECT_EQ(std::string(buf, 4), "5678");
  EXPECT_EQ(f.readAt(8, buf, 8), 2u);  // the end of the file
  EXPECT_EQ(std::string(buf, 2), "89");
  EXPECT_EQ(f.read(buf, 3), 3u);
  EXPECT_EQ(std::string(buf, 3), "234");
  EXPECT_EQ(f.error(), 0);
  failing.failFrom = 4;
  EXPECT_EQ(f.readAt(2, buf, 6), 2u);
  EXPECT_EQ(f.error(), EIO);
  EXPECT_EQ(f.readAt(0, buf, 2), 0u);
  setEnv(nullptr);
}

// Passing over lines must land where reading them would: across block
// boundaries of the reader, at a Ctrl-Z and on lines longer than 255.
TEST(TextReader, SkipLinesLandsWhereReadLineWould) {
  TempDir dir;
  std::string longLines;
  // Lines of 1002 to 1041 bytes with their ends, 40860 in all; the letter changes from line to
  // line, so landing on a wrong neighbour shows.
  for (int i = 0; i < 40; ++i) longLines += std::string(static_cast<std::size_t>(1000 + i), static_cast<char>('a' + i % 26)) + "\r\n";
  const std::string contents[] = {
      "1\r\n2\n\r\n4\r\n5",
      "1\r\n2\x1A" "3\r\n4\r\n",
      longLines,
      std::string(40000, 'q') + "\r\nlast\r\n",
  };
  for (const std::string& bytes : contents) {
    dir.write("f", bytes);
    std::vector<std::string> lines = readLines(dir.file("f"));
    // Goes one past the count: with five lines, skipping 5 succeeds but leaves nothing to read,
    // and skipping 6 fails.
    for (long n = 0; n <= static_cast<long>(lines.size()) + 1; ++n) {
      TextReader reader;
      ASSERT_EQ(reader.open(dir.file("f")), 0);
      bool skipped = reader.skipLines(n);
      EXPECT_EQ(skipped, n <= static_cast<long>(lines.size())) << n;
      Text255 line;
      bool read = reader.readLine(line);
      EXPECT_EQ(read, n < static_cast<long>(lines.size())) << n;
      if (read) {
        EXPECT_EQ(line.str(), lines[static_cast<std::size_t>(n)]) << n;
      }
    }
  }
}

// Only a regular file may be taken as ended by a short read: a pipe that
// delivers its lines in two writes still gives both.
TEST(TextReader, PipeIsReadUntilItsWriterCloses) {
  TempDir dir;
  std::string path = dir.file("pipe");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  // Opening a pipe for reading waits for a writer, and the reverse, so the writer needs a thread
  // of its own.
  std::thread writer([&] {
    int fd = ::open(path.c_str(), O_WRONLY);
    if (fd < 0) return;
    EXPECT_EQ(::write(fd, "a\r\n", 3), 3);
    // The pause lets the reader meet the first line alone, as a short read.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(::write(fd, "b\r\n", 3), 3);
    ::close(fd);
  });
  std::vector<std::string> lines = readLines(path);
  writer.join();
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));
}

namespace {

// Records the directories forced; fails them with `error` when it is set.
class DirectorySyncs : public Env {
 public:
  int syncDirectory(const std::string& path) override {
    // Noted before the outcome is known, so failed calls are in the list too.
    forced.push_back(path);
    return error != 0 ? -error : Env::syncDirectory(path);
  }
  std::vector<std::string> forced;
  int error = 0;
};

}  // namespace

TEST(SyncDirectoryOf, ForcesTheDirectoryThatHoldsTheName) {
  TempDir dir;
  dir.makeDirectory("Board");
  DirectorySyncs syncs;
  setEnv(&syncs);
  // The directory is found as names are resolved, whatever the case.
  EXPECT_EQ(syncDirectoryOf(dir.path() + "\\BOARD\\list.zub"), 0);
  EXPECT_EQ(syncDirectoryOf("harkback.imp"), 0);
  EXPECT_EQ(syncDirectoryOf("/list.zub"), 0);
  EXPECT_EQ(syncDirectoryOf(dir.path() + "/gone/list.zub"), ENOENT);
  syncs.error = EINVAL;  // a file system that cannot force a directory
  EXPECT_EQ(syncDirectoryOf("harkback.imp"), 0);
  syncs.error = EIO;
  EXPECT_EQ(syncDirectoryOf("harkback.imp"), EIO);
  // syncs lives on this test's stack, so the environment must not point to it any longer.
  setEnv(nullptr);
  EXPECT_EQ(syncs.forced, (std::vector<std::string>{dir.path() + "/Board", ".", "/", dir.path() + "/gone", ".", "."}));
}
