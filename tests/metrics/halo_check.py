#!/usr/bin/python3
"""Samples every PNG image of a folder as an engine does, bilinearly at the
half-texel offsets between four texels (edges clamped), and blends the sample
over white; counts the positions whose colour is off the line between the
glyph colour and white, which is all that black glyphs with white edging may
give without a halo.

    halo_check.py DIR GLYPH MODEL

GLYPH is RRGGBB; MODEL is straight or premultiplied (how the images' colour
is to be read). Prints "tinted N worst W" (W in 1/255) and exits 0.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from engine_alpha_check import colour, on_line, read_png  # noqa: E402


def sample(rows, width, height, x, y):
    """The four texels around the corner (x + 1, y + 1) - the half-texel
    point between them - with the edges clamped."""
    texels = []
    for dy in (0, 1):
        for dx in (0, 1):
            tx = min(max(x + dx, 0), width - 1)
            ty = min(max(y + dy, 0), height - 1)
            texels.append(rows[ty][tx])
    return texels


def over_white(texels, premultiplied):
    alpha = sum(t[3] for t in texels) / 4 / 255
    if premultiplied:
        return tuple(sum(t[i] for t in texels) / 4 + 255 * (1 - alpha) for i in range(3))
    return tuple(sum(t[i] for t in texels) / 4 * alpha + 255 * (1 - alpha) for i in range(3))


def distance_from_line(pixel, glyph):
    white = (255, 255, 255)
    for slack in range(256):
        if on_line(pixel, glyph, white, slack + 0.5):
            return slack
    return 255


def main():
    folder, glyph, model = sys.argv[1], colour(sys.argv[2]), sys.argv[3]
    tinted, worst = 0, 0
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".png"):
            continue
        width, height, rows = read_png(os.path.join(folder, name))
        for y in range(-1, height):
            for x in range(-1, width):
                pixel = over_white(sample(rows, width, height, x, y), model == "premultiplied")
                off = distance_from_line(pixel, glyph)
                if off > 1:
                    tinted += 1
                    worst = max(worst, off)
    print(f"tinted {tinted} worst {worst}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
