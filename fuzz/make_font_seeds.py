#!/usr/bin/python3
"""Writes the seed fonts of font_file_fuzz and kerning_fuzz.

font_file_fuzz: tiny but complete TrueType fonts, and Noto Color Emoji cut
down to two colour bitmaps, each followed by the three control bytes the fuzz
target reads from the end of its input (style, byte to draw, height).

kerning_fuzz: small faces with kerning, each followed by the control bytes that
target reads from the end (face index, pixels per em, number of code points,
each code point in three bytes): subsets of DejaVu Sans made with fontTools'
subsetter (one keeping only the GPOS `kern` feature, one only the old `kern`
table), a tiny font with a `kern` table in Apple's form, and one without
kerning.

Run from the repository root: fuzz/make_font_seeds.py (Debian's python3 with
python3-fonttools, which scripts/setup installs).
"""
import io
import os
import struct

from fontTools import subset
from fontTools.ttLib import TTFont

DEJAVU_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
NOTO_COLOR_EMOJI = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def glyph(contours):
    """A simple glyph of straight on-curve contours (lists of (x, y))."""
    if not contours:
        return b""
    points = [p for c in contours for p in c]
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    out = struct.pack(">hhhhh", len(contours), min(xs), min(ys), max(xs), max(ys))
    end = -1
    for c in contours:
        end += len(c)
        out += struct.pack(">H", end)
    out += struct.pack(">H", 0)  # no instructions
    out += bytes([1] * len(points))  # on curve, 16-bit deltas
    last = 0
    for x in xs:
        out += struct.pack(">h", x - last)
        last = x
    last = 0
    for y in ys:
        out += struct.pack(">h", y - last)
        last = y
    return out + b"\0" * (-len(out) % 4)


def name_table(family, style):
    full = family + " " + style
    records = [(1, family), (2, style), (4, full), (6, family + "-" + style)]
    strings = b""
    entries = b""
    for name_id, text in records:
        data = text.encode("utf-16-be")
        entries += struct.pack(">HHHHHH", 3, 1, 0x409, name_id, len(data), len(strings))
        strings += data
    return struct.pack(">HHH", 0, len(records), 6 + len(entries)) + entries + strings


def cmap_table(mapping):
    """Format 4 cmap for (code, glyph) pairs, one segment each."""
    segments = [(code, code, gid - code) for code, gid in sorted(mapping)] + [(0xFFFF, 0xFFFF, 1)]
    count = len(segments)
    search = 2 ** (count.bit_length() - 1) * 2
    sub = struct.pack(">HHH", count * 2, search, (search // 2).bit_length() - 1) + struct.pack(">H", count * 2 - search)
    sub += b"".join(struct.pack(">H", s[1]) for s in segments) + b"\0\0"
    sub += b"".join(struct.pack(">H", s[0]) for s in segments)
    sub += b"".join(struct.pack(">h", (s[2] + 0x8000) % 0x10000 - 0x8000) for s in segments)
    sub += b"\0\0" * count
    sub = struct.pack(">HHH", 4, 6 + len(sub), 0) + sub
    return struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub


def font(family, glyphs, mapping, extra_tables=None):
    glyf = b""
    loca = []
    for contours in glyphs:
        loca.append(len(glyf))
        glyf += glyph(contours)
    loca.append(len(glyf))
    points = max(sum(len(c) for c in g) for g in glyphs)
    contours = max(len(g) for g in glyphs)
    tables = {
        b"head": struct.pack(">IIIIHHqqhhhhHHhhh", 0x10000, 0x10000, 0, 0x5F0F3CF5, 0x000B, 1000, 0, 0,
                             0, -200, 1000, 800, 0, 8, 2, 1, 0),
        b"hhea": struct.pack(">Ihhh" "H" "hhh" "hhh" "hhhh" "hH", 0x10000, 800, -200, 0, 1000, 0, 0, 1000,
                             1, 0, 0, 0, 0, 0, 0, 0, len(glyphs)),
        b"maxp": struct.pack(">I" + "H" * 14, 0x10000, len(glyphs), points, contours, 0, 0, 2, 0, 0, 0, 0, 0,
                             0, 0, 0),
        b"OS/2": struct.pack(">HhHHH" "hhhhhhhh" "hhh" "10s" "IIII" "4s" "HHH" "hhh" "HH" "II", 1, 600, 400, 5, 0,
                             0, 0, 0, 0, 0, 0, 0, 0, 50, 300, 0, b"\0" * 10, 1, 0, 0, 0, b"GLYF", 0x40, 0x20,
                             0x41, 800, -200, 0, 800, 200, 1, 0),
        b"hmtx": b"".join(struct.pack(">Hh", 600, 0) for _ in glyphs),
        b"cmap": cmap_table(mapping),
        b"loca": b"".join(struct.pack(">I", offset) for offset in loca),
        b"glyf": glyf,
        b"name": name_table(family, "Regular"),
        b"post": struct.pack(">IIhhIIIII", 0x30000, 0, -100, 50, 0, 0, 0, 0, 0),
    }
    tables.update(extra_tables or {})
    tags = sorted(tables)
    count = len(tags)
    search = 2 ** (count.bit_length() - 1) * 16
    out = struct.pack(">IHHHH", 0x10000, count, search, (search // 16).bit_length() - 1, count * 16 - search)
    offset = 12 + 16 * count
    body = b""
    for tag in tags:
        data = tables[tag]
        out += struct.pack(">4sIII", tag, checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    return out + body


BOX = [[(50, 0), (50, 700), (550, 700), (550, 0)], [(100, 50), (500, 50), (500, 650), (100, 650)]]
TRIANGLE = [[(0, 0), (300, 700), (600, 0)]]
BAR = [[(250, -200), (250, 800), (350, 800), (350, -200)]]


def apple_kern_table(pairs, overstated=0):
    """A `kern` table in Apple's form (version 1.0) with one format-0 subtable
    of (left glyph, right glyph, value) pairs; its length field claims
    `overstated` bytes more than there are."""
    count = len(pairs)
    search = 2 ** (count.bit_length() - 1) * 6
    body = struct.pack(">HHHH", count, search, (search // 6).bit_length() - 1, count * 6 - search)
    body += b"".join(struct.pack(">HHh", left, right, value) for left, right, value in sorted(pairs))
    subtable = struct.pack(">IHH", 8 + len(body) + overstated, 0x0000, 0) + body  # length, coverage (format 0), tuple index
    return struct.pack(">II", 0x00010000, 1) + subtable


def dejavu_subset(text, drop_tables):
    """DejaVu Sans cut down to the glyphs of `text` with only the `kern`
    feature, no hinting and no glyph names; `drop_tables` are left out too."""
    options = subset.Options()
    options.layout_features = ["kern"]
    options.hinting = False
    options.glyph_names = False
    options.legacy_kern = True  # keep the old `kern` table where it is not dropped
    options.name_IDs = [1, 2]
    options.name_languages = [0x409]
    options.drop_tables += ["FFTM", "MATH", "GSUB", "gasp"] + drop_tables
    face = TTFont(DEJAVU_SANS, recalcTimestamp=False)  # the same bytes on every run
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(face)
    data = io.BytesIO()
    face.save(data)
    return data.getvalue()


def kerning_control(face_index, pixels_per_em, text):
    """The bytes kerning_fuzz reads from the end of its input, in file order:
    the target takes the last byte first and each code point high byte first."""
    consumed = [face_index, pixels_per_em, len(text)]
    for c in text:
        consumed += [ord(c) >> 16, (ord(c) >> 8) & 0xFF, ord(c) & 0xFF]
    return bytes(reversed(consumed))


def write_kerning_seeds():
    folder = os.path.join("fuzz", "corpus", "kerning_fuzz")
    os.makedirs(folder, exist_ok=True)
    seeds = {
        "dejavu-gpos-kern": dejavu_subset("AVTWoy.,", ["kern"]) + kerning_control(0, 19, "AVTo."),
        "dejavu-kern-table": dejavu_subset("AVTWoy.,", ["GPOS", "GDEF"]) + kerning_control(0, 40, "VAyW"),
        "apple-kern-table": font("SeedKern", [BOX, TRIANGLE, BAR], [(0x41, 1), (0x56, 2)],
                                 {b"kern": apple_kern_table([(1, 2, -120), (2, 1, -80), (2, 2, 30)])})
        + kerning_control(0, 24, "AVA"),
        "kern-subtable-past-the-table": font("SeedKern", [BOX, TRIANGLE, BAR], [(0x41, 1), (0x56, 2)],
                                             {b"kern": apple_kern_table([(1, 2, -120)], overstated=0x10000)})
        + kerning_control(0, 24, "AV"),
        "no-kerning": font("FuzzSeed", [BOX, TRIANGLE], [(0x41, 1)]) + kerning_control(1, 12, "AA"),
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


def colour_bitmap_subset():
    """Noto Color Emoji cut down to "#" and "0": a face of colour bitmaps
    (CBDT/CBLC, one strike) without outlines."""
    face = TTFont(NOTO_COLOR_EMOJI)
    subsetter = subset.Subsetter(subset.Options())
    subsetter.populate(unicodes=[0x23, 0x30])
    subsetter.subset(face)
    out = io.BytesIO()
    face.save(out)
    return out.getvalue()


def main():
    write_kerning_seeds()
    folder = os.path.join("fuzz", "corpus", "font_file_fuzz")
    os.makedirs(folder, exist_ok=True)
    seeds = {
        # style bits, byte drawn, height (signed)
        "a-triangle": (font("FuzzSeed", [BOX, TRIANGLE], [(0x41, 1)]), bytes([0, 0x41, 20])),
        "missing-glyph-bold": (font("FuzzSeed", [BOX, TRIANGLE], [(0x41, 1)]), bytes([1, 0x5A, 0xF0])),
        "three-glyphs-italic": (font("SeedThree", [BOX, TRIANGLE, BAR, []], [(0x41, 1), (0x7C, 2), (0x20, 3)]),
                                bytes([2, 0x7C, 40])),
        "colour-bitmap-hash": (colour_bitmap_subset(), bytes([0, 0x23, 24])),
    }
    for name, (data, control) in seeds.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data + control)


if __name__ == "__main__":
    main()
