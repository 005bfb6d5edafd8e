// Frequency report, prefix listing and database statistics.
//
// frequencyReport ends the program in command-line mode (exit code 0).
// prefixReport does so when it found a callsign and returns without output
// when it found none (resident mode: sends message 47 itself).
// databaseStatistics loads the database itself in command-line mode and
// returns; the caller ends the program. A failed load ends it at once with
// exit code 0 (the load has written the reason).
#pragma once

void frequencyReport();
void prefixReport();
void databaseStatistics();
