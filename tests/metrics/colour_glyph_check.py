#!/usr/bin/python3
"""Checks colour glyph images against FreeType's own colour strike, scaled
down by Pillow's box filter, independently of the program's code.

    colour_glyph_check.py DIR MAIN_FONT COLOUR_FONT SIZE MODEL GLYPH_ALPHA EDGE EDGE_WIDTH EDGE_ALPHA

DIR holds the files layout of an export with a JSON descriptor (font.json);
the characters COLOUR_FONT has (and MAIN_FONT lacks) are checked. MAIN_FONT is the run's main face
(the same file as COLOUR_FONT when the colour face is the main one): its cell
gives the baseline. SIZE is the cell height in pixels, a size at which the
strike's cell shrinks by a whole factor (32 or 64 for Noto Color Emoji's
128-pixel cell), so Pillow's reduce() is the exact area average. MODEL is
straight, premultiplied or tinted (which composes a colour glyph as straight
does); EDGE a colour as RRGGBB.

The reference: python3-freetype loads the glyph from the strike nearest above
the cell (FT_LOAD_COLOR: premultiplied BGRA), Pillow averages each square of
pixels of the premultiplied image, the result is placed with its corner at the
strike's bearings times the scale, rounded, on the main face's baseline, and
multiplied by GLYPH_ALPHA / 255. A glyph image may sit up to 1 pixel above or
below that baseline (fallback faces are placed within 1 pixel): the best of
the three rows is taken and named. Every pixel's premultiplied channels must
be within 2 of the reference where the reference is inked; with edging, every
pixel the reference leaves transparent but that lies within EDGE_WIDTH
columns and rows of its ink must have the edging colour and the highest
strike alpha (before GLYPH_ALPHA) within that square times EDGE_ALPHA / 255
(within 2), and
every other pixel must be transparent. Prints one line per fault and exits 1
when there is any, else "OK <figures>".
"""
import json
import os
import sys

import freetype
import numpy
from fontTools.ttLib import TTFont
from PIL import Image


FT_PIXEL_MODE_BGRA = 7  # FreeType's colour bitmaps; python3-freetype lacks the name


def half_up(value):
    return int(numpy.floor(value + 0.5))


def main_ascent(font, cell):
    """The main face's ascent at the cell height, as the program sizes a face:
    the Windows ascent and descent fill the cell (a face of colour bitmaps:
    its strike's line metrics, scaled to the cell)."""
    tables = TTFont(font)
    if "glyf" in tables or "CFF " in tables:
        os2 = tables["OS/2"]
        return half_up(os2.usWinAscent * cell / (os2.usWinAscent + os2.usWinDescent))
    strike = Strike(font, cell)
    return half_up(strike.ascent * strike.scale)


class Strike:
    """The colour face's strike nearest above the cell (else its largest),
    and the scale from its cell to the wanted one."""

    def __init__(self, font, cell):
        self.face = freetype.Face(font)
        heights = [size.height for size in self.face.available_sizes]
        above = [i for i, h in enumerate(heights) if h >= cell]
        index = min(above, key=lambda i: heights[i]) if above else max(range(len(heights)), key=heights.__getitem__)
        self.face.select_size(index)
        metrics = self.face.size
        self.ascent = metrics.ascender / 64
        self.scale = cell / ((metrics.ascender - metrics.descender) / 64)
        self.factor = round(1 / self.scale)
        assert abs(self.factor * self.scale - 1) < 1e-9, f"the cell {cell} is no whole fraction of the strike's"

    def has(self, code):
        return self.face.get_char_index(code) != 0

    def reference(self, code):
        """The premultiplied RGBA (float array, rows x columns x 4) of the
        scaled glyph, its left column from the pen, its top row up from the
        baseline and its advance."""
        return self.reference_of_glyph(self.face.get_char_index(code))

    def reference_of_glyph(self, index):
        """The same for a glyph index (the one glyph a sequence shapes into)."""
        self.face.load_glyph(index, freetype.FT_LOAD_COLOR)
        slot = self.face.glyph
        bitmap = slot.bitmap
        assert bitmap.pixel_mode == FT_PIXEL_MODE_BGRA, "not a colour bitmap"
        raw = bytes(bitmap.buffer)
        rows = [raw[r * bitmap.pitch:r * bitmap.pitch + bitmap.width * 4] for r in range(bitmap.rows)]
        # Pillow's "RGBa" is premultiplied RGBA: reduce() averages it as it is
        # (an "RGBA" image would be premultiplied once more first).
        bgra = Image.frombytes("RGBa", (bitmap.width, bitmap.rows), b"".join(rows))
        b, g, r, a = bgra.split()
        reduced = Image.merge("RGBa", (r, g, b, a)).reduce(self.factor)
        return (numpy.asarray(reduced, dtype=float), half_up(slot.bitmap_left * self.scale),
                half_up(slot.bitmap_top * self.scale), half_up(slot.advance.x / 64 * self.scale))


def read_premultiplied(path, model):
    image = numpy.asarray(Image.open(path).convert("RGBA"), dtype=float)
    if model != "premultiplied":
        image[..., :3] = image[..., :3] * image[..., 3:4] / 255
    return image


def colour(text):
    return numpy.array([int(text[i:i + 2], 16) for i in (0, 2, 4)], dtype=float)


def placed(reference, left, top, shape):
    """The reference laid into an image of `shape`, its corner at (left, top);
    what falls outside is cut off, as the program cuts ink beyond the cell (a
    fallback face's glyph on the main face's baseline may pass it)."""
    plane = numpy.zeros(shape[:2] + (4,))
    height, width = reference.shape[:2]
    for y in range(height):
        for x in range(width):
            if 0 <= top + y < shape[0] and 0 <= left + x < shape[1]:
                plane[top + y, left + x] = reference[y, x]
    return plane


def window_maximum(alpha, reach):
    result = numpy.zeros_like(alpha)
    height, width = alpha.shape
    for y in range(height):
        for x in range(width):
            result[y, x] = alpha[max(0, y - reach):y + reach + 1, max(0, x - reach):x + reach + 1].max()
    return result


def faults_of(image, expected, glyph_alpha, edge, edge_width, edge_alpha, model):
    """The faults of an image against the expected premultiplied pixels (the
    strike's times glyph_alpha / 255); the edging spreads the strike's own
    alpha, as it spreads a plain glyph's coverage before its opacity."""
    faults = []
    ring = None
    if edge_width > 0:
        ring = window_maximum(expected[..., 3] * 255 / glyph_alpha, edge_width) * edge_alpha / 255
    height, width = image.shape[:2]
    worst = 0.0
    for y in range(height):
        for x in range(width):
            got, want = image[y, x], expected[y, x]
            if want[3] > 0:
                deviation = numpy.abs(got - want).max() if edge_width == 0 else max(0.0, want[3] - got[3])
                worst = max(worst, deviation)
                if deviation > 2:
                    faults.append(f"({x}, {y}): {got.round(1)} where the strike gives {want.round(1)}")
            elif ring is not None and ring[y, x] > 0:
                if abs(got[3] - ring[y, x]) > 2:
                    faults.append(f"({x}, {y}): edging alpha {got[3]}, expected {ring[y, x]:.1f}")
                elif numpy.abs(got[:3] - edge * got[3] / 255).max() > 2:
                    faults.append(f"({x}, {y}): edging {got.round(1)} is not the edging colour")
            elif got[3] != 0 or (model == "premultiplied" and got[:3].max() != 0):
                faults.append(f"({x}, {y}): {got} inked where the glyph and its edging are not")
    return faults, worst


def main():
    folder, main_font, colour_font, size, model, glyph_alpha, edge, edge_width, edge_alpha = sys.argv[1:10]
    cell, glyph_alpha = int(size), int(glyph_alpha)
    edge, edge_width, edge_alpha = colour(edge), int(edge_width), int(edge_alpha)
    strike = Strike(colour_font, cell)
    baseline = main_ascent(main_font, cell)
    main_face = None if main_font == colour_font else freetype.Face(main_font)
    descriptor = json.load(open(os.path.join(folder, "font.json")))
    faults, checked, worst, shifts = [], 0, 0.0, []
    for char in descriptor["chars"]:
        if not strike.has(char["id"]) or (main_face is not None and main_face.get_char_index(char["id"]) != 0):
            continue  # drawn by the main face
        name = descriptor["pages"][char["page"]]
        image = read_premultiplied(os.path.join(folder, name), model)
        reference, left, top, advance = strike.reference(char["id"])
        if char["xadvance"] != advance:
            faults.append(f"{name}: advance {char['xadvance']}, the scaled strike's {advance}")
        reference = reference * glyph_alpha / 255
        best = None
        for shift in (0, -1, 1):
            expected = placed(reference, -char["xoffset"] + left, -char["yoffset"] + baseline - top + shift,
                              image.shape)
            found = faults_of(image, expected, glyph_alpha, edge, edge_width, edge_alpha, model)
            if best is None or len(found[0]) < len(best[1][0]):
                best = (shift, found)
        shift, (found, deviation) = best
        faults += [f"{name} {fault}" for fault in found]
        worst = max(worst, deviation)
        shifts.append(shift)
        checked += 1
    for fault in faults[:20]:
        print(fault)
    if faults or checked == 0:
        print(f"{len(faults)} faults, {checked} colour glyphs")
        return 1
    print(f"OK {checked} colour glyphs, worst {worst:.1f}, baseline shifts {sorted(set(shifts))}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
