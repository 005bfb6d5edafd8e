// One user who has logged in, served to the end in a process of its own
// (a user's process under --listen with a program, or zelvhost under
// --stdio): its own plug-in, its own loop.
//
// Starts the plug-in, runs the conversation on a fresh loop (SIGTERM says
// goodbye, SIGHUP reopens the log), waits a moment for the last words to
// get out, and ends the plug-in: by closing its socket when it is between
// calls, by killing it when it is stuck in one or the service stops. Gives
// the exit code: 1 when the plug-in failed or could not start.
#pragma once

#include <string>

#include "tools/zelvhost/host_options.h"
#include "tools/zelvhost/user_link.h"

int serveOneUser(const HostOptions& options, UserLink& user, const std::string& userCall, const std::string& peer);
