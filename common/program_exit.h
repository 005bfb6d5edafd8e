// Ending a program, normally or on a fatal input/output error.
//
// exitProgram flushes standard output first; when that flush fails the exit
// code is the flush's errno instead (a full disk shows as 28). fatalIoError
// is called by the file layer when a read or write on a file that opened
// fails: it calls the installed hook, which must not return (the default
// flushes what it can and exits with the error number). Resident code that
// must survive such an error installs a hook that unwinds to its handler entry.
#pragma once

using FatalHook = void (*)(int errorNumber);
using ExitHook = void (*)(int code);

[[noreturn]] void exitProgram(int code);
[[noreturn]] void fatalIoError(int errorNumber);
// Installs a hook (nullptr restores the default); returns the previous one.
FatalHook setFatalHook(FatalHook hook);
// A hook that exitProgram calls, after the flush, with the exit code it is
// about to end with; like the fatal hook it must not return. For harnesses
// that run a whole program inside another process (fuzzing).
ExitHook setExitHook(ExitHook hook);
