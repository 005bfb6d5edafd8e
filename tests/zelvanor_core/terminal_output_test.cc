// zelvanor's command-line output on a terminal whose locale is UTF-8 is
// shown in UTF-8; on another locale, and into a pipe, it stays code page
// 437 byte for byte.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/run_program.h"

namespace {

std::string dataDirectory() { return programPath("zelvanor").substr(0, programPath("zelvanor").rfind("/bin/")) + "/data"; }

// The output of `zelvanor JN48AB` on a pseudo-terminal with the locale `lang`.
std::string onTerminal(const std::string& lang) {
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return "<no pty>";
  std::string program = programPath("zelvanor"), data = "ZELVDATA=" + dataDirectory(), locale = "LANG=" + lang;
  pid_t pid = fork();
  if (pid == 0) {
    setsid();
    for (int fd : {0, 1, 2}) dup2(slave, fd);
    close(master);
    close(slave);
    char* envp[] = {data.data(), locale.data(), const_cast<char*>("OWNQTH=JN58SE"), nullptr};
    execle(program.c_str(), program.c_str(), "JN48AB", nullptr, envp);
    _exit(127);
  }
  close(slave);
  std::string out;
  char buffer[4096];
  pollfd ready{master, POLLIN, 0};
  while (poll(&ready, 1, 10000) > 0) {
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;  // EIO once the program has gone
    out.append(buffer, static_cast<std::size_t>(n));
  }
  close(master);
  waitpid(pid, nullptr, 0);
  return out;
}

TEST(TerminalOutput, Utf8OnAUtf8TerminalCodePage437Elsewhere) {
  const std::string degreesUtf8 = "8\xC2\xB0" "02' E", degrees437 = "8\xF8" "02' E";
  std::string utf8 = onTerminal("C.UTF-8");
  EXPECT_NE(utf8.find(degreesUtf8), std::string::npos) << utf8;
  EXPECT_EQ(utf8.find('\xF8'), std::string::npos) << utf8;
  std::string plain = onTerminal("C");
  EXPECT_NE(plain.find(degrees437), std::string::npos) << plain;
  ProgramResult piped = runProgram(
      ProgramRun{"zelvanor", {"JN48AB"}, {"ZELVDATA=" + dataDirectory(), "LANG=C.UTF-8", "OWNQTH=JN58SE"}, "/", {}, {}});
  EXPECT_NE(piped.output.find(degrees437), std::string::npos) << piped.output;
}

}  // namespace
