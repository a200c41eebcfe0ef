#!/usr/bin/env python3
"""Headless race speed: simulated / wall ratio of the outcome line, per race and binary.

    bench/race_speed.py [--runs 5] [--races 0,120,239] [--callgrind] [--profile-dir DIR] BIN [BIN ...]

Runs of the binaries are interleaved, so a change of the machine's load hits every one
alike; prints median, min and max of the ratio with the load average beside it. With
--callgrind each binary also runs once per race under valgrind and the instructions of
the span the ratio times are printed (steady where the load makes wall time noisy).
Every run starts from an empty profile in a fresh folder under DIR (default: the system's
temporary folder); the profile's databases are created inside the timed span, so their
disk syncs count: put DIR on a RAM disk (/dev/shm) to time the simulation alone.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile

LINE = re.compile(r"simulated ([0-9.]+) s, wall ([0-9.]+) s")


PROFILE_DIR = None


def run(binary, race, env):
    # Each run starts from an empty profile: a won race leaves gold and progress behind.
    with tempfile.TemporaryDirectory(dir=PROFILE_DIR) as home:
        env = dict(env, XDG_DATA_HOME=home + "/data", XDG_CONFIG_HOME=home + "/config")
        out = subprocess.run([binary, "--headless", "--race", str(race), "--autoplay", "--seed", "7"],
                             capture_output=True, text=True, env=env, check=False).stdout
    lines = [l for l in out.splitlines() if l.startswith("race ")]
    m = LINE.search(lines[-1]) if lines else None
    if not m:
        sys.exit(f"{binary} race {race}: no outcome line")
    return lines[-1], float(m.group(1)) / float(m.group(2))


def instructions(binary, race, env):
    with tempfile.TemporaryDirectory(dir=PROFILE_DIR) as tmp:
        env = dict(env, XDG_DATA_HOME=tmp + "/data", XDG_CONFIG_HOME=tmp + "/config")
        # Only the span the outcome line times (RaceDevEntry::RunHeadless): process start,
        # tables and the home screen stay out, as they do of the ratio.
        err = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={tmp}/cg.out",
                              "--collect-atstart=no", "--toggle-collect=RaceDevEntry::RunHeadless*", binary,
                              "--headless", "--race", str(race), "--autoplay", "--seed", "7"],
                             capture_output=True, text=True, env=env, check=False).stderr
    m = re.search(r"Collected : ([0-9]+)", err)
    return int(m.group(1)) if m else -1


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--races", default="0,120,239")
    ap.add_argument("--callgrind", action="store_true")
    ap.add_argument("--profile-dir", default=None)
    ap.add_argument("binaries", nargs="+")
    a = ap.parse_args()
    global PROFILE_DIR
    PROFILE_DIR = a.profile_dir
    races = [int(r) for r in a.races.split(",")]
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, XDG_DATA_HOME=home + "/data", XDG_CONFIG_HOME=home + "/config")
        ratios = {(b, r): [] for b in a.binaries for r in races}
        loads = []
        lines = {}
        for _ in range(a.runs):
            loads.append(os.getloadavg()[0])
            for r in races:
                for b in a.binaries:
                    line, ratio = run(b, r, env)
                    ratios[(b, r)].append(ratio)
                    lines.setdefault((b, r), LINE.sub("", line))
        print(f"load average during the runs: {min(loads):.2f} to {max(loads):.2f} ({os.cpu_count()} cores)")
        for r in races:
            for b in a.binaries:
                v = ratios[(b, r)]
                cg = f", {instructions(b, r, env) / 1e6:.0f} M instructions" if a.callgrind else ""
                print(f"race {r:3d} {b}: median {statistics.median(v):.0f}x (min {min(v):.0f}, max {max(v):.0f}, "
                      f"{len(v)} runs){cg}")
            if len({lines[(b, r)] for b in a.binaries}) != 1:
                print(f"race {r}: OUTCOMES DIFFER between the binaries")


if __name__ == "__main__":
    main()
