#!/usr/bin/env python3
"""Summarises Lighthouse runs (tests/web/lighthouse) and writes them into the README.

Prints the median performance score and the metrics of the run that scored it, and, with
--readme FILE, replaces the text between the file's lighthouse markers with the same.
"""
import argparse
import json
import os
import sys

BEGIN = "<!-- lighthouse: begin (tests/web/lighthouse writes this) -->"
END = "<!-- lighthouse: end -->"
METRICS = [
    ("first-contentful-paint", "First contentful paint"),
    ("largest-contentful-paint", "Largest contentful paint"),
    ("total-blocking-time", "Total blocking time"),
    ("cumulative-layout-shift", "Cumulative layout shift"),
    ("speed-index", "Speed index"),
]
TARGET = 90


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--readme", default="", help="README to write into (empty: none)")
    parser.add_argument("runs", nargs="+", help="Lighthouse JSON reports")
    args = parser.parse_args()
    reports = [json.load(open(path, encoding="utf-8")) for path in args.runs]
    scored = sorted(reports, key=lambda r: r["categories"]["performance"]["score"] or 0)
    median = scored[len(scored) // 2]
    score = round(100 * (median["categories"]["performance"]["score"] or 0))
    scores = ", ".join(str(round(100 * (r["categories"]["performance"]["score"] or 0)))
                       for r in reports)
    settings = median["configSettings"]
    lines = [
        "Lighthouse %s, mobile mode (%s, throttling %s: slow 4G, CPU %gx slower), on the "
        "build served by web/serve.py from this machine, median of %d runs (%s):"
        % (median["lighthouseVersion"], settings["formFactor"], settings["throttlingMethod"],
           settings["throttling"]["cpuSlowdownMultiplier"], len(reports), scores),
        "",
        "| Lighthouse (median run) | Target | Measured | |",
        "|---|---|---|---|",
        "| Performance score | >= %d | %d | %s |" % (TARGET, score,
                                                    "met" if score >= TARGET else "**missed**"),
    ]
    for key, name in METRICS:
        audit = median["audits"][key]
        lines.append("| %s | | %s | |" % (name, audit.get("displayValue", "?")))
    table = "\n".join(lines)
    print(table)
    if args.readme:
        with open(args.readme, encoding="utf-8") as f:
            text = f.read()
        start, end = text.find(BEGIN), text.find(END)
        if start < 0 or end < start:
            sys.exit("lighthouse: %s has no lighthouse markers" % args.readme)
        text = text[:start + len(BEGIN)] + "\n" + table + "\n" + text[end:]
        with open(args.readme + ".tmp", "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(args.readme + ".tmp", args.readme)


if __name__ == "__main__":
    main()
