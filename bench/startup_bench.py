#!/usr/bin/env python3
"""Start-up time of Velmora against a bare Qt Widgets program.

Both run offscreen, side by side in one run, alternating; each time is from
process start to its first shown window (the line "shown <title>" the programs
write with VELMORA_REPORT_SHOWN set). Velmora starts on a program folder whose
database exists, without an updater installed.

    bench/startup_bench.py [--velmora dist/Velmora] [--bare build/bench/bin/bench_bare_window] [--runs 10]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def time_to_shown(cmd, env, expect):
    start = time.monotonic()
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    try:
        line = p.stdout.readline().decode(errors="replace").strip()
        elapsed = time.monotonic() - start
    finally:
        p.terminate()
        p.wait(timeout=30)
    if line != "shown " + expect:
        sys.exit(f"{cmd[0]}: expected 'shown {expect}', got {line!r}")
    return elapsed * 1000.0


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    ap = argparse.ArgumentParser()
    ap.add_argument("--velmora", default=os.path.join(root, "dist", "Velmora"))
    ap.add_argument("--bare", default=os.path.join(root, "build", "bench", "bin", "bench_bare_window"))
    ap.add_argument("--runs", type=int, default=10)
    args = ap.parse_args()

    work = tempfile.mkdtemp(prefix="velmora-startup-")
    try:
        home = os.path.join(work, "home")
        os.makedirs(os.path.join(home, "bin"))
        # The runtime folder is a memory file system on a desktop (/run/user/<uid>).
        run = tempfile.mkdtemp(prefix="velmora-run-", dir="/dev/shm" if os.path.isdir("/dev/shm") else work)
        with open(os.path.join(home, "bin", "config.ini"), "w") as f:
            f.write("[Main]\nDatabase=bin/velmora.mdb\nMini=False\n")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", VELMORA_REPORT_SHOWN="1",
                   VELMORA_HOME=home, VELMORA_REGISTRY_DIR=os.path.join(work, "reg"),
                   XDG_RUNTIME_DIR=run)
        # The first start creates the database; it is not measured.
        time_to_shown([args.velmora], env, "Center")

        velmora, bare = [], []
        for _ in range(args.runs):
            bare.append(time_to_shown([args.bare], env, "bare"))
            velmora.append(time_to_shown([args.velmora], env, "Center"))
    finally:
        shutil.rmtree(work, ignore_errors=True)
        shutil.rmtree(run, ignore_errors=True)

    mv, mb = statistics.median(velmora), statistics.median(bare)
    print(f"bare Qt window : median {mb:7.1f} ms  ({', '.join(f'{t:.0f}' for t in bare)})")
    print(f"Velmora bar    : median {mv:7.1f} ms  ({', '.join(f'{t:.0f}' for t in velmora)})")
    print(f"ratio          : {mv / mb:.2f} (target at most 2.00)")
    return 0 if mv <= 2 * mb else 1


if __name__ == "__main__":
    sys.exit(main())
