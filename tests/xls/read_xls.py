#!/usr/bin/python3
"""Reads .xls workbooks with xlrd and prints what it sees as JSON, one object per workbook:
{"sheets": [{"name", "nrows", "ncols", "widths": {column: characters}, "header_bold": [bool, ...],
"rows": [[[type, value], ...], ...]}]}.
Dates come out as ISO text, so that the caller sees both that xlrd took them for dates and which.
--rows A,B,... prints only those rows of each sheet (for large workbooks)."""
import json
import sys

import xlrd


def cell_json(cell, datemode):
    if cell.ctype == xlrd.XL_CELL_DATE:
        return [cell.ctype, xlrd.xldate.xldate_as_datetime(cell.value, datemode).isoformat()]
    if cell.ctype == xlrd.XL_CELL_ERROR:
        return [cell.ctype, xlrd.error_text_from_code.get(cell.value, "?")]
    return [cell.ctype, cell.value]


def read(path, only_rows):
    book = xlrd.open_workbook(path, formatting_info=True)
    sheets = []
    for sheet in book.sheets():
        wanted = range(sheet.nrows) if only_rows is None else [r for r in only_rows if r < sheet.nrows]
        rows = [[cell_json(c, book.datemode) for c in sheet.row(r)] for r in wanted]
        widths = {str(c): info.width / 256.0 for c, info in sheet.colinfo_map.items()}
        bold = []
        if sheet.nrows:
            for c in range(sheet.ncols):
                xf = book.xf_list[sheet.cell_xf_index(0, c)]
                bold.append(bool(book.font_list[xf.font_index].bold))
        sheets.append({"name": sheet.name, "nrows": sheet.nrows, "ncols": sheet.ncols, "widths": widths,
                       "header_bold": bold, "rows": rows})
    return {"sheets": sheets}


def main():
    args = sys.argv[1:]
    only_rows = None
    if args and args[0] == "--rows":
        only_rows = [int(x) for x in args[1].split(",")]
        args = args[2:]
    out = []
    for path in args:
        try:
            out.append(read(path, only_rows))
        except Exception as e:  # the test shows the reader's complaint
            out.append({"error": "%s: %s" % (type(e).__name__, e)})
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
