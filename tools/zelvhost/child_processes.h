// The processes below a zelvhost process. Every zelvhost process that
// starts plug-ins is a subreaper, so that a plug-in which leaves its
// starter (as a resident one does) stays below it, and none outlives it.
//
// childrenOf lists the live children of a process (by /proc); endChildren
// sends a signal to each child of ours, and SIGCONT after it, so that a
// stopped one acts on it at once. reapChildren collects every child that
// has ended, without waiting, and gives their process ids.
#pragma once

#include <sys/types.h>

#include <vector>

void becomeSubreaper();
std::vector<pid_t> childrenOf(pid_t parent);
void endChildren(int signal);
std::vector<pid_t> reapChildren();
// Kills every child and the children that fall to us as theirs end, and
// collects them, for at most `ms` milliseconds; true when none is left.
bool endAllChildren(int ms);
