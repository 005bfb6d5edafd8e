// Locator and field reports for the conversation's queryText, relative to
// the own station (OWNQTH). Each always answers.
//
// computeLocatorReport: where the locator (its first six characters) lies
// and, when OWNQTH has six characters, its distance and bearing from the
// own station; queryText holds OWNQTH afterwards, as it always has.
// computeFieldReport: the stations users can reach inside the field (the
// query up to its first blank; kind 0 or 2, a frequency that is neither
// blank nor contains "-1.0"), a station's further records on the same
// frequency counted once, each with its distance and bearing from the own
// station. The write functions lay a value out as text through flushReply.
#pragma once

#include "zelvanor/core/session.h"
#include "zelvanor/stations/report_values.h"

LocatorReportValue computeLocatorReport(Session& s);
void writeLocatorReport(Session& s, const LocatorReportValue& value);
void locatorReport(Session& s);
FieldReportValue computeFieldReport(Session& s);
void writeFieldReport(Session& s, const FieldReportValue& value);
void fieldReport(Session& s);
