// Ending a program: only a program's main calls it, with the code its run
// returned.
//
// exitProgram flushes standard output first; when that flush fails the exit
// code is the flush's errno instead (a full disk shows as 28).
#pragma once

[[noreturn]] void exitProgram(int code);
