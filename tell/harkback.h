// harkback: takes the new tell requests of board "T".
//
// Every request marked ">" and addressed to this mailbox is marked "R"; for
// each whose command checkRequest allows (and whose sender's call can stand
// in a script line) the script harkback.imp gets "call " + sender and
// "export harkback.<line number> " + command. The script ends with the lines
// that make the mailbox start harkpost and carry out its script. Failures of
// the shared steps are one line on standard output; the run's code is 0
// then. Input/output errors are fatal (see list_file.h).
#pragma once

int runHarkback();
