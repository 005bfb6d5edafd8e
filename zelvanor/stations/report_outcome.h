// What a report that may find nothing tells its caller. A report never
// ends the program itself: in command-line mode the caller ends it once a
// report has answered.
#pragma once

enum class ReportOutcome { answered, nothingFound };
