// The engine's objects for one data directory, made as zelvanor's front
// makes them: the settings (command-line mode), the messages of the
// language, the loaded station database, a conversation and a string as
// the output, so that a report's text lands in the page.
//
// openMapDatabase: the directory is DIR when given, else ZELVDATA or SPDIR
// when it holds Zelvanor.STN, else the current directory when it does, else
// the data directory the build was configured with when it does, else the
// current one. The language is chosen as zelvanor chooses it at start-up
// (rundat.zub, then Zelvanor.SPK's default), or by --language X as
// zelvanor's /L:X does, but nothing is stored. Failures come back as a
// value: the text for standard error (a failed load gives zelvanor's own
// load message, bytes as zelvanor writes them) and the exit code. Loading
// costs what zelvanor's load costs. A MapDatabase stays where it was made
// (its session refers to its members).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "zelvanor/core/session_objects.h"

struct MapDatabase {
  Settings settings;
  MessageCatalog messages;
  StationDatabase database;
  StringOutput output;
  Conversation conversation;
  Session session{settings, messages, database, output, conversation};

  MapDatabase() = default;
  MapDatabase(const MapDatabase&) = delete;
  MapDatabase& operator=(const MapDatabase&) = delete;
};

struct MapDatabaseFailure {
  std::string message;  // for standard error
  int exitCode = 1;
};

std::variant<std::unique_ptr<MapDatabase>, MapDatabaseFailure> openMapDatabase(
    const std::optional<std::string>& directory, const std::optional<std::string>& language);
