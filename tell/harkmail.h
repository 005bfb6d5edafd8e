// harkmail: turns the lines of tell.dat into messages in harkmail.imp.
//
// Each line of tell.dat gives "SB " + the line, an empty line and "NNNN";
// the block ends with "impdel harkmail.imp" and is added after any script
// the mailbox has not carried out yet (up to its first Ctrl-Z, where the
// mailbox stops reading). "Error opening TELL.dat" and "Error opening
// HARKMAIL.IMP" are the two failures that end the run with code 0 (the
// cause goes to standard error); input/output errors are fatal.
//
// Every line is sent exactly once, whenever the run is killed: tell.dat is
// claimed first by renaming it to tell.wrk (so a tell.dat prepared during
// the run waits for the next one); the whole new script is written under
// harkmail.$$$ and forced to disk; the record harkmail.stp says the
// scratch is complete; the rename over harkmail.imp sends the lines; then
// tell.wrk and the record go. The next run (see recoverHarkmail) finds a
// claim with its record and no scratch sent, and only erases it; any other
// claim was not sent and is this run's input, before tell.dat. A fatal
// error before the rename gives tell.dat back.
#pragma once

// Finishes or takes up what a killed run left; true when tell.wrk holds
// lines that are still to be sent.
bool recoverHarkmail();
int runHarkmail();
