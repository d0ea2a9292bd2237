#!/usr/bin/env python3
"""Times a large Unicode export side by side: the CJK Unified Ideographs block
U+4E00..U+9FFF (20,992 code points) in Droid Sans Fallback at 32 px, edging 1,
16-bit, filter All, level 9, one PNG per code, written by glyphory-cli with
two jobs and with one, by the floor program over the same range and by the
Pillow peer. The runs are interleaved, each into a fresh empty folder; the
medians, the ratios and the targets are printed as Markdown tables, and the
peak memory (maximum resident set) of glyphory-cli --jobs 2 at 20,992 codes
against 162 codes of the same block. The same export as atlas pages with a
text descriptor and kerning is timed against the files layout, and the
kerning of the block alone (bench/kerning_bench) against the files export.
The files export with --deflate libdeflate is timed against Pillow, its files'
total size against the zlib export's. With BASELINE_CLI (a glyphory-cli built
from an earlier commit) that program's --jobs 2 export runs in the same rounds,
so the default export's ratio to the floor can be held against it.
    cjk_compare.py BUILD_DIR [ROUNDS] [BASELINE_CLI]"""
import os
import re
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
FONT = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"
FIRST, LAST = 0x4E00, 0x9FFF
CELL, EDGE = 32, 1
ATLAS = "glyphory --jobs 2, atlas + .fnt + kerning"
LIBDEFLATE = "glyphory --jobs 2, --deflate libdeflate"
BASELINE = "glyphory --jobs 2, baseline build"


def em_per_cell(path):
    """(usWinAscent + usWinDescent) / unitsPerEm, the cell Glyphory sizes by."""
    with open(path, "rb") as f:
        data = f.read()
    tables = {}
    count = struct.unpack(">H", data[4:6])[0]
    for i in range(count):
        tag, _, offset, _ = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        tables[tag] = offset
    units = struct.unpack(">H", data[tables[b"head"] + 18:tables[b"head"] + 20])[0]
    os2 = tables[b"OS/2"]
    ascent, descent = struct.unpack(">HH", data[os2 + 74:os2 + 78])
    return (ascent + descent) / units


def settings_file(out):
    """An empty settings file beside the output folder: the built-in defaults,
    whatever lies beside the program (a named file must exist)."""
    path = os.path.join(os.path.dirname(out), "glyphory-bench.ini")
    if not os.path.exists(path):
        open(path, "w").close()
    return path


def cli(build, out, codes, jobs, program=None):
    return [program or os.path.join(build, "glyphory-cli"), "--settings", settings_file(out), "--out", out,
            "--font", "Droid Sans Fallback", "--charset", "UNICODE", "--codes", codes, "--size", str(CELL),
            "--edge-width", str(EDGE), "--bit-depth", "16", "--filter", "All", "--level", "9", "--quiet",
            "--jobs", str(jobs)]


def commands(build, out, baseline):
    block = f"${FIRST:X}-${LAST:X}"
    listed = {
        "glyphory --jobs 2": cli(build, out, block, 2),
        "glyphory --jobs 1": cli(build, out, block, 1),
        LIBDEFLATE: cli(build, out, block, 2) + ["--deflate", "libdeflate"],
        ATLAS: cli(build, out, block, 2) + ["--fnt", "text", "--layout", "atlas", "--kerning"],
        "floor": [os.path.join(build, "bench", "floor_export"), FONT, str(CELL), "9", out, "--pad", str(EDGE),
                  "--range", str(FIRST), str(LAST)],
        "Pillow": ["/usr/bin/python3", os.path.join(HERE, "peer_pillow.py"), FONT, str(CELL), str(EDGE), out,
                   str(FIRST), str(LAST), str(em_per_cell(FONT))],
    }
    if baseline:
        listed[BASELINE] = cli(build, out, block, 2, baseline)
    return listed


def folder_bytes(folder):
    return sum(os.path.getsize(os.path.join(folder, name)) for name in os.listdir(folder))


def run(command):
    """Runs a command; returns its wall time and its peak resident set in MiB.
    GNU time starts it and reports the peak: a child of this process would
    carry this process's own peak (Linux keeps it across exec)."""
    with tempfile.NamedTemporaryFile("r") as report:
        start = time.perf_counter()
        done = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name] + command,
                              stdout=subprocess.DEVNULL, check=False)
        elapsed = time.perf_counter() - start
        if done.returncode != 0:
            sys.exit(f"{command[0]} ended with status {done.returncode}")
        return elapsed, int(report.read().split()[-1]) / 1024.0


def kerning_seconds(build):
    """The median time of the block's kerning, from kerning_bench's table."""
    table = subprocess.run([os.path.join(build, "bench", "kerning_bench"), "5"], capture_output=True, text=True,
                           check=True).stdout
    row = next(line for line in table.splitlines() if "U+4E00" in line)
    return float(re.split(r"\s*\|\s*", row)[4]) / 1000.0


def main():
    build = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    baseline = sys.argv[3] if len(sys.argv) > 3 else None
    times, peaks, sizes = {}, {}, {}
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "out")
        for _ in range(rounds):
            for name, command in commands(build, out, baseline).items():
                shutil.rmtree(out, ignore_errors=True)
                os.mkdir(out)
                elapsed, peak = run(command)
                names = os.listdir(out)
                if name == ATLAS:
                    pages = [n for n in names if n.startswith("font_") and n.endswith(".png")]
                    if "font.fnt" not in names or not pages:
                        sys.exit(f"{name} wrote no descriptor or no page")
                elif len(names) != LAST - FIRST + 1:
                    sys.exit(f"{name} wrote {len(names)} files, not {LAST - FIRST + 1}")
                times.setdefault(name, []).append(elapsed)
                peaks.setdefault(name, []).append(peak)
                sizes[name] = folder_bytes(out)
            shutil.rmtree(out, ignore_errors=True)
            os.mkdir(out)
            _, small = run(cli(build, out, f"${FIRST:X}-${FIRST + 161:X}", 2))
            peaks.setdefault("glyphory --jobs 2, 162 codes", []).append(small)
    med = {name: statistics.median(values) for name, values in times.items()}
    peak = {name: max(values) for name, values in peaks.items()}
    print(f"CJK block U+{FIRST:04X}..U+{LAST:04X} ({LAST - FIRST + 1} files), Droid Sans Fallback, {CELL} px, "
          f"edging {EDGE}, 16-bit, All, level 9; medians of {rounds} interleaved runs.\n")
    print("| program | median s | / floor | / Glyphory --jobs 2 | peak MiB |")
    print("|---|---:|---:|---:|---:|")
    for name, t in med.items():
        print(f"| {name} | {t:.2f} | {t / med['floor']:.2f} | {t / med['glyphory --jobs 2']:.2f} | {peak[name]:.1f} |")
    two, one = med["glyphory --jobs 2"], med["glyphory --jobs 1"]
    memory = peak["glyphory --jobs 2"] / peak["glyphory --jobs 2, 162 codes"]
    targets = [
        ("Pillow / --jobs 2 >= 3", med["Pillow"] / two, ">=", 3.0),
        ("--jobs 1 / --jobs 2 >= 1.8", one / two, ">=", 1.8),
        ("--jobs 1 <= 1.5 x floor", one / med["floor"], "<=", 1.5),
        (f"peak memory 20,992 / 162 codes <= 2 ({peak['glyphory --jobs 2']:.1f} / "
         f"{peak['glyphory --jobs 2, 162 codes']:.1f} MiB)", memory, "<=", 2.0),
    ]
    kerning = kerning_seconds(build)
    targets += [
        ("atlas + descriptor + kerning <= 1.2 x files (--jobs 2)", med[ATLAS] / two, "<=", 1.2),
        (f"kerning of the block ({kerning * 1000:.1f} ms) < 10 % of the files export", kerning / two, "<", 0.1),
    ]
    zlib_bytes, libdeflate_bytes = sizes["glyphory --jobs 2"], sizes[LIBDEFLATE]
    targets += [
        ("Pillow / (--jobs 2, libdeflate) >= 3", med["Pillow"] / med[LIBDEFLATE], ">=", 3.0),
        (f"libdeflate files / zlib files in bytes ({libdeflate_bytes:,} / {zlib_bytes:,}) within 1 %",
         abs(libdeflate_bytes / zlib_bytes - 1.0), "<=", 0.01),
    ]
    if baseline:
        targets.append((f"--jobs 2 / floor ({two / med['floor']:.3f}) <= baseline / floor "
                        f"({med[BASELINE] / med['floor']:.3f}) + 5 %", (two / med["floor"]) / (med[BASELINE] / med["floor"]),
                        "<=", 1.05))
    print("\n| target | ratio | met |")
    print("|---|---:|---|")
    for name, ratio, op, bound in targets:
        met = {"<=": ratio <= bound, "<": ratio < bound, ">=": ratio >= bound}[op]
        print(f"| {name} | {ratio:.2f} | {'yes' if met else 'NO'} |")


if __name__ == "__main__":
    main()
