// Frequency report, prefix listing and database statistics.
//
// frequencyReport ends the program in command-line mode (exit code 0).
// prefixReport does so when it found a callsign and returns without output
// when it found none (resident mode: sends message 47 itself).
// databaseStatistics loads the database itself in command-line mode and
// returns; the caller ends the program.
#pragma once

void frequencyReport();
void prefixReport();
void databaseStatistics();
