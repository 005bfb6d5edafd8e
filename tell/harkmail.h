// harkmail: turns the lines of tell.dat into messages in harkmail.imp.
//
// Each line of tell.dat gives "SB " + the line, an empty line and "NNNN"
// (a line that is valid UTF-8 beyond ASCII, a UTF-8 editor's, goes into
// the code page 437 script converted, a character without a code page 437
// form as "?"; any other line, invalid UTF-8 included, as it stands); the
// block ends with "impdel harkmail.imp" and is added after any script
// the mailbox has not carried out yet (up to its first Ctrl-Z, where the
// mailbox stops reading). "Error opening TELL.dat" and "Error opening
// HARKMAIL.IMP" are the two failures that end the run with code 0 (the
// cause goes to standard error); a failed read, write, erase or rename
// ends the run with its errno, returned up to main (nothing below ends
// the program).
//
// Every line is sent exactly once, whenever the run is killed: tell.dat is
// claimed first by renaming it to tell.wrk (so a tell.dat prepared during
// the run waits for the next one); the whole new script is written under
// harkmail.$$$ and forced to disk; the record harkmail.stp says the
// scratch is complete; the rename over harkmail.imp sends the lines; then
// tell.wrk and the record go. The next run (see recoverHarkmail) finds a
// claim with its record and no scratch sent, and only erases it; any other
// claim was not sent and is this run's input, before tell.dat. An error
// before the rename gives tell.dat back. A claim or record is taken
// only as a regular file of the running account with one name, never
// through a link (a tell.dat the sysop linked is read through its link as
// it is claimed; a run killed then leaves that link as tell.wrk, which the
// next run refuses for the sysop to look at).
#pragma once

// Finishes or takes up what a killed run left: `claim` when tell.wrk holds
// lines that are still to be sent, `refused` when tell.wrk or harkmail.stp
// is not a regular file of the running account (a link, a directory, a
// device, another account's file): the line naming it has been written
// and nothing is to be touched.
// `error`: the errno of a failed read or erase, for the run to end with.
enum class Leftover { none, claim, refused };
Leftover recoverHarkmail(int& error);
// The run's exit code: 0, also after a failure line, or the errno of a
// failed read, write, erase or rename (nothing ends the program below it).
int runHarkmail();
