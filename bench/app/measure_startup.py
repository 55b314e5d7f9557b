#!/usr/bin/env python3
"""Start-up time to the first painted chart and peak memory of Nettarin,
beside a bare Qt Widgets program with one empty window, under a private Xvfb.

Usage: measure_startup.py BENCH_BUILD_DIR [--runs N]
Each program is started N times (alternating); the wall time runs from the
spawn to the first paint reported on its output, the memory is the peak
resident set size of the process. Then the key-to-chart time is measured in
one run of the program's probe.
"""

import argparse
import os
import select
import statistics
import subprocess
import sys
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--runs", type=int, default=15)
    args = parser.parse_args()
    probe = os.path.join(args.build_dir, "bench", "app", "nettarin_startup_probe")
    bare = os.path.join(args.build_dir, "bench", "app", "bare_window_probe")

    xvfb, display = start_xvfb()
    env = {k: v for k, v in os.environ.items() if k not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY")}
    env["DISPLAY"] = display
    try:
        time.sleep(0.5)
        results = {"bare Qt window": [], "Nettarin": []}
        for program in (bare, probe):  # warm the file cache once
            one_run(program, env)
        for _ in range(args.runs):
            results["bare Qt window"].append(one_run(bare, env))
            results["Nettarin"].append(one_run(probe, env))
        for name, runs in results.items():
            wall = statistics.median(r[0] for r in runs)
            fastest = min(r[0] for r in runs)
            inner = statistics.median(r[1] for r in runs)
            rss = statistics.median(r[2] for r in runs)
            print(f"{name:15s} spawn to first paint: median {wall:6.1f} ms, fastest {fastest:6.1f} ms "
                  f"(from main: median {inner:6.1f} ms); peak memory: median {rss:5.1f} MiB; {len(runs)} runs")
        ratio = statistics.median(r[0] for r in results["Nettarin"]) / statistics.median(
            r[0] for r in results["bare Qt window"])
        fastest_ratio = min(r[0] for r in results["Nettarin"]) / min(r[0] for r in results["bare Qt window"])
        print(f"start-up ratio Nettarin / bare window: {ratio:.2f} (medians), {fastest_ratio:.2f} (fastest runs)")
        _, _, _, keys = one_run(probe, env, ["--keys"])
        print("Nettarin key press in V1 to repainted chart (X11):", keys.strip())
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    sys.exit(main())
