// Scratch files that a failed input/output step must not leave behind.
//
// A tell tool writes its new list and its import script under scratch names
// and renames them into place at the end. Until then each scratch file is
// kept here; a run that ends on an error erases every kept file
// (eraseScratchFiles) before it returns the error number, so that no
// half-written script or list is ever found by the mailbox. Scratch files
// are created fresh (TextWriter::createFresh): a link or file planted at a
// scratch name is removed, never written through.
#pragma once

#include <string>
#include <string_view>

void keepScratchFile(std::string_view dosName);
// The file was renamed into place or is meant to stay; no longer erased.
void releaseScratchFile(std::string_view dosName);
// Erases every kept file now (errors are ignored) and forgets them.
void eraseScratchFiles();
