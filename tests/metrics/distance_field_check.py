#!/usr/bin/python3
"""Checks signed distance field glyph images against the outline, judged by
FreeType independently of the program's code (python3-freetype).

    distance_field_check.py DIR FONT SIZE SPREAD MEAN

DIR holds the files layout of the codes with a JSON descriptor (font.json)
written with --sdf SPREAD; SIZE is the cell height in pixels. Each field is
scaled up 8 times bilinearly and cut at 0.5; the reference is FreeType's
unhinted coverage of the glyph at 8 times the size, cut at 50 %, placed at
the pen and baseline the descriptor gives. The mean edge error is the area
where the two disagree over the length of the reference's edge (its pixel
transitions by Crofton's formula), at most MEAN pixels; the worst is the farthest a disagreeing pixel lies from the reference's edge, so
a hole or a seam inside the ink shows as a large worst. The field itself
at the pixel centres is checked against the reference's exact distance
transform. Also checked: every
pixel has the glyph colour, the image keeps SPREAD pixels around the
outline's ink, and the descriptor states distanceField as PixiJS reads it.
Prints one line per fault and exits 1 when there is any; prints
"OK <glyphs> mean <m> worst <w>" otherwise.
"""
import json
import math
import os
import sys

import freetype
import numpy
from scipy import ndimage

from engine_alpha_check import Coverage, read_png

MAGNIFY = 8
WORST = 0.6  # the largest edge error anywhere, in pixels
# The largest difference of the field from the reference's distance: the
# reference is good to about 0.1 px, and at acute tips (M, W) both lose the
# part of the tip thinner than their sample, each by its own amount; the
# field's values near the outline are fitted to its bilinear reading, up to
# an eighth of a pixel off the distance.
FIELD = 0.3


def reference(coverage, code, pen_x, baseline):
    """FreeType's unhinted coverage of the character at MAGNIFY times the
    size, cut at 50 %, as a dict of inked (x, y) in magnified pixels."""
    face = coverage.face
    face.set_char_size(0, coverage.char_size * MAGNIFY, 72, 72)
    face.load_char(chr(code), freetype.FT_LOAD_NO_HINTING | freetype.FT_LOAD_NO_BITMAP)
    face.glyph.render(freetype.FT_RENDER_MODE_NORMAL)
    bitmap = face.glyph.bitmap
    left = pen_x * MAGNIFY + face.glyph.bitmap_left
    top = baseline * MAGNIFY - face.glyph.bitmap_top
    values = numpy.array(bitmap.buffer, dtype=numpy.uint8)  # the binding copies the buffer at each use
    inked = []
    for row in range(bitmap.rows):
        for col in numpy.flatnonzero(values[row * bitmap.pitch:row * bitmap.pitch + bitmap.width] >= 128):
            inked.append((left + int(col), top + row))
    face.set_char_size(0, coverage.char_size, 72, 72)
    return inked


def magnified_field(alpha):
    """The field (0..1) scaled up MAGNIFY times bilinearly, sampled at the
    magnified pixels' centres."""
    height, width = alpha.shape
    along_x = (numpy.arange(width * MAGNIFY) + 0.5) / MAGNIFY - 0.5
    along_y = (numpy.arange(height * MAGNIFY) + 0.5) / MAGNIFY - 0.5
    x = numpy.clip(along_x, 0, width - 1)
    y = numpy.clip(along_y, 0, height - 1)
    x0 = numpy.minimum(numpy.floor(x).astype(int), width - 1)
    y0 = numpy.minimum(numpy.floor(y).astype(int), height - 1)
    x1 = numpy.minimum(x0 + 1, width - 1)
    y1 = numpy.minimum(y0 + 1, height - 1)
    fx = (x - x0)[numpy.newaxis, :]
    fy = (y - y0)[:, numpy.newaxis]
    top = alpha[numpy.ix_(y0, x0)] * (1 - fx) + alpha[numpy.ix_(y0, x1)] * fx
    bottom = alpha[numpy.ix_(y1, x0)] * (1 - fx) + alpha[numpy.ix_(y1, x1)] * fx
    return top * (1 - fy) + bottom * fy


def edge_length(mask):
    """The length of the mask's edge in pixels of the field, by Crofton's
    formula over rows, columns and both diagonals (within 5 % of the true
    length at any slope)."""
    rows = numpy.count_nonzero(mask[:, 1:] != mask[:, :-1])
    columns = numpy.count_nonzero(mask[1:, :] != mask[:-1, :])
    falling = numpy.count_nonzero(mask[1:, 1:] != mask[:-1, :-1])
    rising = numpy.count_nonzero(mask[1:, :-1] != mask[:-1, 1:])
    return math.pi / 8 * (rows + columns + (falling + rising) / math.sqrt(2)) / MAGNIFY


def field_deviation(alpha, inked, spread):
    """The largest difference, in pixels, between the field at the pixel
    centres within the spread and the signed distance the reference gives
    there (from the magnified pixels' exact distance transform, good to a
    tenth of a pixel near joins)."""
    inside = ndimage.distance_transform_edt(inked) - 0.5
    outside = ndimage.distance_transform_edt(~inked) - 0.5
    signed = numpy.where(inked, inside, -outside) / MAGNIFY
    half = MAGNIFY // 2
    at_centres = (signed[half - 1::MAGNIFY, half - 1::MAGNIFY] + signed[half::MAGNIFY, half - 1::MAGNIFY] +
                  signed[half - 1::MAGNIFY, half::MAGNIFY] + signed[half::MAGNIFY, half::MAGNIFY]) / 4
    field = (alpha - 0.5) * 2 * spread
    within = numpy.abs(at_centres) < spread - 0.5
    return numpy.abs(at_centres - field)[within].max()


def main():
    folder, font, size, spread = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    mean_allowed = float(sys.argv[5])
    descriptor = json.load(open(os.path.join(folder, "font.json")))
    faults = []
    field_entry = descriptor.get("distanceField")
    if field_entry != {"fieldType": "sdf", "distanceRange": 2 * spread}:
        faults.append(f"distanceField {field_entry}, expected sdf with range {2 * spread}")
    coverage = Coverage(font, size, "none")
    total_area, total_length, worst, glyphs = 0.0, 0.0, 0.0, 0
    for char in descriptor["chars"]:
        name = descriptor["pages"][char["page"]]
        width, height, rows = read_png(os.path.join(folder, name))
        colours = {rows[y][x][:3] for y in range(height) for x in range(width)}
        if len(colours) != 1:
            faults.append(f"{name}: {len(colours)} colours, the glyph colour alone expected")
        alpha = numpy.array([[rows[y][x][3] for x in range(width)] for y in range(height)], dtype=float) / 255
        pen_x, baseline = -char["xoffset"], -char["yoffset"] + coverage.ascent
        cut = magnified_field(alpha) >= 0.5
        inked = numpy.zeros_like(cut)
        for x, y in reference(coverage, char["id"], pen_x, baseline):
            if not (0 <= x < width * MAGNIFY and 0 <= y < height * MAGNIFY):
                faults.append(f"{name}: the outline passes the image at ({x / MAGNIFY:.2f}, {y / MAGNIFY:.2f})")
                break
            inked[y, x] = True
        if not inked.any():
            continue
        # The image keeps SPREAD whole pixels of field around the pixels the
        # outline inks.
        ink_rows, ink_columns = numpy.nonzero(inked)
        margins = (ink_columns.min() // MAGNIFY, width - 1 - ink_columns.max() // MAGNIFY,
                   ink_rows.min() // MAGNIFY, height - 1 - ink_rows.max() // MAGNIFY)
        if min(margins) < spread:
            faults.append(f"{name}: {min(margins)} pixels of field around the ink, {spread} expected")
        glyphs += 1
        differ = cut != inked
        total_area += numpy.count_nonzero(differ) / MAGNIFY ** 2
        total_length += edge_length(inked)
        if os.environ.get("FIELD_CHECK_VERBOSE"):
            print(name, numpy.count_nonzero(differ) / MAGNIFY ** 2 / edge_length(inked))
        # From a disagreeing pixel to the nearest pixel the reference puts on
        # the other side, less the half pixel to the edge between them.
        to_ink = ndimage.distance_transform_edt(~inked)
        to_blank = ndimage.distance_transform_edt(inked)
        reach = numpy.where(inked, to_blank, to_ink)[differ]
        deviation = field_deviation(alpha, inked, spread)
        if deviation > FIELD:
            faults.append(f"{name} (U+{char['id']:04X}): the field is {deviation:.3f} px off the distance")
        if reach.size:
            glyph_worst = (reach.max() - 0.5) / MAGNIFY
            worst = max(worst, glyph_worst)
            if glyph_worst > WORST:
                faults.append(f"{name} (U+{char['id']:04X}): an edge {glyph_worst:.3f} px off")
    mean = total_area / total_length if total_length else 0.0
    if mean > mean_allowed:
        faults.append(f"mean edge error {mean:.4f} px")
    for fault in faults[:20]:
        print(fault)
    if faults:
        sys.exit(1)
    print(f"OK {glyphs} glyphs mean {mean:.4f} worst {worst:.3f}")


if __name__ == "__main__":
    main()
