#!/usr/bin/env python3
"""Cuts the page's two DejaVu faces down to the characters its texts can use.

The kept set is printable ASCII, Latin-1, the common punctuation and a few signs, plus every
other character written in the given source folders (raw UTF-8 or as \\u, \\U or \\x escapes in
C++ strings), so a new text never meets a missing glyph. Outlines, advances and kerning are the
full faces' own; only hinting (which the renderer does not use) is dropped.

  subset_fonts.py --fonts DIR --out DIR [--pyftsubset PATH] SOURCE_DIR...
"""
import argparse
import os
import re
import subprocess
import sys

FACES = ["DejaVuSans.ttf", "DejaVuSans-Bold.ttf"]
BASE_RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x2010, 0x2027), (0x2030, 0x205E), (0x20AC, 0x20AC),
               (0x2122, 0x2122), (0x2190, 0x2193), (0x2212, 0x2212), (0xFFFD, 0xFFFD)]
EXTENSIONS = (".cpp", ".h", ".json")
ESCAPE = re.compile(r"\\u([0-9a-fA-F]{4})|\\U([0-9a-fA-F]{8})|((?:\\x[0-9a-fA-F]{2})+)")


def written_characters(folders):
    found = set()
    for folder in folders:
        for base, _, names in os.walk(folder):
            for name in names:
                if not name.endswith(EXTENSIONS):
                    continue
                with open(os.path.join(base, name), encoding="utf-8", errors="replace") as f:
                    text = f.read()
                found.update(ord(c) for c in text if ord(c) > 0x7E and c != "\ufffd")
                for m in ESCAPE.finditer(text):
                    if m.group(1) or m.group(2):
                        found.add(int(m.group(1) or m.group(2), 16))
                        continue
                    raw = bytes(int(h, 16) for h in m.group(3).split("\\x")[1:])
                    try:
                        found.update(ord(c) for c in raw.decode("utf-8"))
                    except UnicodeDecodeError:
                        pass  # bytes, not text (a test's broken input)
    # Control characters and surrogates are never drawn.
    return {c for c in found if c >= 0x20 and not 0xD800 <= c <= 0xDFFF and c != 0x7F}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--fonts", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--pyftsubset", default="pyftsubset")
    parser.add_argument("sources", nargs="+")
    args = parser.parse_args()
    kept = {c for lo, hi in BASE_RANGES for c in range(lo, hi + 1)}
    kept |= written_characters(args.sources)
    os.makedirs(args.out, exist_ok=True)
    unicodes = ",".join("U+%04X" % c for c in sorted(kept))
    for face in FACES:
        source = os.path.join(args.fonts, face)
        target = os.path.join(args.out, face)
        result = subprocess.run(
            [args.pyftsubset, source, "--unicodes=" + unicodes, "--no-hinting", "--legacy-kern",
             "--layout-features=*", "--drop-tables+=FFTM,MATH", "--output-file=" + target],
            capture_output=True, text=True)
        if result.returncode != 0:
            sys.stderr.write("subset_fonts.py: %s: %s" % (source, result.stderr))
            return 1
        print("page font %s: %d characters, %d bytes (full face %d)"
              % (face, len(kept), os.path.getsize(target), os.path.getsize(source)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
