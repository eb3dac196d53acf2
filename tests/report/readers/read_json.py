#!/usr/bin/env python3
"""Parses a traceability file strictly (UTF-8, standard JSON) and prints each record's keys in
file order with the Python type of each value."""
import json
import sys

raw = open(sys.argv[1], "rb").read()
records = json.loads(raw.decode("utf-8", errors="strict"))
json.dump([[[k, type(v).__name__, v] for k, v in r.items()] for r in records], sys.stdout, ensure_ascii=False)
