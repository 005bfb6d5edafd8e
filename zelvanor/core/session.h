// What a query works on, handed down from the front to every report: the
// settings, the messages of the language, the station database, the output
// and the conversation. The front owns each object; a Session only refers
// to them, so it costs nothing to pass and holds no state of its own.
//
// The front may keep one of each for the program; a test or zelvmap makes
// as many as it needs (two databases, two languages, two conversations side
// by side). `host` is the link to the host in resident mode, null otherwise.
#pragma once

class HostLink;
class MessageCatalog;
class Output;
struct Conversation;
struct Settings;
class StationDatabase;

struct Session {
  Settings& settings;
  MessageCatalog& messages;
  StationDatabase& database;
  Output& output;
  Conversation& conversation;
  HostLink* host = nullptr;
};
