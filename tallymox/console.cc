/*
 * Writes the program's text to standard output, converted to UTF-8 where the terminal wants it,
 * and reads single keys from a terminal. The first call that needs it probes both ends once and
 * keeps the answer in state, which also tracks whether the cursor is at a line start. watchKeys
 * switches the input to single keys; the exit hook, the signal handler and restoreTerminal all
 * undo that through restoreInput. File errors go to standard error.
 */
#include "tallymox/console.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "common/charset.h"
#include "common/cp437.h"
#include "common/dos_path.h"
#include "common/env.h"
#include "common/standard_output.h"

namespace {

// savedInput holds usable settings once watchKeys has read them; inputSwitched tells whether they
// still have to be put back.
struct ConsoleState {
  bool probed = false;
  bool outputIsTerminal = false;
  bool unicode = false;
  bool atLineStart = true;
  bool inputIsTerminal = false;
  bool handlersInstalled = false;
  termios savedInput{};
};

ConsoleState state;
// Set while standard input is switched; read by the signal handler.
volatile sig_atomic_t inputSwitched = 0;

void probe() {
  if (state.probed) return;
  state.probed = true;
  state.outputIsTerminal = isatty(1) == 1;
  state.unicode = state.outputIsTerminal && localeIsUtf8();
  state.inputIsTerminal = isatty(0) == 1;
}

void emit(std::string_view bytes) {
  writeStandardOutput(bytes);
  // A terminal sees each piece at once; a failed write is kept by the
  // standard output, which ends the run with it.
  if (state.outputIsTerminal) flushStandardOutput();
}

// Terminal-only control output: sequences and the tone.
void control(std::string_view sequence) {
  probe();
  if (state.outputIsTerminal) emit(sequence);
}

void restoreInput() {
  // Several paths may end here, so clearing the flag makes a second call do nothing.
  if (inputSwitched) tcsetattr(0, TCSANOW, &state.savedInput);
  inputSwitched = 0;
}

void onSignal(int signalNumber) {
  restoreInput();
  // With the default action back in place, the raised signal ends the process as that signal would
  // have, so the parent sees the true cause.
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

void installHandlers() {
  if (state.handlersInstalled) return;
  state.handlersInstalled = true;
  std::atexit(restoreInput);
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
    struct sigaction previous {};
    // A signal ignored from the start, such as SIGHUP under nohup, stays ignored.
    if (sigaction(signalNumber, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
  }
}

}  // namespace

namespace console {

void write(std::string_view text) {
  if (text.empty()) return;
  probe();
  // The converted text may be a temporary; it lives until emit returns, so the view must not be
  // kept beyond this call.
  emit(state.unicode ? std::string_view(cp437ToUtf8(text)) : text);
  state.atLineStart = false;
}

void newLine() {
  probe();
  emit("\r\n");
  state.atLineStart = true;
}

void writeLine(std::string_view text) {
  write(text);
  newLine();
}

void writeOwnLine(std::string_view text) {
  if (!state.atLineStart) newLine();
  writeLine(text);
}

bool atLineStart() { return state.atLineStart; }

void clearScreen() {
  control("\x1b[2J\x1b[H");
  state.atLineStart = true;
}

void placeCursor(int column, int row) {
  // The sequence takes the row first: column 5, row 2 gives "2;5H".
  control("\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H");
  state.atLineStart = column == 1;
}

void tone() { control("\a"); }

void watchKeys() {
  probe();
  if (!state.inputIsTerminal || inputSwitched) return;
  if (tcgetattr(0, &state.savedInput) != 0) {
    // Without saved settings there is nothing to restore, so the input is treated as no terminal
    // and keyPending gives false from here on.
    state.inputIsTerminal = false;
    return;
  }
  installHandlers();
  termios single = state.savedInput;
  single.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  single.c_cc[VMIN] = 1;
  single.c_cc[VTIME] = 0;
  // The flag is set before the switch, so a signal arriving between the two still restores the
  // input; putting back unchanged settings does no harm.
  inputSwitched = 1;
  if (tcsetattr(0, TCSANOW, &single) != 0) inputSwitched = 0;
}

bool keyPending() {
  probe();
  if (!state.inputIsTerminal) return false;
  // A timeout of 0 makes poll return at once, so the caller can go on working between keys.
  pollfd input{0, POLLIN, 0};
  return poll(&input, 1, 0) > 0 && (input.revents & POLLIN) != 0;
}

void restoreTerminal() { restoreInput(); }

}  // namespace console

void reportFileError(std::string_view path, int error) {
  std::string host = hostPath(path);
  FileStatus status;
  // EACCES on a path that proves to be a directory is reported with the clearer text of EISDIR.
  bool directory = error == EACCES && env().status(host, status) && status.directory;
  // On a terminal the line shares the screen with the console's text.
  std::string line = isatty(2) == 1 && !console::atLineStart() ? "\n" : "";
  line += "tallymox: " + host + ": " + (directory ? std::strerror(EISDIR) : std::strerror(error)) + "\n";
  writeAll(2, line);
}
