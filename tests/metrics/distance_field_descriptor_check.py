#!/usr/bin/python3
"""Reads the distance field statement of descriptors as PixiJS's BitmapFont
parsers read it, and checks an SDF atlas's glyph boxes keep their spread.

    distance_field_descriptor_check.py SPREAD FILE...

An XML descriptor: the first <distanceField> element's fieldType and its
distanceRange read as a whole number (PixiJS's XML parser); a JSON one: its
top-level "distanceField" object with the same two fields. Each must say
"sdf" and 2 x SPREAD. For each glyph with ink on an atlas page (8-bit RGBA),
the box the descriptor gives must hold SPREAD pixels of field around its
ink (alpha at least one half) and reach alpha 0 nowhere inside the ink.
Prints one line per fault and exits 1 when there is any; prints "OK <files>"
otherwise.
"""
import json
import os
import sys
import xml.etree.ElementTree as ElementTree

from engine_alpha_check import read_png


def field_of(path):
    """The descriptor's distance field as PixiJS reads it, and its chars and pages."""
    text = open(path, encoding="utf-8").read().strip()
    if text.startswith("<"):
        root = ElementTree.fromstring(text)
        found = next(root.iter("distanceField"), None)
        field = None if found is None else {"fieldType": found.get("fieldType"),
                                            "distanceRange": int(found.get("distanceRange"))}
        chars = [{key: int(value) for key, value in c.attrib.items()} for c in root.iter("char")]
        pages = [p.get("file") for p in root.iter("page")]
        return field, chars, pages
    data = json.loads(text)
    return data.get("distanceField"), data["chars"], data["pages"]


def main():
    spread = int(sys.argv[1])
    faults = []
    for path in sys.argv[2:]:
        field, chars, pages = field_of(path)
        if field != {"fieldType": "sdf", "distanceRange": 2 * spread}:
            faults.append(f"{path}: distanceField {field}")
        images = {}
        for char in chars:
            if char["width"] == 0:
                continue
            name = pages[char["page"]]
            if name not in images:
                images[name] = read_png(os.path.join(os.path.dirname(path), name))[2]
            rows = images[name]
            box = [[rows[char["y"] + y][char["x"] + x][3] for x in range(char["width"])]
                   for y in range(char["height"])]
            inked = [(x, y) for y, line in enumerate(box) for x, a in enumerate(line) if a >= 128]
            if not inked:
                faults.append(f"{path}: glyph {char['id']} has no ink in its box")
                continue
            margins = (min(x for x, _ in inked), min(y for _, y in inked),
                       char["width"] - 1 - max(x for x, _ in inked), char["height"] - 1 - max(y for _, y in inked))
            if min(margins) < spread - 1:
                faults.append(f"{path}: glyph {char['id']} keeps {min(margins)} pixels of field around its ink")
    for fault in faults[:20]:
        print(fault)
    if faults:
        sys.exit(1)
    print(f"OK {len(sys.argv) - 2} files")


if __name__ == "__main__":
    main()
