// Ending a program, normally or on a fatal input/output error.
//
// exitProgram flushes standard output first; when that flush fails the exit
// code is the flush's errno instead (a full disk shows as 28). fatalIoError
// is called by the file layer when a read or write on a file that opened
// fails: it runs the installed cleanup once, then the installed hook, which
// must not return (the default flushes what it can and exits with the error
// number). Resident code that must survive such an error installs a hook
// that unwinds to its handler entry.
//
// A cleanup puts the files back as the program found them (scratch files
// erased, a claimed input given back); it is taken away before it runs, so
// a fault inside it cannot run it again, and such a fault ends the program
// at once with the first error's number: the program ends once, whatever
// fails on the way out.
#pragma once

using FatalHook = void (*)(int errorNumber);
using FatalCleanup = void (*)();
using ExitHook = void (*)(int code);

[[noreturn]] void exitProgram(int code);
[[noreturn]] void fatalIoError(int errorNumber);
// Installs a hook (nullptr restores the default); returns the previous one.
FatalHook setFatalHook(FatalHook hook);
// Installs the cleanup of a fatal error (nullptr: none); returns the previous one.
FatalCleanup setFatalCleanup(FatalCleanup cleanup);
// A hook that exitProgram calls, after the flush, with the exit code it is
// about to end with; like the fatal hook it must not return. For harnesses
// that run a whole program inside another process (fuzzing).
ExitHook setExitHook(ExitHook hook);
