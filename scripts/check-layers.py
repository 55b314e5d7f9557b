#!/usr/bin/python3
"""Checks every project include against the layers of CONTRIBUTING.md.

    scripts/check-layers.py           the working copy's C++ files (tracked,
                                      and new ones not ignored)
    scripts/check-layers.py --staged  the staged text of the tracked files, as
                                      the pre-commit hook checks it

Each `#include "folder/file.h"` names the layer it reaches by its folder; a
file may include only its own layer and those its layer is allowed below.
Every include against the table is printed as `file:line: ...`, and the run
fails. A file in a folder the table does not know, or an include that is not
written from the source root, fails too: a new folder takes its place in the
table first.
"""

import os
import re
import subprocess
import sys

# Each layer, and the layers its files may include (besides its own). The
# longest matching folder names a file's layer: app/windows/ before app/.
LIBRARY_LAYERS = ("model", "chart", "chartexport")
ALLOWED = {
    "model": (),
    "chart": ("model",),
    "chartexport": ("model", "chart"),
    # The tasting-room server: on the chart and its files, for the tools and
    # the window to start.
    "collect": ("model", "chart", "chartexport"),
    # Its server, on the network: the tools link it, the window loads it.
    "collect/server": ("model", "chart", "chartexport", "collect"),
    "tools": ("model", "chart", "chartexport", "collect", "collect/server"),
    # The program's top files (main, command line, running instance) and the
    # windows sit above its widgets, dialogs and look.
    "app": ("model", "chart", "chartexport", "collect", "app/windows", "app/widgets", "app/dialogs", "app/look"),
    "app/windows": ("model", "chart", "chartexport", "collect", "app", "app/widgets", "app/dialogs", "app/look"),
    "app/widgets": ("model", "chart", "chartexport", "collect", "app/dialogs", "app/look"),
    "app/dialogs": ("model", "chart", "chartexport", "collect", "app/widgets", "app/look"),
    "app/look": ("model", "chart", "chartexport", "collect", "app/widgets", "app/dialogs"),
    # The icon maker draws with the program's own pictures.
    "desktop": ("model", "chart", "chartexport", "collect", "app", "app/windows", "app/widgets",
                "app/dialogs", "app/look", "tools"),
}
# Tests, benchmarks and fuzz targets may include anything.
ANYTHING = ("tests", "bench", "fuzz")
EVERY_LAYER = tuple(ALLOWED) + ANYTHING

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(path):
    """The layer of a path from the source root, or None when the table does not know its folder."""
    parts = path.split("/")
    if len(parts) >= 3 and f"{parts[0]}/{parts[1]}" in ALLOWED:
        return f"{parts[0]}/{parts[1]}"
    if len(parts) >= 2 and parts[0] in EVERY_LAYER:
        return parts[0]
    return None


def git(*args):
    return subprocess.run(("git",) + args, check=True, capture_output=True).stdout


def working_copy_files():
    names = git("ls-files", "-z", "--cached", "--others", "--exclude-standard", "--", "*.cpp", "*.h")
    for name in sorted(set(names.decode().split("\0")) - {""}):
        try:
            with open(name, "rb") as f:
                yield name, f.read()
        except FileNotFoundError:  # deleted, not yet staged
            continue


def staged_files():
    entries = git("ls-files", "-z", "--stage", "--", "*.cpp", "*.h").decode().split("\0")
    staged = [(info.split()[1], name) for info, name in (e.split("\t", 1) for e in entries if e)]
    # One git process reads every blob: "<id> blob <size>\n<bytes>\n" each.
    batch = subprocess.run(("git", "cat-file", "--batch"), check=True, capture_output=True,
                           input="".join(f"{blob}\n" for blob, _ in staged).encode()).stdout
    offset = 0
    for _, name in staged:
        header_end = batch.index(b"\n", offset)
        size = int(batch[offset:header_end].split()[2])
        yield name, batch[header_end + 1:header_end + 1 + size]
        offset = header_end + 1 + size + 1


def problems_in(name, text):
    layer = layer_of(name)
    if layer is None:
        yield f"{name}: in a folder the layer table of scripts/check-layers.py does not know"
        return
    for number, line in enumerate(text.decode("utf-8", "replace").splitlines(), start=1):
        match = INCLUDE.match(line)
        if not match:
            continue
        target = match.group(1)
        if "/" not in target and target.endswith(".moc"):
            continue  # moc's output for this file
        reached = layer_of(target)
        where = f"{name}:{number}: includes \"{target}\""
        if reached is None:
            yield f"{where}, not a folder of the source root (includes are written from the source root)"
        elif layer in ANYTHING or reached == layer or reached in ALLOWED[layer]:
            continue
        else:
            allowed = ", ".join(f"{l}/" for l in (layer,) + ALLOWED[layer])
            yield f"{where}: {layer}/ may include only {allowed}"


def main(argv):
    if argv not in ([], ["--staged"]):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    os.chdir(git("rev-parse", "--show-toplevel").decode().strip())
    files = list(staged_files() if argv else working_copy_files())
    problems = [p for name, text in files for p in problems_in(name, text)]
    for problem in problems:
        print(problem)
    if problems:
        print(f"layers: {len(problems)} place(s) against the layers of CONTRIBUTING.md", file=sys.stderr)
        return 1
    print(f"layers: the includes of {len(files)} files keep to their layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
