#!/usr/bin/env python3
"""Fails on an #include that crosses the code's layers.

Reads the includes of every source file under the checkout (or --root) and checks them against
the layers of the code and the order of game/'s subfolders written down here and in the README:

    app -> tools -> content -> game -> engine core <- backends (engine/platform/gl, sdl, web)

A program of its own (app/, tools/icon/) may use everything. The engine core, the game, the
content and the tools use no window system's header (SDL, GL, EGL, emscripten). Inside game/, a
subfolder includes only its own headers and those of subfolders on a lower level; two subfolders
on one level meet through messages or an interface, never each other's headers. The engine's and
the game's test suites keep to the layer they test (they link only that library).

Prints file:line, the include and the rule it breaks; exits 1 when there is any.
"""

import argparse
import os
import re
import sys

# game/'s subfolders, bottom first; a folder includes only folders on an earlier line.
GAME_LEVELS = [
    ["core"],
    ["data"],
    ["services", "util"],
    ["hotwire"],
    ["puzzles"],
    ["heist"],
    ["onboarding"],
    ["meta"],
    ["getaway"],
    ["flow"],
]

BACKENDS = ["gl", "sdl", "web"]

# What each layer may include (its own headers always).
ALLOWED = {
    "engine": {"engine"},
    "engine/platform/gl": {"engine", "engine/platform/gl"},
    "engine/platform/sdl": {"engine", "engine/platform/gl", "engine/platform/sdl"},
    "engine/platform/web": {"engine", "engine/platform/gl", "engine/platform/web"},
    "game": {"engine", "game"},
    "content": {"engine", "game", "content"},
    "tools": {"engine", "game", "content", "tools"},
    "tests/engine": {"engine"},
    "tests/game": {"engine", "game"},
}
for _b in BACKENDS:
    ALLOWED["tests/engine/platform/" + _b] = ALLOWED["engine/platform/" + _b]
# The renderer's suites draw through the desktop window's offscreen GL context.
ALLOWED["tests/engine/platform/gl"] = ALLOWED["engine/platform/sdl"]

LAYER_NAMES = ["engine", "game", "content", "tools", "app"]
# Window-system headers: only the backends (and programs and tests) include them.
SYSTEM_HEADER = re.compile(r"^(SDL\d*|GL|GLES\d*|EGL|KHR|emscripten)\b")
NO_SYSTEM_HEADERS = {"engine", "game", "content", "tools"}

SOURCE_DIRS = ["app", "engine", "game", "content", "tools", "tests", "bench", "fuzz"]
SOURCE_EXT = (".h", ".hpp", ".cpp", ".cc", ".inl", ".ipp")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def layer_of(path):
    """The layer of a file (a path relative to the root, with '/'), or None when unchecked."""
    parts = path.split("/")
    top = parts[0]
    if top == "app" or path.startswith("tools/icon/"):
        return "app"
    if top == "engine":
        if len(parts) > 3 and parts[1] == "platform" and parts[2] in BACKENDS:
            return "engine/platform/" + parts[2]
        return "engine"
    if top in ("game", "content", "tools"):
        return top
    if top == "tests" and len(parts) > 2:
        if parts[1] == "engine":
            if len(parts) > 4 and parts[2] == "platform" and parts[3] in BACKENDS:
                return "tests/engine/platform/" + parts[3]
            return "tests/engine"
        if parts[1] == "game":
            return "tests/game"
    return None


def game_level(folder):
    for level, folders in enumerate(GAME_LEVELS):
        if folder in folders:
            return level
    return None


def order_text():
    return " < ".join(", ".join(folders) for folders in GAME_LEVELS)


def resolve(root, src, target):
    """The included file as a path relative to the root, or None for one outside the layers."""
    here = os.path.normpath(os.path.join(os.path.dirname(src), target)).replace(os.sep, "/")
    if not here.startswith("../") and os.path.isfile(os.path.join(root, here)):
        return here
    if target.split("/")[0] in LAYER_NAMES:
        return os.path.normpath(target).replace(os.sep, "/")
    return None


def check_include(src, line_no, target, angled, root):
    """The broken rule of one include as a message, or None."""
    src_layer = layer_of(src)
    if src_layer is None or src_layer == "app":
        return None
    where = f'{src}:{line_no}: #include {"<" if angled else chr(34)}{target}{">" if angled else chr(34)}: '
    base = src_layer[len("tests/"):] if src_layer.startswith("tests/") else src_layer
    if angled:
        if base in NO_SYSTEM_HEADERS and SYSTEM_HEADER.match(target):
            return where + f"{src_layer} includes no window system's header (only the backends do)"
        return None
    inc = resolve(root, src, target)
    if inc is None:
        return None
    inc_layer = layer_of(inc)
    if inc_layer is None:
        return None
    if inc_layer != src_layer and inc_layer not in ALLOWED.get(src_layer, {src_layer}):
        allowed = ", ".join(sorted(ALLOWED[src_layer]))
        return where + f"{src_layer} may include only {allowed} (app -> tools -> content -> game -> engine core <- backends)"
    if src.startswith("game/") and inc.startswith("game/"):
        src_parts, inc_parts = src.split("/"), inc.split("/")
        if len(src_parts) < 3 or len(inc_parts) < 3:
            return where + "every game file belongs to a subfolder of game/"
        a, b = src_parts[1], inc_parts[1]
        if game_level(a) is None:
            return where + f"game/{a} is not in the order of game/'s subfolders ({order_text()})"
        if game_level(b) is None:
            return where + f"game/{b} is not in the order of game/'s subfolders ({order_text()})"
        if a != b and game_level(b) >= game_level(a):
            how = "one level" if game_level(b) == game_level(a) else "a higher level"
            return where + (f"game/{a} may not include game/{b}, which is on {how} "
                            f"(order, bottom first: {order_text()})")
    return None


def source_files(root):
    for top in SOURCE_DIRS:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if d not in ("node_modules", "build") and not d.startswith("."))
            for name in sorted(files):
                if name.endswith(SOURCE_EXT):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def check(root):
    problems = []
    for src in source_files(root):
        with open(os.path.join(root, src), encoding="utf-8", errors="replace") as f:
            for line_no, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if m:
                    problem = check_include(src, line_no, m.group(2), m.group(1) == "<", root)
                    if problem:
                        problems.append(problem)
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    default_root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--root", default=default_root, help="the checkout (default: this script's)")
    args = parser.parse_args()
    problems = check(args.root)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) cross the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
