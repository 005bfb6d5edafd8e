// The process floor: a program of the project's build that starts and exits.
// Everything a real run costs beyond this is the program's own work.
//
//   floor_process      starts and exits
//   floor_process N    starts N empty processes (this program without
//                      arguments) one after the other, each by fork and exec
//                      and waited for: the floor of N queries that each
//                      start a program, against which a resident
//                      conversation of N queries is held
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 2) return 0;
  long count = std::strtol(argv[1], nullptr, 10);
  char* const empty[] = {argv[0], nullptr};
  for (long i = 0; i < count; ++i) {
    pid_t pid = fork();
    if (pid < 0) return 1;
    if (pid == 0) {
      execv("/proc/self/exe", empty);
      _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
  }
  return 0;
}
