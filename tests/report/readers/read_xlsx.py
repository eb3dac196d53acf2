#!/usr/bin/env python3
"""Reads a workbook back with openpyxl and prints what a spreadsheet user would see, as JSON:
per sheet its frozen cell, column widths and every cell's value, type and number format."""
import datetime
import json
import sys

import openpyxl


def cell(c):
    value = c.value
    if isinstance(value, datetime.datetime):
        kind, value = "datetime", value.isoformat()
    elif isinstance(value, datetime.time):
        kind, value = "time", value.isoformat()
    elif isinstance(value, bool):
        kind = "bool"
    elif isinstance(value, (int, float)):
        kind = "number"
    elif value is None:
        kind = "empty"
    else:
        kind = "text"
    return {"value": value, "type": kind, "format": c.number_format, "bold": bool(c.font and c.font.b)}


book = openpyxl.load_workbook(sys.argv[1])
out = {"sheets": []}
for sheet in book.worksheets:
    widths = {k: v.width for k, v in sheet.column_dimensions.items() if v.width}
    out["sheets"].append({
        "name": sheet.title,
        "frozen": sheet.freeze_panes,
        "widths": widths,
        "rows": [[cell(c) for c in row] for row in sheet.iter_rows()],
    })
json.dump(out, sys.stdout, ensure_ascii=False)
