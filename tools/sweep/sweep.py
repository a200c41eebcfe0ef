#!/usr/bin/python3
"""Balance sweep: every race under many seeds and bot skills, on a Dask cluster.

    tools/sweep/sweep.py [--seeds 100] [--first-seed 1] [--skills 0.2,0.4,0.6,0.8,1]
                         [--races 0-239] [--shards 8] [--workers 2 | --scheduler tcp://HOST:PORT]
                         [--racereport PATH] [--json-out FILE]

Each task is one shard of the race list for one seed and one skill: a worker runs
`racereport --only human --skill S --seed N --races LIST --shard I/K --json --jobs 1`
as a subprocess and hands back its JSON lines. The driver merges them (every race of
every seed and skill exactly once) into the curve report: win rate by band of 20 big
levels and skill, with 95 % Wilson intervals. Without --scheduler it starts a local
cluster of --workers processes on the loopback interface.
"""
import argparse
import json
import math
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_REPORT = os.path.join(HERE, "..", "..", "build", "release", "tools", "racereport", "racereport")
BAND_RACES = 40  # 20 big levels, a qualifier and a final each
SEED_STRIDE = 1000  # above the race count


def parse_races(text):
    races = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            races.extend(range(int(a), int(b) + 1))
        else:
            races.append(int(part))
    return races


def run_shard(racereport, seed, skill, races, shard, shards):
    """Runs on a worker: one shard of the races for one seed and skill."""
    cmd = [racereport, "--only", "human", "--skill", repr(skill), "--seed", str(seed), "--races",
           ",".join(map(str, races)), "--shard", f"{shard}/{shards}", "--json", "--jobs", "1"]
    done = subprocess.run(cmd, capture_output=True, text=True, check=False)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd)} exited with {done.returncode}: {done.stderr.strip()[-400:]}")
    return [json.loads(line) for line in done.stdout.splitlines() if line.startswith("{")]


def wilson(won, n, z=1.96):
    if n == 0:
        return 0.0, 0.0
    p = won / n
    centre = (p + z * z / (2 * n)) / (1 + z * z / n)
    half = z * math.sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n)
    return max(0.0, centre - half), min(1.0, centre + half)


def merge(results, seeds, skills, races):
    """Checks that every (seed, skill, race) came back exactly once; builds the curve."""
    seen = {}
    for r in results:
        key = ((r["seed"] - r["race"]) // SEED_STRIDE, round(r["skill"], 3), r["race"])
        if key in seen:
            raise RuntimeError(f"race {key} reported twice")
        seen[key] = r
    wanted = {(s, round(k, 3), race) for s in seeds for k in skills for race in races}
    missing = wanted - set(seen)
    if missing:
        raise RuntimeError(f"{len(missing)} races missing, for example {sorted(missing)[0]}")
    extra = set(seen) - wanted
    if extra:
        raise RuntimeError(f"{len(extra)} races not asked for, for example {sorted(extra)[0]}")
    unbuilt = sorted(k for k, r in seen.items() if not r.get("built"))
    if unbuilt:
        raise RuntimeError(f"{len(unbuilt)} races could not be built (the workers' racereport and assets do not "
                           f"match?), for example seed, skill, race = {unbuilt[0]}")
    curve = {}
    for (seed, skill, race), r in seen.items():
        cell = curve.setdefault((race // BAND_RACES, skill), {"won": 0, "races": 0, "undecided": 0, "wrecks": 0})
        cell["races"] += 1
        cell["won"] += 1 if r.get("won") else 0
        cell["undecided"] += 0 if r.get("decided") else 1
        cell["wrecks"] += sum(x["wrecks"] for x in r.get("racers", []) if x["role"] == "player")
    return curve


def print_curve(curve, skills, out=sys.stdout):
    bands = sorted({b for b, _ in curve})
    print("win rate by big level and skill (95 % Wilson interval; player wrecks per race)", file=out)
    print("big levels " + "".join(f"| skill {k:<18g}" for k in skills), file=out)
    for b in bands:
        row = f"{b * 20 + 1:3d}-{b * 20 + 20:<6d}"
        for k in skills:
            c = curve.get((b, round(k, 3)))
            if not c:
                row += "| " + " " * 24
                continue
            lo, hi = wilson(c["won"], c["races"])
            row += f"| {100 * c['won'] / c['races']:5.1f} % [{100 * lo:4.1f}, {100 * hi:5.1f}] {c['wrecks'] / c['races']:3.1f} "
        print(row, file=out)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--seeds", type=int, default=100)
    ap.add_argument("--first-seed", type=int, default=1)
    ap.add_argument("--skills", default="0.2,0.4,0.6,0.8,1")
    ap.add_argument("--races", default="0-239")
    ap.add_argument("--shards", type=int, default=8, help="tasks per seed and skill")
    ap.add_argument("--workers", type=int, default=2, help="local cluster size (without --scheduler)")
    ap.add_argument("--scheduler", help="address of a running scheduler, tcp://HOST:PORT")
    ap.add_argument("--racereport", default=DEFAULT_REPORT, help="the racereport program, on every worker")
    ap.add_argument("--json-out", help="also write the merged curve as JSON")
    a = ap.parse_args()

    from distributed import Client, LocalCluster, as_completed

    seeds = list(range(a.first_seed, a.first_seed + a.seeds))
    skills = [float(k) for k in a.skills.split(",")]
    races = parse_races(a.races)
    shards = max(1, min(a.shards, len(races)))
    racereport = os.path.abspath(a.racereport)

    cluster = None
    if a.scheduler:
        client = Client(a.scheduler)
    else:
        cluster = LocalCluster(n_workers=a.workers, threads_per_worker=1, processes=True, host="127.0.0.1",
                               dashboard_address=None)
        client = Client(cluster)
    try:
        start = time.monotonic()
        # racereport adds the race index to the seed; sweep seeds step by SEED_STRIDE so no two
        # of them ever play a race with the same draws.
        futures = [client.submit(run_shard, racereport, seed * SEED_STRIDE, skill, races, shard, shards, pure=False)
                   for seed in seeds for skill in skills for shard in range(shards)]
        results = []
        for future in as_completed(futures):
            results.extend(future.result())
        wall = time.monotonic() - start
        curve = merge(results, seeds, skills, races)
        workers = len(client.scheduler_info()["workers"])
    finally:
        client.close()
        if cluster:
            cluster.close()

    print(f"{len(results)} races ({len(seeds)} seeds x {len(skills)} skills x {len(races)} races) "
          f"in {wall:.1f} s on {workers} workers ({1000 * wall / max(1, len(results)):.1f} ms per race)")
    print_curve(curve, skills)
    if a.json_out:
        with open(a.json_out, "w") as f:
            json.dump({"races": len(results), "wall": wall, "workers": workers,
                       "cells": [{"band": b, "skill": k, **c} for (b, k), c in sorted(curve.items())]}, f, indent=1)


if __name__ == "__main__":
    main()
