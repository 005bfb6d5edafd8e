#!/usr/bin/env python3
"""Validates a zelvlive document (standard input) against the schema named
on the command line and prints, one line a finding, the callsigns it names,
for the test to hold against the text report of the same run."""
import json
import sys

import jsonschema


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        schema = json.load(f)
    document = json.loads(sys.stdin.buffer.read().decode("utf-8"))
    jsonschema.Draft202012Validator.check_schema(schema)
    errors = sorted(jsonschema.Draft202012Validator(schema).iter_errors(document), key=str)
    if errors:
        for error in errors:
            print("invalid:", error.message, "at", list(error.absolute_path))
        return 1

    def names(key, field):
        return " ".join(item[field] for item in document[key])

    print("stale:", names("staleLinks", "to"))
    print("missing:", names("missingLinks", "to"))
    print("unknown:", " ".join(
        "%s/%s/%s" % (item["callsign"], item["mnemonic"], item["via"]) for item in document["unknownStations"]))
    print("status wrong:", " ".join(
        item["kind"] + " " + (item.get("callsign") or item["from"] + "-" + item["to"]) + " " + item["status"]
        for item in document["statusWrong"]))
    print("corrupt:", " ".join(item["source"] + ":" + item["where"] for item in document["corruptEntries"]))
    print("confirmed:", " ".join(
        "%s/%d/%s/%s" % (item["to"], item["cost"], item["quality"], "heard" if item["lastHeard"] else "-")
        for item in document["confirmedLinks"]))
    print("agrees:", document["agrees"])
    return 0


if __name__ == "__main__":
    sys.exit(main())
