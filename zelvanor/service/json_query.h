// zelvanor --json QUERY...: the answer of a command-line query as one JSON
// document on standard output (docs/json.md), for every query the text
// answers: a station, a locator, a field, a frequency, a prefix, /STAT and
// a route (with exclusions, or to the stations of a prefix). The query is
// read as without --json, the mailbox's trailing arguments choosing the
// language of the texts; no banner is written, no default language stored
// and no connect script written. What finds nothing or fails (a missing
// data directory or language file, a database that does not load, an
// unknown station, no route) gives {"error": ...} with the words of the
// text answer and the text answer's exit code. Gives the exit code.
#pragma once

#include "zelvanor/core/session.h"

struct Settings;
class MessageCatalog;
class StationDatabase;
struct Conversation;

// `settings.arguments` holds the program path, "--json" and the query.
int runJsonQuery(Settings& settings, MessageCatalog& messages, StationDatabase& database,
                 Conversation& conversation);
