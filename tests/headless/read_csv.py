#!/usr/bin/python3
"""Reads a CSV file with Python's csv module and prints its rows as JSON.
Usage: read_csv.py FILE ENCODING SEPARATOR (ENCODING as Python names it; SEPARATOR "tab" for a tab)."""
import csv
import json
import sys


def main():
    path, encoding, separator = sys.argv[1], sys.argv[2], sys.argv[3]
    if separator == "tab":
        separator = "\t"
    with open(path, encoding=encoding, newline="") as f:
        rows = list(csv.reader(f, delimiter=separator, strict=True))
    json.dump(rows, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
