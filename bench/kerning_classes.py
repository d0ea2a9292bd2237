#!/usr/bin/env python3
"""Times kerning that a font's class lookup makes large: the first 5,000 CJK
code points from U+4E00 that Droid Sans Fallback maps, at 32 px, with a text descriptor, in
copies of the face whose one GPOS pair lookup covers every glyph
(tests/metrics/class_kerning_font.py): "rare" (one class pair of a small
share of the glyphs kerns: about 20,000 pairs), "every" (a twelfth of all
pairs kern: past the cap of a million, refused) and "dense" (every pair
kerns: refused). Each beside the same export with --no-kerning. Prints the
median seconds, the peak memory (maximum resident set) and the outcome.
    kerning_classes.py BUILD_DIR [ROUNDS]"""
import os
import re
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
FONT = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"
MAKER = os.path.join(HERE, "..", "tests", "metrics", "class_kerning_font.py")
COUNT = 5000


def codes_text():
    """The code list of the first COUNT code points from U+4E00 the face maps."""
    from fontTools.ttLib import TTFont
    cmap = TTFont(FONT).getBestCmap()
    points = [c for c in range(0x4E00, 0xA000) if c in cmap][:COUNT]
    return ",".join("$%X" % c for c in points)


def run(build, font, codes, kerning, work):
    """(seconds, peak KiB, outcome) of one export into a fresh folder."""
    out = tempfile.mkdtemp(dir=work)
    settings = os.path.join(work, "bench.ini")
    open(settings, "a").close()
    args = [os.path.join(build, "glyphory-cli"), "--settings", settings, "--font-file", font, "--charset",
            "UNICODE", "--codes", codes, "--size", "32", "--fnt", "text", "--jobs", "2", "--out", out, "--quiet"]
    if not kerning:
        args.append("--no-kerning")
    timed = subprocess.run(["/usr/bin/time", "-f", "%e %M"] + args, capture_output=True, text=True)
    seconds, peak = timed.stderr.strip().splitlines()[-1].split()
    descriptor = os.path.join(out, "font.fnt")
    if os.path.exists(descriptor):
        with open(descriptor) as f:
            match = re.search(r"kernings count=(\d+)", f.read())
        outcome = "%s pairs" % (match.group(1) if match else "0")
    else:
        lines = [line for line in timed.stderr.splitlines()[:-1] if "Kerning" in line]
        outcome = "refused: " + (lines[0].strip() if lines else "exit %d" % timed.returncode)
    return float(seconds), int(peak), outcome


def main():
    build = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    work = tempfile.mkdtemp(prefix="glyphory-kerning-")
    codes = codes_text()
    print("| face (5,000 CJK codes, 32 px, text descriptor) | kerning | median s | peak MiB | outcome |")
    print("|---|---|---|---|---|")
    for shape in ("rare", "every", "dense"):
        font = os.path.join(work, shape + ".ttf")
        subprocess.run(["/usr/bin/python3", MAKER, shape, FONT, font], check=True)
        for kerning in (True, False):
            results = [run(build, font, codes, kerning, work) for _ in range(rounds)]
            seconds = statistics.median(r[0] for r in results)
            peak = max(r[1] for r in results) / 1024
            print("| class lookup \"%s\" | %s | %.2f | %.0f | %s |" %
                  (shape, "on" if kerning else "--no-kerning", seconds, peak, results[-1][2]))


if __name__ == "__main__":
    main()
