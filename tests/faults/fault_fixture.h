// Working directories for the fault tests, and a run that is killed.
//
// Each helper lays out what one program needs for a normal run, in a fresh
// TempDir: zelvanor's data directory (a copy of the built sample data),
// tallymox's settings and user database, and a mailbox tree for the tell
// tools with new requests in the tell board's list. startAndKill runs a
// program in a directory and sends it SIGKILL after the given time (or lets
// it finish first); it gives true when the kill struck a running program.
#pragma once

#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

// The built sample data (build/data), next to build/bin.
std::string sampleDataPath(const std::string& name);

// <dir>/data holds the sample language files, Zelvanor.SPK and the sample
// network with its compiled Zelvanor.FST, time stamps in order.
void writeZelvanorData(const TempDir& dir);
std::vector<std::string> zelvanorEnvironment(const TempDir& dir);

// tallymox.cfg (scripts into <dir>/import) and a users.zub of `users` records.
void writeTallymoxFiles(const TempDir& dir, int users = 3);

// init.zub, bulletin.zub, harkback.chk and the list with `requests` new
// requests (board T below INFO: info/info/t/list.zub).
inline constexpr const char* kFaultListPath = "info/info/t/list.zub";
void writeMailbox(const TempDir& dir, int requests = 3);
// writeMailbox with one request, taken by harkback ("R") and answered in harkback.1.
void writeAnsweredMailbox(const TempDir& dir);

bool startAndKill(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment, const std::string& directory, long microseconds);

// The number of kills per rewrite: SUITE_KILLS, else `fallback`.
int killCount(int fallback);
