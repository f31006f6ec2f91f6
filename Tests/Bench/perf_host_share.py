#!/usr/bin/env python3
"""The add-on's and the host's shares of the building import, from perf's call stacks.

Runs the import benchmark under `perf record` (user space only) and counts the samples taken
inside the page call by the nearest frame that is either the add-on (linked into the benchmark
program) or the stand-in (libtavro_host.so); time in the C and C++ runtimes goes to whichever of
the two called it. The stand-in's share holds its GS library (texts, printf) too.

usage: Tests/Bench/perf_host_share.py [SHAPE/UNITS]   (default: every size, e.g. wide/1000)
"""

import collections
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
BENCH = os.path.join(HERE, "..", "..", "build", "release", "Tests", "Bench", "tavro_bench_building_import")
ADDON = "tavro_bench_building_import"
HOST = "libtavro_host.so"


def samples(script):
    frames = []
    for line in script:
        if not line.strip():
            if frames:
                yield frames
            frames = []
            continue
        parts = line.strip().split(" ", 1)
        if len(parts) == 2 and parts[1].endswith(")"):
            rest = parts[1]
            cut = rest.rfind(" (")
            frames.append((rest[:cut], rest[cut + 2 : -1]))
    if frames:
        yield frames


def main():
    only = ["--only=" + sys.argv[1]] if len(sys.argv) > 1 else []
    with tempfile.TemporaryDirectory() as folder:
        data = os.path.join(folder, "perf.data")
        subprocess.run(["perf", "record", "-q", "-e", "cpu-clock:u", "-F", "2000", "--call-graph", "dwarf,8192",
                        "-o", data, BENCH, "--rounds=3"] + only,
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        script = subprocess.run(["perf", "script", "-i", data, "-F", "ip,sym,dso"], check=True,
                                capture_output=True, text=True).stdout.splitlines()
    shares = collections.Counter()
    for frames in samples(script):
        if not any("CallPageFunction" in symbol for symbol, _ in frames):
            continue
        owner = "other"
        for _, dso in frames:
            if dso.endswith(ADDON):
                owner = "add-on"
                break
            if dso.endswith(HOST):
                owner = "host"
                break
        shares[owner] += 1
    total = sum(shares.values())
    if total == 0:
        sys.exit("no samples inside the page call")
    for owner, count in shares.most_common():
        print(f"{owner:8s} {count:7d} samples {100.0 * count / total:6.1f}%")


if __name__ == "__main__":
    main()
