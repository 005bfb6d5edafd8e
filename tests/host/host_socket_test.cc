// The socket side of the host protocol: where it lives, listening on it,
// and the peer check that both plug-in and host make.
#include "host/host_socket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "tests/support/temp_dir.h"

namespace {

constexpr uid_t kOtherUser = 65534;

struct EnvCase {
  const char* zelvhost;
  const char* runtime;
  const char* expected;
};

TEST(HostSocketPath, ZelvhostThenRuntimeDirectoryThenNone) {
  const EnvCase cases[] = {
      {"/run/x.sock", "/run/user/7", "/run/x.sock"},
      {nullptr, "/run/user/7", "/run/user/7/zelvhost.sock"},
      {nullptr, "", ""},
      {nullptr, nullptr, ""},
  };
  for (const EnvCase& c : cases) {
    if (c.zelvhost) setenv("ZELVHOST", c.zelvhost, 1); else unsetenv("ZELVHOST");
    if (c.runtime) setenv("XDG_RUNTIME_DIR", c.runtime, 1); else unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(hostSocketPath(), c.expected);
  }
  unsetenv("ZELVHOST");
}

TEST(ListenHostSocket, PrivateModeReplacesALeftOverSocketButNoLiveOneNorOtherFiles) {
  TempDir dir;
  std::string path = dir.file("host.sock");
  int first = listenHostSocket(path, 1);
  ASSERT_GE(first, 0);
  struct stat status{};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);

  errno = 0;
  EXPECT_EQ(listenHostSocket(path, 1), -1);  // someone listens there
  EXPECT_EQ(errno, EADDRINUSE);
  close(first);
  int second = listenHostSocket(path, 1);  // the file was left over
  EXPECT_GE(second, 0);
  int client = connectHostSocket(path);
  EXPECT_GE(client, 0);
  close(client);
  close(second);

  dir.write("plain", "data");
  EXPECT_EQ(listenHostSocket(dir.file("plain"), 1), -1);
  EXPECT_EQ(dir.read("plain"), "data");
  EXPECT_EQ(listenHostSocket(dir.path() + "/" + std::string(120, 'x'), 1), -1);
}

TEST(PeerCheck, OwnUserIsTrustedNothingListeningIsNoHost) {
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  EXPECT_TRUE(peerIsTrusted(ends[0]));
  close(ends[0]);
  close(ends[1]);
  TempDir dir;
  EXPECT_EQ(connectHostSocket(dir.file("nobody.sock")), -1);
  EXPECT_EQ(connectHostSocket(""), -1);
}

// A directory that another user may create sockets in.
std::string openDirectory(const TempDir& dir) {
  dir.makeDirectory("open");
  std::string path = dir.file("open");
  chmod(dir.path().c_str(), 0755);
  chmod(path.c_str(), 0777);
  return path;
}

// Runs `body` in a child process under another user; its exit code.
template <typename Body>
pid_t asOtherUser(Body body) {
  pid_t child = fork();
  if (child == 0) {
    if (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0) _exit(90);
    _exit(body());
  }
  return child;
}

int exitCodeOf(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PeerCheck, APeerOfAnotherUserIsRefusedOnBothSides) {
  if (getuid() != 0) GTEST_SKIP() << "needs root to run a peer under another user";
  TempDir dir;
  std::string path = openDirectory(dir) + "/host.sock";

  // A host of another user: our connect gives no host.
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  pid_t host = asOtherUser([&] {
    close(done[1]);
    int fd = listenHostSocket(path, 1);
    char byte = fd >= 0 ? 'y' : 'n';
    if (write(ready[1], &byte, 1) != 1) return 1;
    return read(done[0], &byte, 1) == 0 ? 0 : 1;  // until the test is done with it
  });
  close(ready[1]);
  close(done[0]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  EXPECT_EQ(byte, 'y');
  EXPECT_EQ(connectHostSocket(path), -1);
  close(done[1]);
  close(ready[0]);
  EXPECT_EQ(exitCodeOf(host), 0);
  unlink(path.c_str());

  // A plug-in of another user: the connection it makes is not trusted.
  int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  chmod(path.c_str(), 0666);
  ASSERT_EQ(listen(listener, 1), 0);
  pid_t plugin = asOtherUser([&] {
    // Seen from the other user, we run as root: trusted.
    int fd = connectHostSocket(path);
    return fd >= 0 ? 0 : 1;
  });
  int accepted = accept(listener, nullptr, nullptr);
  ASSERT_GE(accepted, 0);
  EXPECT_FALSE(peerIsTrusted(accepted));
  EXPECT_EQ(exitCodeOf(plugin), 0);
  close(accepted);
  close(listener);
}

}  // namespace
