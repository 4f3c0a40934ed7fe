#!/usr/bin/env python3
"""The load bench takes its account server with it however it ends, as when it crashes: a server left behind would hold
the bench's standard error open, and whoever reads that, as the figures do, would wait for ever.

    tests/sturdiness/load_bench_test.py BENCH_PROGRAM
"""

import os
import signal
import subprocess
import sys
import time
from pathlib import Path

PATIENCE = 60


def children(pid):
    """Of all its threads; one that ends while they are read has none."""
    found = []
    try:
        tasks = list(Path(f"/proc/{pid}/task").iterdir())
    except FileNotFoundError:
        return found
    for task in tasks:
        try:
            found += [int(child) for child in (task / "children").read_text().split()]
        except (FileNotFoundError, ProcessLookupError):
            pass
    return found


def main():
    bench = subprocess.Popen([sys.argv[1], "--learners", "40", "--rounds", "1"],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    server = None
    try:
        started = time.monotonic()
        while server is None and bench.poll() is None and time.monotonic() - started < PATIENCE:
            server = next(iter(children(bench.pid)), None)
            time.sleep(0.02)
        if server is None:
            sys.exit(f"the bench started no server within {PATIENCE} s: {bench.communicate()[0][-500:]!r}")
        bench.kill()  # as a crash ends it: nothing of its own runs after
        bench.wait()
        try:
            bench.communicate(timeout=PATIENCE)  # the server's standard error is the bench's
        except subprocess.TimeoutExpired:
            sys.exit(f"the bench's server (process {server}) still runs {PATIENCE} s after the bench was killed")
        print("the bench's server ended with the bench")
    finally:
        if server is not None:
            try:
                os.kill(server, signal.SIGKILL)
            except ProcessLookupError:
                pass


if __name__ == "__main__":
    main()
