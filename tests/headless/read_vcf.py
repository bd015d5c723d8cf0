#!/usr/bin/python3
"""Reads a vCard file with vobject and prints its cards as JSON: for each card, each property
name with a list of {"params": {...}, "value": ...}. Structured values come as lists (N: family,
given, additional, prefix, suffix; ADR: box, extended, street, city, region, code, country), binary
values as {"base64": ...}. A 4.0 PHOTO data URI is given as vobject reads it without its text
transformation: vobject's own line reader gives it whole (its card reader splits the URI at the
comma)."""
import base64
import io
import json
import sys

import vobject


def plain(value):
    if isinstance(value, vobject.vcard.Name):
        return [flat(value.family), flat(value.given), flat(value.additional), flat(value.prefix), flat(value.suffix)]
    if isinstance(value, vobject.vcard.Address):
        return [flat(value.box), flat(value.extended), flat(value.street), flat(value.city), flat(value.region),
                flat(value.code), flat(value.country)]
    if isinstance(value, bytes):
        return {"base64": base64.b64encode(value).decode("ascii")}
    if isinstance(value, list):
        return [plain(v) for v in value]
    return value


def flat(part):
    return " ".join(part) if isinstance(part, list) else part


def main():
    text = open(sys.argv[1], encoding="utf-8", newline="").read()
    photo_lines = []
    card_index = -1
    for logical, _ in vobject.base.getLogicalLines(io.StringIO(text)):
        name, _, value, _ = vobject.base.parseLine(logical)
        if name.upper() == "BEGIN":
            card_index += 1
            photo_lines.append([])
        elif name.upper() == "PHOTO":
            photo_lines[card_index].append(value)
    cards = []
    for index, card in enumerate(vobject.readComponents(text)):
        version = card.version.value if hasattr(card, "version") else ""
        out = {}
        photos = list(photo_lines[index])
        for line in card.getChildren():
            value = plain(line.value)
            if line.name == "PHOTO" and version == "4.0":
                value = photos.pop(0)
            out.setdefault(line.name, []).append({"params": {k: v for k, v in line.params.items()}, "value": value})
        cards.append(out)
    json.dump(cards, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
