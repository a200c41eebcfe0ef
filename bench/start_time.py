#!/usr/bin/env python3
"""Windowed start: process start to the first drawn home screen, measured from outside.

    xvfb-run -a -s "-screen 0 1280x1024x24" bench/start_time.py [--runs 10] [--cold] BIN [BIN ...]

Each run is a fresh process on an empty profile with `--frames 1 --screenshot`, timed
from spawn to exit. Runs of the binaries are interleaved, so a change of the machine's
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
        done = subprocess.run([binary, "--frames", "1", "--screenshot", home + "/shot.png"],
                              capture_output=True, text=True, env=env, check=False)
        wall = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"{binary}: exit {done.returncode}\n{done.stderr}")
    return wall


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
        times = {b: [] for b in a.binaries}
        loads = []
        for _ in range(a.runs):
            loads.append(os.getloadavg()[0])
            for b in a.binaries:
                times[b].append(run(b, cache, a.cold))
    for b in a.binaries:
        t = sorted(times[b])
        print(f"{b}: {t[0]:.3f} / {statistics.median(t):.3f} / {t[-1]:.3f} s (min / median / max of {len(t)}), "
              f"load {min(loads):.1f}-{max(loads):.1f}")


if __name__ == "__main__":
    main()
