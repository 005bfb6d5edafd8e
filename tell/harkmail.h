// harkmail: turns the lines of tell.dat into messages in harkmail.imp.
//
// Each line of tell.dat gives "SB " + the line, an empty line and "NNNN";
// the block ends with "impdel harkmail.imp" and is added after any script
// the mailbox has not carried out yet (up to its first Ctrl-Z, where the
// mailbox stops reading). The whole new script is written under
// the scratch name harkmail.$$$, put on disk and renamed over harkmail.imp;
// only then is tell.dat erased. So a failure at any point leaves tell.dat
// (and the old script) as they were, or the whole new script in place.
// "Error opening TELL.dat" and "Error opening HARKMAIL.IMP" are the two
// failures that end the run with code 0; input/output errors are fatal.
#pragma once

int runHarkmail();
