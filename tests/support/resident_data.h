// A data directory for the resident plug-in: language files G and E whose
// message n reads "G<n>" / "E<n>", Zelvanor.SPK (default G, DL=G, G=E),
// and three stations DB0ABC - DB0MID - DB0XYZ in a line, with the sources
// older than the database.
#pragma once

#include "tests/support/temp_dir.h"

void writeResidentData(const TempDir& dir);
