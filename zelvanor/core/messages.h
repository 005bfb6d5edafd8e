// The numbered messages of a language, and the choice of language.
//
// A MessageCatalog belongs to its caller (the front keeps one for the
// program; each may have its own data directory and language). messageText
// gives line n of the language file dataDirectory + "Zelvanor."
// + currentLanguage, or, when the data directory has none of that code, of
// the one shipped with the programs (installedLanguageDirectory), from a
// copy in memory. A query checks the copy against the file once, with one
// status call (a few more while the data directory lacks it): the status
// that selectLanguage took of the file it chose, else that of the query's
// first message; the query's other messages come from that copy: an edited
// or added file takes effect with the next query. beginQuery starts a query
// (the front calls it for every handler call of the host; a command-line
// run, or a map, is one query); a change of the language or of the data
// directory starts one too;
// a language file that opens but fails to read sets readError (beginQuery
// clears it); anything else, and a file that cannot be opened, gives the missing-text
// marker "Text Missing at " + the data directory's file name. The language
// searches below (listLanguages, the fallback of selectLanguage) take the
// data directory's files first, then the shipped codes it lacks.
//
// selectLanguage sets currentLanguage and defaultLanguage from a key through
// Zelvanor.SPK (an empty key: the LANGUAGE line of rundat.zub): `matched`
// only when the key matched a line of Zelvanor.SPK, `other` when another
// language was taken, `noLanguageFile` when no language file exists at all
// (currentLanguage stays as it was; the caller ends the program or the
// conversation). A key with "?" or "*" counts as empty; a code with "/" or
// "\" names no file. selectLanguageByCallsign tries the first two
// characters of a callsign, then its first one when those matched no line.
//
// noLanguageFile: writes the line of a program without language files to
// the output and gives its exit code, 3.
//
// listLanguages: the codes of the "Zelvanor.??" files, in search order.
// storeDefaultLanguage: currentLanguage becomes the first line of
// Zelvanor.SPK, the other lines kept (through Zelvanor.TMP, forced to disk,
// a rename and its directory forced); an SPK that exists but cannot be read
// stays. Gives "PATH: reason" when the choice could not be stored (for the
// caller to tell the sysop), empty when it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/short_string.h"
#include "common/text_file_copy.h"

class MessageCatalog {
 public:
  Text255 dataDirectory;             // where the language files lie, "" or ending in "/"
  ShortString<2> currentLanguage;
  ShortString<2> defaultLanguage;
  TextFileCopy languageFile;         // the current language's file, as last read
  TextFileCopy shippedLanguageFile;  // the same, shipped with the programs

  // The file this query's messages come from, as its first message found
  // it, for the language and data directory it was found for.
  enum class Source { unchecked, own, shipped, none };
  Source source = Source::unchecked;
  ShortString<2> sourceLanguage;
  Text255 sourceDirectory;
  Text255 missingText;  // the missing-text marker for that language and data directory
  // True while the copy is still to be brought up to date with the status
  // that the choice of language took of the file (at sourcePath) in this
  // query.
  bool sourceStatusTaken = false;
  std::string sourcePath;
  FileStatus sourceStatus;
  // The first failed read of a language file in this query, or of
  // Zelvanor.SPK or rundat.zub while a language was chosen (an errno), 0
  // while none: a language file's messages are then the missing-text
  // marker, and the front ends the program or the conversation with it.
  int readError = 0;
};

class Output;

enum class LanguageChoice { matched, other, noLanguageFile };

void beginQuery(MessageCatalog& messages);
Text255 messageText(MessageCatalog& messages, int n);
// messageText without a copy: a view into the catalog, good until its next
// check against the file (the first message after beginQuery, or after a
// change of the language or of the data directory).
std::string_view messageView(MessageCatalog& messages, int n);
LanguageChoice selectLanguage(MessageCatalog& messages, std::string_view key);
LanguageChoice selectLanguageByCallsign(MessageCatalog& messages, std::string_view callsign);
int noLanguageFile(Output& output);
std::vector<std::string> listLanguages(const MessageCatalog& messages);
std::string storeDefaultLanguage(const MessageCatalog& messages);
