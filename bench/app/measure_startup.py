#!/usr/bin/env python3
"""Start-up time to the first painted chart and peak memory of Nettarin,
beside a bare Qt Widgets program with one empty window, under a private Xvfb.

Usage: measure_startup.py BENCH_BUILD_DIR [--runs N] [--cards]
Each program is started N times (at least 15), the two alternating; the wall
time runs from the spawn to the first paint reported on its output, the
memory is the peak resident set size of the process. Both are reported as
the ratio of the medians. Then comes the program's start-up timeline (the
median end of each step, from its own clock), the cost of each piece of the
window built on its own in a fresh process, and the key-to-chart time
measured in one run of the program's probe.

The comparison is kept fair: both programs run under the same Xvfb with the
same platform plugin (xcb), their windows have the same size (870 x 660),
the time of each runs to its own first paint, and the memory of each is its
peak over its whole life. The program builds its information dialog right
after its first paint, before it ends, so the dialog counts in its memory;
the bare window shows no text, so the text libraries and fonts count against
the program. The same window showing one line of text in the default font is
measured beside it (not in its place), to tell what any window with text
pays for the font lookup, the shaping and the glyphs.

With --cards, it compares instead the start-up with the two sample cards of
docs/examples named on the command line (to the first paint showing them)
and without cards, alternating, as the ratio of the medians.
"""

import argparse
import os
import select
import statistics
import subprocess
import sys
import tempfile
import time


def start_xvfb():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24", "-nolisten",
                             "tcp"], pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        ready, _, _ = select.select([read_end], [], [], 20)
        if not ready:
            raise SystemExit("Xvfb did not start")
        number += os.read(read_end, 16)
    os.close(read_end)
    return xvfb, ":" + number.decode().strip()


def one_run(program, env, args=()):
    start = time.monotonic()
    child = subprocess.Popen([program, *args], env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    first_line = child.stdout.readline()
    wall_ms = (time.monotonic() - start) * 1000.0
    rest = child.stdout.read()
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    if not first_line.startswith(b"first-paint-ms"):
        raise SystemExit(f"{program}: no first paint reported")
    inner_ms = float(first_line.split()[1])
    return wall_ms, inner_ms, usage.ru_maxrss / 1024.0, rest.decode()


def steps_of(output):
    """The probe's start-up steps: name -> milliseconds since main."""
    for line in output.splitlines():
        if line.startswith("steps-ms"):
            return {name: float(ms) for name, ms in (word.split("=") for word in line.split()[1:])}
    return {}


def memory_kind(name, program):
    """The kind of memory a mapping of /proc/PID/smaps holds, by its name."""
    base = name.rsplit("/", 1)[-1]
    if name == os.path.realpath(program):
        return "the program's own file"
    if name in ("", "[heap]"):
        return "heap and anonymous memory (surfaces, widgets)"
    if name.startswith("[stack"):
        return "stacks"
    if base.startswith("libQt6"):
        return "Qt libraries"
    if base.startswith(("libharfbuzz", "libfreetype", "libfontconfig", "libexpat", "libpng", "libbrotli")):
        return "text libraries (shaping, glyphs, font lookup)"
    if base.endswith((".ttf", ".otf", ".pfb", ".pfa", ".ttc")) or "fontconfig" in name:
        return "font files and font cache"
    if name.startswith(("/memfd:", "/SYSV")):
        return "window contents shared with the X server"
    if ".so" in base:
        return "other libraries"
    return "locale data and other mappings"


def memory_by_kind(program, env, args=()):
    """Resident memory (MiB) by kind, as the program ends."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "smaps")
        one_run(program, env, [*args, "--memory", path])
        kinds = {}
        name = ""
        with open(path) as smaps:
            for line in smaps:
                fields = line.split()
                if "-" in fields[0] and not fields[0].endswith(":"):
                    name = fields[5] if len(fields) > 5 else ""
                elif fields[0] == "Rss:":
                    kind = memory_kind(name, program)
                    kinds[kind] = kinds.get(kind, 0.0) + int(fields[1]) / 1024.0
        return kinds


PARTS = ("fonts", "pictures", "chart", "information", "window")


def part_time(probe, env, part):
    out = subprocess.run([probe, "--part", part], env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         check=True).stdout.decode().split()
    return float(out[2])


def compare_cards(probe, env, runs):
    """Start-up with a wine and a dish card as arguments against none."""
    examples = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "examples")
    cards = [os.path.join(examples, "rosso.vvv"), os.path.join(examples, "brasato.aaa")]
    with_cards = ["--cards", *cards]
    one_run(probe, env)
    one_run(probe, env, with_cards)
    without, with_two = [], []
    for _ in range(runs):
        without.append(one_run(probe, env))
        with_two.append(one_run(probe, env, with_cards))
    for name, results in (("no cards", without), ("two cards", with_two)):
        wall = statistics.median(r[0] for r in results)
        inner = statistics.median(r[1] for r in results)
        print(f"{name:10s} spawn to first paint: median {wall:6.1f} ms (from main: median {inner:6.1f} ms); "
              f"{len(results)} runs")
    ratio = statistics.median(r[0] for r in with_two) / statistics.median(r[0] for r in without)
    print(f"start-up ratio two cards / no cards: {ratio:.3f} (medians)")
    cards_step = [steps_of(r[3]).get("cards", 0.0) - steps_of(r[3]).get("shown", 0.0) for r in with_two]
    print(f"from shown to the two cards opened: median {statistics.median(cards_step):.2f} ms")
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--cards", action="store_true",
                        help="compare the start-up with two cards as arguments and without")
    args = parser.parse_args()
    if args.runs < 15:
        parser.error("--runs must be at least 15")
    probe = os.path.join(args.build_dir, "bench", "app", "nettarin_startup_probe")
    bare = os.path.join(args.build_dir, "bench", "app", "bare_window_probe")

    xvfb, display = start_xvfb()
    env = {k: v for k, v in os.environ.items() if k not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY")}
    env["DISPLAY"] = display
    try:
        time.sleep(0.5)
        if args.cards:
            return compare_cards(probe, env, args.runs)
        # The yardstick is the bare window; the same window showing one line
        # of text is measured beside it, to tell what text itself costs.
        programs = {"bare Qt window": (bare, []), "one line of text": (bare, ["--text"]), "Nettarin": (probe, [])}
        results = {name: [] for name in programs}
        for program, program_args in programs.values():  # warm the file cache once
            one_run(program, env, program_args)
        for _ in range(args.runs):
            for name, (program, program_args) in programs.items():
                results[name].append(one_run(program, env, program_args))
        for name, runs in results.items():
            wall = statistics.median(r[0] for r in runs)
            fastest = min(r[0] for r in runs)
            inner = statistics.median(r[1] for r in runs)
            rss = statistics.median(r[2] for r in runs)
            print(f"{name:16s} spawn to first paint: median {wall:6.1f} ms, fastest {fastest:6.1f} ms "
                  f"(from main: median {inner:6.1f} ms); peak memory: median {rss:5.1f} MiB; {len(runs)} runs")
        ours, bare_runs = results["Nettarin"], results["bare Qt window"]
        for label, other in (("bare window", bare_runs), ("one line of text", results["one line of text"])):
            ratio = statistics.median(r[0] for r in ours) / statistics.median(r[0] for r in other)
            fastest_ratio = min(r[0] for r in ours) / min(r[0] for r in other)
            rss_ratio = statistics.median(r[2] for r in ours) / statistics.median(r[2] for r in other)
            print(f"Nettarin / {label}: start-up {ratio:.2f} (medians), {fastest_ratio:.2f} (fastest runs); "
                  f"peak memory {rss_ratio:.2f} (medians)")

        # Where the memory goes, as each program ends (its peak).
        bare_kinds, text_kinds = memory_by_kind(bare, env), memory_by_kind(bare, env, ["--text"])
        our_kinds = memory_by_kind(probe, env)
        print("resident memory by kind as each program ends (MiB): bare window, one line of text, Nettarin, "
              "Nettarin less the bare window")
        kinds = set(bare_kinds) | set(text_kinds) | set(our_kinds)
        for kind in sorted(kinds, key=lambda k: bare_kinds.get(k, 0) - our_kinds.get(k, 0)):
            b, t, o = bare_kinds.get(kind, 0.0), text_kinds.get(kind, 0.0), our_kinds.get(kind, 0.0)
            print(f"  {kind:48s} {b:6.2f} {t:6.2f} {o:6.2f} {o - b:+6.2f}")
        totals = [sum(k.values()) for k in (bare_kinds, text_kinds, our_kinds)]
        print(f"  {'total':48s} {totals[0]:6.2f} {totals[1]:6.2f} {totals[2]:6.2f} {totals[2] - totals[0]:+6.2f}")

        # The timeline: process start (spawn to main) from the wall clock,
        # then each step's median end on the program's own clock.
        print("Nettarin start-up timeline (medians; each step's cost, then when it ended):")
        starts = [r[0] - r[1] for r in ours]
        bare_starts = [r[0] - r[1] for r in bare_runs]
        print(f"  {'process start':28s} {statistics.median(starts):7.1f} ms   "
              f"(bare window {statistics.median(bare_starts):.1f} ms)")
        step_runs = [steps_of(r[3]) for r in ours]
        names = [n for n in step_runs[0]] if step_runs and step_runs[0] else []
        previous = 0.0
        for name in names:
            end = statistics.median(s[name] for s in step_runs)
            print(f"  {name:28s} {end - previous:7.1f} ms   (ends at {end:6.1f} ms after main)")
            previous = end
        after = [float(line.split()[1]) for r in ours for line in r[3].splitlines()
                 if line.startswith("after-first-paint-ms")]
        if after:
            print(f"  {'after first paint (dialog)':28s} {statistics.median(after):7.1f} ms")
        bare_inner = statistics.median(r[1] for r in bare_runs)
        print(f"  {'bare window, main to paint':28s} {bare_inner:7.1f} ms")

        # Pieces of the window on their own, each in fresh processes after
        # the toolkit and fonts are up (fonts alone after the toolkit).
        print(f"window pieces, each cold in a fresh process (medians of {args.runs} alternating runs):")
        part_runs = {part: [] for part in PARTS}
        for _ in range(args.runs):
            for part in PARTS:
                part_runs[part].append(part_time(probe, env, part))
        for part in PARTS:
            print(f"  {part:28s} {statistics.median(part_runs[part]):7.2f} ms")
        _, _, _, keys = one_run(probe, env, ["--keys"])
        print("Nettarin key press in V1 to repainted chart (X11):", keys.strip())
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    sys.exit(main())
