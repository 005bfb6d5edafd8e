/*
 * Counts the database by reading it to its end, or prints the fixed help text. The count uses the
 * already open database in state.users and leaves closing it to the caller.
 */
#include "tallymox/simple_answers.h"

#include <string>

#include "common/text.h"
#include "tallymox/console.h"

int runEntryCount(TallyState& state) {
  console::write("counting entries in log ");
  long recordsRead = 0;
  // The records' content is not looked at; 2500 records give two stars.
  while (state.users.nextRecord() != nullptr)
    if (++recordsRead % 1000 == 0) console::write("*");
  // Checked before the total is printed, so a partial count is not shown as the result.
  if (int error = state.users.error()) return error;
  console::newLine();
  console::newLine();
  console::writeLine("Counted " + decimal(recordsRead) + " users in log.");
  return 0;
}

void showSyntax() {
  // The widths follow the text: "Syntax:   " takes 10 characters, "Parameter: " brings it to 21,
  // and "b    : " to 28, where continued descriptions start.
  const std::string indent10(10, ' ');
  const std::string indent21(21, ' ');
  const std::string indent28(28, ' ');
  console::writeLine("Syntax:   TALLYMOX [<parameter>] <call/box> [-<schalter>]");
  console::writeLine("");
  console::writeLine(indent10 + "Parameter: ohne : Persoenliche Daten von <Call>");
  console::writeLine(indent21 + "b    : Zaehlen der Mybbs-Eintraege von <Box>");
  console::writeLine(indent21 + "c    : Zaehlen der Eintraege in USERS.ZUB");
  console::writeLine("");
  console::writeLine(indent10 + "Schalter : ohne : Zaehlen der Mybbs-Eintraege und Aus-");
  console::writeLine(indent28 + "gabe der Summe auf dem Bildschirm.");
  console::writeLine(indent21 + "p    : Ausgabe der einzelnen Calls auf dem ");
  console::writeLine(indent28 + "Bildschirm");
  console::writeLine(indent21 + "f    : Ausgabe der Calls und der Summe in ");
  console::writeLine(indent28 + "File <box>.IMP zum importieren in BBS");
  console::writeLine(indent21 + "s    : Ausgabe in File wird sortiert.");
  console::writeLine(indent28 + "(Nur bei Parameter 'b' moeglich!)");
  console::writeLine(indent21 + "Es koennen mehrere Schalter gleichzeitig an-");
  console::writeLine(indent21 + "gegeben werden, ohne Leerzeichen dazwischen.");
}
