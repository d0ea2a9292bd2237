#!/usr/bin/python3
"""Checks the files of emoji sequences drawn from a face of colour bitmaps
against FreeType's own strike of the glyph HarfBuzz shapes the sequence into,
independently of the program's code.

    sequence_colour_check.py DIR MAIN_FONT COLOUR_FONT SIZE FILE...

Each FILE in DIR is named by its code points in hexadecimal joined by "-"
(1f469-200d-1f33e.png), drawn in the straight alpha model without edging at
the cell height SIZE (32 or 64 for Noto Color Emoji). The glyph is the one
`hb-shape --preserve-default-ignorables` gives the sequence in COLOUR_FONT;
its strike is scaled down by Pillow's box filter and laid on MAIN_FONT's
baseline (as colour_glyph_check.py lays single characters). The file holds
no descriptor placement, so the best column is searched; the row may differ
from the main face's baseline by at most 1 pixel. Prints one line per fault
and exits 1 when there is any, else "OK <files> sequences, baseline shifts
<shifts>".
"""
import os
import subprocess
import sys

from colour_glyph_check import Strike, faults_of, main_ascent, placed, read_premultiplied

import numpy


def shaped_glyph(font, codes):
    """The one glyph index hb-shape gives the code points, or None."""
    unicodes = ",".join(f"U+{code:04X}" for code in codes)
    shaped = subprocess.run(["hb-shape", "--preserve-default-ignorables", "--no-glyph-names", "--no-positions",
                             "--no-clusters", font, "--unicodes", unicodes],
                            check=True, capture_output=True, text=True).stdout.strip()
    glyphs = shaped.strip("[]").split("|")
    return int(glyphs[0]) if len(glyphs) == 1 else None


def main():
    folder, main_font, colour_font, size = sys.argv[1:5]
    cell = int(size)
    strike = Strike(colour_font, cell)
    baseline = main_ascent(main_font, cell)
    faults, shifts = [], []
    for name in sys.argv[5:]:
        codes = [int(part, 16) for part in os.path.splitext(name)[0].split("-")]
        index = shaped_glyph(colour_font, codes)
        if index is None:
            faults.append(f"{name}: the face does not shape the sequence into one glyph")
            continue
        image = read_premultiplied(os.path.join(folder, name), "straight")
        reference, _, top, _ = strike.reference_of_glyph(index)
        best = None
        for shift in (0, -1, 1):
            for left in range(-reference.shape[1], image.shape[1]):
                expected = placed(reference, left, baseline - top + shift, image.shape)
                if numpy.abs(expected[..., 3] - image[..., 3]).max() > 2:
                    continue  # cheap rejection before the full check
                found, _ = faults_of(image, expected, 255, None, 0, 255, "straight")
                if best is None or len(found) < len(best[1]):
                    best = (shift, found)
        if best is None:
            faults.append(f"{name}: the strike's glyph matches the image at no place within a pixel of the baseline")
            continue
        faults += [f"{name} {fault}" for fault in best[1]]
        shifts.append(best[0])
    for fault in faults[:20]:
        print(fault)
    if faults or not shifts:
        print(f"{len(faults)} faults")
        return 1
    print(f"OK {len(shifts)} sequences, baseline shifts {sorted(set(shifts))}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
