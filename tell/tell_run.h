// The state of a running tell tool, in one place, and what every run shares:
// the line on standard error that names the cause of a failure, and the
// named steps of a run.
//
// reportCause writes "PROGRAM: PATH: REASON" on standard error, the reason
// as the system words it (a directory where a file is wanted reads "Is a
// directory", although opening it gives EACCES as on DOS). It goes beside
// the program's own line on standard output, which stays as it is.
//
// stepReached marks a point between two steps of a run at which the files
// are in a known state. When HARK_STOP_AT names the step, the program kills
// itself there (SIGKILL, as a power cut or the OOM killer would), so that
// the next run's recovery can be tried at every such point. Unset, it costs
// one look-up of the variable per run.
#pragma once

#include <string>
#include <string_view>

struct TellRun {
  std::string program = "tell";  // the name in standard-error lines
  bool stopLookedUp = false;
  std::string stopAt;            // HARK_STOP_AT
};

TellRun& tellRun();

void reportCause(std::string_view dosName, int errorNumber);
// A file the run will not use (a claim, a step record or a lock that is a
// link, a directory or another account's file): the cause on standard
// error, "Cannot use NAME: REASON" on standard output.
void refuseFile(std::string_view dosName, int reason);
void stepReached(std::string_view step);
