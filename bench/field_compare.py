#!/usr/bin/env python3
"""Times an atlas export of the 162 default codes at 32 px with a JSON
descriptor in the straight alpha model, plain and as a signed distance field
with spread 4, side by side (interleaved rounds, each into a fresh empty
folder), and prints the medians, their ratio and whether the field costs at
most 3 times the plain atlas.
    field_compare.py BUILD_DIR [ROUNDS]"""
import os
import statistics
import sys
import tempfile

from compare import empty_settings, timed_into_empty_folder

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
BOUND = 3.0


def commands(build, out, settings):
    cli = [os.path.join(build, "glyphory-cli"), "--settings", settings, "--out", out, "--font-file", FONT,
           "--size", "32", "--alpha", "straight", "--fnt", "json", "--layout", "atlas", "--quiet"]
    return {"plain atlas": cli, "SDF atlas, spread 4": cli + ["--sdf", "4"]}


def measure(build, rounds):
    times = {}
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "out")
        settings = empty_settings(scratch)
        for _ in range(rounds):
            for name, command in commands(build, out, settings).items():
                times.setdefault(name, []).append(timed_into_empty_folder(command, out))
                if "font.json" not in os.listdir(out):
                    sys.exit(f"{name} wrote no descriptor")
    return {name: statistics.median(values) for name, values in times.items()}


def main():
    build = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    med = measure(build, rounds)
    plain = med["plain atlas"]
    print(f"Atlas of the 162 default codes, 32 px: medians of {rounds} interleaved runs, seconds.\n")
    print("| export | median s | / plain atlas |")
    print("|---|---:|---:|")
    for name, seconds in med.items():
        print(f"| {name} | {seconds:.3f} | {seconds / plain:.2f} |")
    ratio = med["SDF atlas, spread 4"] / plain
    print(f"\n| target | ratio | met |\n|---|---:|---|\n| SDF atlas <= {BOUND:g} x plain atlas | {ratio:.2f} | "
          f"{'yes' if ratio <= BOUND else 'NO'} |")


if __name__ == "__main__":
    main()
