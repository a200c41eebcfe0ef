#!/usr/bin/env python3
"""Windowed start: process start to the first drawn home screen, measured from outside.

    xvfb-run -a -s "-screen 0 1280x1024x24" bench/start_time.py [--runs 10] [--cold] BIN [BIN ...]

Each run is a fresh process on an empty profile with `--frames 1 --screenshot`, timed
from spawn to its first frame on screen (its "First frame presented" log line, read live
from its pipe) and from spawn to exit. Runs of the binaries are interleaved, so a change of the machine's
load hits every one alike. The shader caches (Mesa's and the game's own, both under
XDG_CACHE_HOME) are kept between runs, as on a player's machine after the first launch;
--cold gives every run an empty cache folder too. Prints min / median / max and the load.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def run(binary, cache, cold):
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, XDG_DATA_HOME=home + "/data", XDG_CONFIG_HOME=home + "/config",
                   XDG_CACHE_HOME=home + "/cache" if cold else cache)
        start = time.perf_counter()
        first = None
        log = []
        with subprocess.Popen([binary, "--frames", "1", "--screenshot", home + "/shot.png"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, env=env) as p:
            for line in p.stderr:
                if first is None and "First frame presented" in line:
                    first = time.perf_counter() - start
                log.append(line)
        wall = time.perf_counter() - start
    if p.returncode != 0 or first is None:
        sys.exit(f"{binary}: exit {p.returncode}, first frame {'seen' if first else 'never logged'}\n{''.join(log)}")
    return first, wall


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=10)
    ap.add_argument("--cold", action="store_true")
    ap.add_argument("binaries", nargs="+")
    a = ap.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("no DISPLAY: run under xvfb-run")
    with tempfile.TemporaryDirectory() as cache:
        for b in a.binaries:
            run(b, cache, a.cold)  # fills the warm caches; not counted
        times = {b: ([], []) for b in a.binaries}
        loads = []
        for _ in range(a.runs):
            loads.append(os.getloadavg()[0])
            for b in a.binaries:
                first, wall = run(b, cache, a.cold)
                times[b][0].append(first)
                times[b][1].append(wall)
    for b in a.binaries:
        print(f"{b}, load {min(loads):.1f}-{max(loads):.1f}:")
        for what, t in zip(("first frame", "exit"), times[b]):
            t = sorted(t)
            print(f"  to {what}: {t[0]:.3f} / {statistics.median(t):.3f} / {t[-1]:.3f} s (min / median / max of {len(t)})")


if __name__ == "__main__":
    main()
