// Shared pieces of the zelvmap tests: data directories (the sample network
// or one written here, compiled with zelvcomp), runs of zelvmap, zelvanor
// and the outside tools (xmllint, ogrinfo, headless chromium), and readers
// for what zelvanor prints.
#pragma once

#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

// Copies the language files and the sample network into `dir` and compiles
// it there; gives the directory.
std::string sampleNetwork(const TempDir& dir);
// Writes Zelvanor.STN and Zelvanor.LNK (lines joined with CR LF), copies the
// language files and compiles with zelvcomp; the test fails when zelvcomp does.
std::string compiledNetwork(const TempDir& dir, const std::vector<std::string>& stations,
                            const std::vector<std::string>& links);

ProgramResult runZelvmap(const std::string& directory, const std::vector<std::string>& arguments);
ProgramResult runZelvanor(const std::string& directory, const std::vector<std::string>& arguments);
// zelvanor's output without its banner (the first three lines).
std::string withoutBanner(const std::string& output);
// The callsigns of the route zelvanor printed, empty when it found none.
std::vector<std::string> zelvanorRouteHops(const std::string& output);
std::string joined(const std::vector<std::string>& words);

// An outside tool by its Debian package; the test fails (not skips) when it
// is missing, since scripts/install-deps installs it.
ProgramResult runTool(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& directory = "");
// Headless chromium on a file with `flags` (a fresh profile in `profile`);
// --no-sandbox only when running as root.
ProgramResult chromium(const TempDir& profile, const std::vector<std::string>& flags, const std::string& url);
// The lines of chromium's log that carry a message of the page's console.
std::vector<std::string> consoleLines(const std::string& log);

// Counts the occurrences of `needle`.
std::size_t occurrences(const std::string& text, const std::string& needle);
// The text between `begin` (after it) and the next `end`; empty when absent.
std::string between(const std::string& text, const std::string& begin, const std::string& end);
// The value of an attribute in the first element that carries `marker`.
std::string attributeOf(const std::string& html, const std::string& marker, const std::string& attribute);
// &amp; &lt; &gt; &quot; back to their characters.
std::string htmlUnescaped(const std::string& text);
// zelvanor's bytes as the page shows them: code page 437 as UTF-8, CR LF as LF.
std::string asPageText(const std::string& cp437);
