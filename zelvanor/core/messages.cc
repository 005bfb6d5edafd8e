#include "zelvanor/core/messages.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "common/dos_path.h"
#include "common/env.h"
#include "common/files.h"
#include "common/installed_data.h"
#include "common/text.h"
#include "zelvanor/core/output.h"

namespace {

constexpr std::string_view kLanguagePrefix = "Zelvanor.";

std::string ownLanguageFileName(const MessageCatalog& messages, std::string_view code) {
  return std::string(messages.dataDirectory.view()) + std::string(kLanguagePrefix) + std::string(code);
}

// The language file of a code shipped with the programs; empty when the
// programs have no such directory.
std::string shippedLanguageFileName(std::string_view code) {
  std::string shipped = installedLanguageDirectory();
  if (!shipped.empty()) shipped += std::string(kLanguagePrefix) + std::string(code);
  return shipped;
}

// The status of a file by its DOS name, the name as written first, else its
// spelling on disk: the host path it was found at, nothing when no entry
// has the name.
std::optional<std::string> statusOfName(std::string_view dosName, FileStatus& status) {
  if (dosName.empty()) return std::nullopt;
  std::string path(dosName);
  std::replace(path.begin(), path.end(), '\\', '/');
  if (env().status(path, status)) return path;
  std::string resolved = spellingFromEntries(dosName);
  if (resolved != path && env().status(resolved, status)) return resolved;
  return std::nullopt;
}

// The normal file of a code: the data directory's own, else the one shipped
// with the programs when that exists (a sysop's file always wins). One
// status call while the data directory has it. `ownMissing`: the data
// directory has no entry of that name, so the messages take the shipped
// file too.
struct LanguageFile {
  MessageCatalog::Source source;
  std::string path;
  FileStatus status;
  bool ownMissing;
};
std::optional<LanguageFile> findLanguageFile(const MessageCatalog& messages, std::string_view code) {
  FileStatus status;
  std::optional<std::string> own = statusOfName(ownLanguageFileName(messages, code), status);
  if (own && status.regular) return LanguageFile{MessageCatalog::Source::own, *own, status, false};
  std::optional<std::string> shipped = statusOfName(shippedLanguageFileName(code), status);
  if (shipped && status.regular) return LanguageFile{MessageCatalog::Source::shipped, *shipped, status, !own};
  return std::nullopt;
}

// The files matching a code pattern ("??"): the data directory's, then the
// shipped ones whose code the data directory does not have.
std::vector<std::string> findLanguageFiles(const MessageCatalog& messages, std::string_view pattern) {
  std::vector<std::string> found = findFiles(ownLanguageFileName(messages, pattern));
  std::string shipped = installedLanguageDirectory();
  if (shipped.empty()) return found;
  for (const std::string& name : findFiles(shipped + std::string(kLanguagePrefix) + std::string(pattern))) {
    bool known = false;
    for (const std::string& own : found) known = known || upcased(own) == upcased(name);
    if (!known) found.push_back(name);
  }
  return found;
}

Text255 missingTextMarker(const MessageCatalog& messages) {
  Text255 marker = "Text Missing at ";
  marker += ownLanguageFileName(messages, messages.currentLanguage.view());
  return marker;
}

// The code of a language file name: what follows its last full stop, at
// most two characters.
std::string extensionOf(std::string_view name) {
  std::string_view rest = name.substr(std::min(lastCharPos('.', name), name.size()));
  return std::string(rest.substr(0, 2));
}

// Upper-cased, blanks removed: the form in which Zelvanor.SPK lines are used.
Text255 spkForm(const Text255& line) { return Text255(withoutBlanks(upcased(line.view()))); }

// The start-up key: the LANGUAGE line of rundat.zub in the current
// directory, everything after its first blank without blanks. Empty when
// the file or the line is missing; a failed read goes to `readError`.
Text255 rundatLanguageKey(int& readError) {
  TextReader reader;
  if (reader.open("rundat.zub") != 0) return {};
  Text255 line;
  bool found = false;
  while (!found && reader.readLine(line)) {
    upcaseText(line);
    found = line.view().starts_with("LANGUAGE");
  }
  if (readError == 0) readError = reader.error();
  if (!found) return {};
  std::size_t blank = line.view().find(' ');
  if (blank != std::string_view::npos) line.erase(0, blank + 1);
  return Text255(withoutBlanks(line.view()));
}

// A code that came from outside names a file beside the others only when it
// holds no separator.
bool isPlainCode(std::string_view code) {
  return !code.empty() && code.find('/') == std::string_view::npos &&
         code.find('\\') == std::string_view::npos;
}

// A code without wildcards or other punctuation names its file exactly.
bool isLetterOrDigitCode(std::string_view code) {
  if (code.empty()) return false;
  for (char c : code)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

}  // namespace

void beginQuery(MessageCatalog& messages) {
  messages.source = MessageCatalog::Source::unchecked;
  messages.sourceStatusTaken = false;
  messages.readError = 0;
}

namespace {

// Brings the copy of this query's language file up to date: with the status
// the choice of language took of it in this query, else with a status call
// of the data directory's file (the shipped one when it has none).
void checkLanguageFile(MessageCatalog& messages) {
  using Source = MessageCatalog::Source;
  int error = 0;
  if (messages.sourceStatusTaken) {
    TextFileCopy& copy = messages.source == Source::shipped ? messages.shippedLanguageFile : messages.languageFile;
    error = copy.refreshFrom(messages.sourcePath, messages.sourceStatus);
    messages.sourceStatusTaken = false;
  } else {
    // Each copy keeps its own file, so the shipped one is not read anew with
    // every query while the data directory has none.
    std::string_view code = messages.currentLanguage.view();
    messages.source = Source::own;
    error = messages.languageFile.refresh(ownLanguageFileName(messages, code));
    if (error == ENOENT) {
      if (std::string shipped = shippedLanguageFileName(code); !shipped.empty()) {
        messages.source = Source::shipped;
        error = messages.shippedLanguageFile.refresh(shipped);
      }
    }
    messages.sourceLanguage = messages.currentLanguage;
    messages.sourceDirectory = messages.dataDirectory;
    messages.missingText = missingTextMarker(messages);
  }
  const TextFileCopy& tried = messages.source == Source::shipped ? messages.shippedLanguageFile : messages.languageFile;
  if (messages.readError == 0) messages.readError = tried.readError();
  if (error != 0) messages.source = Source::none;
}

// Takes a language file that the choice of language found as this query's
// check of it, for the first message.
void takeLanguageFile(MessageCatalog& messages, const LanguageFile& file) {
  messages.source = file.source;
  messages.sourceStatusTaken = true;
  messages.sourcePath = file.path;
  messages.sourceStatus = file.status;
  messages.sourceLanguage = messages.currentLanguage;
  messages.sourceDirectory = messages.dataDirectory;
  messages.missingText = missingTextMarker(messages);
}

}  // namespace

std::string_view messageView(MessageCatalog& messages, int n) {
  using Source = MessageCatalog::Source;
  if (messages.source == Source::unchecked || !(messages.sourceLanguage == messages.currentLanguage) ||
      !(messages.sourceDirectory == messages.dataDirectory)) {
    messages.sourceStatusTaken = false;
    checkLanguageFile(messages);
  } else if (messages.sourceStatusTaken) {
    checkLanguageFile(messages);
  }
  if (messages.source == Source::none) return messages.missingText.view();
  const TextFileCopy& file = messages.source == Source::own ? messages.languageFile : messages.shippedLanguageFile;
  std::optional<std::string_view> line = file.line(n);
  if (!line) return messages.missingText.view();
  return line->substr(0, Text255::capacity);
}

Text255 messageText(MessageCatalog& messages, int n) { return Text255(messageView(messages, n)); }

LanguageChoice selectLanguageByCallsign(MessageCatalog& messages, std::string_view callsign) {
  LanguageChoice choice = selectLanguage(messages, callsign.substr(0, 2));
  if (choice != LanguageChoice::other) return choice;
  return selectLanguage(messages, callsign.substr(0, 1));
}

LanguageChoice selectLanguage(MessageCatalog& messages, std::string_view key) {
  Text255 k = key;
  bool result = false;
  if (k.empty()) k = rundatLanguageKey(messages.readError);
  upcaseText(k);
  if (k.view().find_first_of("?*") != std::string_view::npos) k.clear();

  TextReader spk;
  if (spk.open(std::string(messages.dataDirectory.view()) + "Zelvanor.SPK") != 0) {
    messages.defaultLanguage = "G";
  } else {
    Text255 line;
    spk.readLine(line);
    messages.defaultLanguage = spkForm(line).view();
    line.clear();
    // The first line that begins with k ends the scan: k becomes its value.
    while (!spk.atEnd() && !(line == k)) {
      spk.readLine(line);
      line = spkForm(line);
      if (!k.empty() && line.view().starts_with(k.view())) {
        std::size_t equals = line.view().find('=');
        if (equals != std::string_view::npos) line.erase(0, equals + 1);
        k = line;
        result = true;
      }
    }
    if (messages.readError == 0) messages.readError = spk.error();
    spk.close();
  }

  // The status taken here of the file chosen is the query's check of it
  // when its code is the whole of the new current language.
  std::optional<LanguageFile> chosen;
  if (isPlainCode(k.view()) && (chosen = findLanguageFile(messages, k.view()))) {
    messages.currentLanguage = k.view();
    if (k.size() > messages.currentLanguage.capacity) chosen.reset();
  } else {
    std::vector<std::string> found;
    std::string_view fallback = messages.defaultLanguage.view();
    if (isLetterOrDigitCode(fallback) && (chosen = findLanguageFile(messages, fallback)))
      found.push_back(ownLanguageFileName(messages, fallback));  // what the search would find, without listing the directory
    else if (!fallback.empty())
      found = findLanguageFiles(messages, fallback);
    if (found.empty()) found = findLanguageFiles(messages, "??");
    if (found.empty()) return LanguageChoice::noLanguageFile;
    messages.currentLanguage = extensionOf(found.front());
    result = false;
  }
  upcaseText(messages.currentLanguage);
  if (chosen && (chosen->source == MessageCatalog::Source::own || chosen->ownMissing)) takeLanguageFile(messages, *chosen);
  return result ? LanguageChoice::matched : LanguageChoice::other;
}

int noLanguageFile(Output& output) {
  output.writeLine("\x07Keine Text-Files gefunden!");
  return 3;
}

std::vector<std::string> listLanguages(const MessageCatalog& messages) {
  std::vector<std::string> codes;
  for (const std::string& name : findLanguageFiles(messages, "??")) codes.push_back(upcased(extensionOf(name)));
  return codes;
}

std::string storeDefaultLanguage(const MessageCatalog& messages) {
  std::string directory(messages.dataDirectory.view());
  const std::string scratchName = directory + "Zelvanor.TMP";
  const std::string spkName = directory + "Zelvanor.SPK";
  auto notStored = [&](const std::string& name, std::string_view what, int error) {
    return hostPath(spkName) + ": language " + std::string(messages.currentLanguage.view()) +
           " not stored as the default: " + hostPath(name) + " " + std::string(what) + ": " + fileErrorText(error);
  };
  TextWriter scratch;
  if (int error = scratch.createFresh(scratchName); error != 0) return notStored(scratchName, "cannot be created", error);
  scratch.writeLine(messages.currentLanguage.view());
  TextReader spk;
  if (int error = spk.open(spkName); error == 0) {
    Text255 line;
    spk.readLine(line);
    while (spk.readLine(line)) scratch.writeLine(line.view());
    if (int readError = spk.error(); readError != 0) {
      scratch.close();
      eraseFile(scratchName);
      return notStored(spkName, "cannot be read", readError);
    }
    spk.close();
  } else if (error != ENOENT) {
    // A choice file that exists but cannot be read keeps its lines.
    scratch.close();
    eraseFile(scratchName);
    return notStored(spkName, "cannot be read", error);
  }
  if (int error = scratch.closeDurably(); error != 0) {
    eraseFile(scratchName);
    return notStored(scratchName, "cannot be written", error);
  }
  // Forced in this order, the old or the new choice file survives a power cut.
  if (int error = renameFile(scratchName, spkName); error != 0) {
    eraseFile(scratchName);
    return notStored(scratchName, "cannot be renamed", error);
  }
  if (int error = syncDirectoryOf(spkName); error != 0)
    return hostPath(spkName) + ": stored, but its directory cannot be forced to disk: " + fileErrorText(error);
  return "";
}
