// harkpost: sends the answers of the taken tell requests.
//
// Every request marked "R" and addressed to this mailbox is marked "T" and
// gets one message in harkpost.imp, to the user who sent it: the lines of
// the answer file "harkback.<line number>" as the body (at most 530, then an
// empty line and "*** Aborted."), or an empty line and "Invalid command: "
// with the command when there is no answer file; each body ends with
// "nnnn". An answer file is copied only when it is a regular file of the
// running account (the mailbox wrote it); a link or any other file at its
// name counts as no answer file and is left as it is, its cause on
// standard error. A request whose sender's call cannot stand in a script line is
// marked "T" without a message. The answer files are erased only once the
// script and the new list are in place, so a run that fails leaves them all
// for the next one. Failures of the shared steps are one line on standard
// output; the run's code is 0 then. Input/output errors are fatal.
#pragma once

int runHarkpost();
