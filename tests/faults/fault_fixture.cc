/*
 * Builds the directories that the fault tests run programs in, and can kill such a program
 * partway. The station files are copied from the sample data, while the user records and the
 * mailbox are composed here. The answered mailbox starts from the plain one and edits its list in
 * place, so the two share one line layout.
 */
#include "tests/faults/fault_fixture.h"

#include <signal.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

std::string sampleDataPath(const std::string& name) {
  // Without SUITE_BIN the path is relative, so it then depends on the current directory.
  const char* bin = std::getenv("SUITE_BIN");
  return std::string(bin != nullptr ? bin : "build/bin") + "/../data/" + name;
}

void writeZelvanorData(const TempDir& dir) {
  dir.makeDirectory("data");
  for (const char* name : {"Zelvanor.E", "Zelvanor.G", "Zelvanor.SPK", "Zelvanor.STN", "Zelvanor.LNK"}) {
    dir.write(std::string("data/") + name, readWholeFile(sampleDataPath(name)));
    dir.age(std::string("data/") + name, 100);
  }
  dir.write("data/Zelvanor.FST", readWholeFile(sampleDataPath("Zelvanor.FST")));
}

std::vector<std::string> zelvanorEnvironment(const TempDir& dir) {
  return {"ZELVDATA=" + dir.file("data"), "OWNQTH=JN58SE"};
}

void writeTallymoxFiles(const TempDir& dir, int users) {
  dir.makeDirectory("import");
  dir.write("tallymox.cfg", "lifetime=30\r\nsavepfad=" + dir.file("import") + "\r\nsavename=ALLE\r\nsysop=DB0ABC\r\n");
  std::string records;
  for (int n = 0; n < users; ++n) {
    // Each record is 512 bytes, and every replacement below is as long as what it overwrites, so
    // the offsets and the size hold.
    std::string record(512, '\0');
    // Digit and letter cycle separately: n = 27 gives DL7ABB, and calls repeat only after 130
    // users.
    std::string call = "DL" + std::to_string(n % 10) + "AB" + static_cast<char>('A' + n % 26);
    record.replace(0, call.size(), call);
    record.replace(7, 4, "Hans");
    record.replace(22, 6, "DB0QBX");
    record[316] = 1;
    records += record;
  }
  dir.write("users.zub", records);
}

void writeMailbox(const TempDir& dir, int requests) {
  dir.write("init.zub", "mycall db0abc\r\nboxaddress   db0abc.#bay.deu.eu\r\ninfopath info\r\n");
  dir.write("bulletin.zub", "ALLE general\r\nINFO information\r\n T tell requests\r\n");
  dir.write("harkback.chk", "3 DIRECTORY\r\n1 READ\r\n");
  dir.makeDirectory("info/info/t");
  std::string list;
  for (int n = 0; n < requests; ++n) {
    std::string sender = "DL" + std::to_string(n % 10) + "AB";
    // The sender is padded to six places after an eight-character start, which puts the > at
    // offset 14 of the line.
    std::string line = "   12 03" + sender + std::string(6 - sender.size(), ' ') + ">0512 1530   1234" +
                       std::string(30, ' ') + "DIR " + std::to_string(n) + " @ DB0ABC";
    list += line + "\r\n";
  }
  dir.write(kFaultListPath, list);
}

void writeAnsweredMailbox(const TempDir& dir) {
  writeMailbox(dir, 1);
  std::string list = dir.read(kFaultListPath);
  // Overwrites the > of the first line, which is why one request must exist.
  list[14] = 'R';
  dir.write(kFaultListPath, list);
  dir.write("harkback.1", "answer\r\n");
}

bool startAndKill(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment, const std::string& directory, long microseconds) {
  std::string path = programPath(program);
  // execve takes pointers to writable text, so the strings are copied, and each vector is complete
  // before its pointers are taken.
  std::vector<std::string> argumentCopy{path};
  argumentCopy.insert(argumentCopy.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv, envp;
  for (std::string& a : argumentCopy) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> environmentCopy = environment;
  for (std::string& e : environmentCopy) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_t child = fork();
  if (child == 0) {
    if (chdir(directory.c_str()) != 0) _exit(127);
    int devNull = open("/dev/null", O_RDWR);
    dup2(devNull, 0);
    dup2(devNull, 1);
    dup2(devNull, 2);
    execve(path.c_str(), argv.data(), envp.data());
    // Reached only when execve fails; the parent then sees a child that ended by itself and
    // returns false.
    _exit(127);
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
  int status = 0;
  for (;;) {
    // Asked before the deadline is checked, so even a wait of zero looks once for a finished
    // child.
    if (waitpid(child, &status, WNOHANG) == child) return false;  // ended by itself
    if (std::chrono::steady_clock::now() >= deadline) break;
    usleep(50);
  }
  kill(child, SIGKILL);
  // Collects the killed child, so no zombie stays behind and it has stopped running before the
  // caller looks at its files.
  waitpid(child, &status, 0);
  return true;
}

int killCount(int fallback) {
  const char* value = std::getenv("SUITE_KILLS");
  // An unset, non-numeric, zero or negative value gives the fallback.
  return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}
