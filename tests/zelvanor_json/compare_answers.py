#!/usr/bin/env python3
"""Holds zelvanor's JSON answers against its text answers.

compare_answers.py SCHEMA DIR: for every DIR/N.json with its DIR/N.txt (the
text answer of the same query, code page 437, CR LF), validates the document
against the schema and checks that it names what the text shows: the same
stations in the same order, the same distances, bearings and hops, the same
numbers, or the text's words for an error. Prints one line per failure and
exits 1 when there is any."""
import json
import os
import re
import sys

import jsonschema

LINE = re.compile(r"^(?P<call>[^\s,]+)\s.*?(?:[A-R]{2}\d\d[A-X]{2}\s+)?(?P<km>-?\d+|\?\?) km\s+(?P<deg>\d+|-|\?\?)")


def words(text):
    return " ".join(text.replace("\x07", " ").split())


def numbers(text):
    return set(int(n) for n in re.findall(r"(?<![\d.])-?\d+(?![\d.])", text))


def lines(text):
    return [line for line in text.replace("\r\n", "\n").split("\n")]


def distance_lines(text):
    out = []
    for line in lines(text):
        m = LINE.match(line)
        if m:
            km = None if m["km"] == "??" or m["km"].startswith("-") else int(m["km"])
            deg = None if m["deg"] in ("??", "-") else int(m["deg"])
            out.append((m["call"], km, deg))
    return out


def listed(text):
    rest = [line for line in lines(text) if line.strip()][1:]
    return re.findall(r"[^\s,]+", " ".join(rest))


def check(doc, text):
    kind = doc.get("document")
    if "error" in doc:
        return [] if doc["error"] == words(text) else ["error %r, text %r" % (doc["error"], words(text))]
    if kind == "station":
        want = [(l["to"], l["distanceKm"], l["bearingDegrees"]) for l in doc["links"]]
        got = distance_lines(text)[-len(want):] if want else []
        problems = [] if got == want else ["links %r, text %r" % (want, got)]
        if doc["callsign"] not in text:
            problems.append("callsign %s not in the text" % doc["callsign"])
        return problems
    if kind == "field":
        want = [(s["callsign"], s["distanceKm"], s["bearingDegrees"]) for s in doc["stations"]]
        got = distance_lines(text)
        return [] if got == want else ["field %r, text %r" % (want, got)]
    if kind in ("frequency", "prefix"):
        got = listed(text)
        return [] if got == doc["stations"] else ["stations %r, text %r" % (doc["stations"], got)]
    if kind == "locator":
        own = doc["own"]
        want = set() if own is None else {v for v in (own["distanceKm"], own["bearingDegrees"]) if v is not None}
        missing = want - numbers(text)
        return ["numbers %r not in the text" % sorted(missing)] if missing else []
    if kind == "statistics":
        missing = {doc["stations"], doc["links"], doc["freeMemoryBytes"]} - numbers(text)
        return ["numbers %r not in the text" % sorted(missing)] if missing else []
    if kind == "route":
        return check_route(doc, text)
    if kind == "routes":
        problems = []
        for route in doc["routes"]:
            if route["hops"]:
                problems += check_route(route, text)
        return problems
    return ["unknown document %r" % kind]


def check_route(route, text):
    chain = route["hops"][0]["callsign"]
    for hop in route["hops"][1:]:
        marker = " " + hop["link"]["marker"] + " " if hop["link"] else ""
        chain += marker + hop["callsign"]
    joined = text.replace("\r\n", "")
    problems = [] if chain in joined else ["route %r not in the text" % chain]
    summary = {route["pathKm"], route["directKm"], route["bearingDegrees"]}
    if route["qualityPercent"] > 0:
        summary.add(route["qualityPercent"])
    missing = {n for n in summary if n is not None} - numbers(text)
    if missing:
        problems.append("numbers %r not in the text of %s-%s" % (sorted(missing), route["start"], route["destination"]))
    return problems


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    directory = sys.argv[2]
    failures = 0
    names = sorted(n[:-5] for n in os.listdir(directory) if n.endswith(".json"))
    for name in names:
        with open(os.path.join(directory, name + ".json"), "rb") as f:
            doc = json.loads(f.read().decode("utf-8"))
        with open(os.path.join(directory, name + ".txt"), "rb") as f:
            text = f.read().decode("cp437")
        problems = ["invalid: %s at %s" % (e.message, list(e.absolute_path)) for e in validator.iter_errors(doc)]
        if not problems:
            problems = check(doc, text)
        for p in problems:
            print("%s: %s" % (name, p))
            failures += 1
    print("%d answers compared" % len(names))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
