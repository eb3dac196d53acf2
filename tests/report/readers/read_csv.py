#!/usr/bin/env python3
"""Reads a CSV file the way a Brazilian spreadsheet does (UTF-8 with BOM, ';', CRLF) with
Python's csv module and prints the rows as JSON, with what it noticed about the bytes."""
import csv
import json
import sys

raw = open(sys.argv[1], "rb").read()
text = raw.decode("utf-8-sig")
with open(sys.argv[1], newline="", encoding="utf-8-sig") as f:
    rows = list(csv.reader(f, delimiter=";"))
json.dump({
    "bom": raw.startswith(b"\xef\xbb\xbf"),
    "crlf": raw.count(b"\r\n") == raw.count(b"\n") and raw.count(b"\n") > 0,
    "rows": rows,
}, sys.stdout, ensure_ascii=False)
