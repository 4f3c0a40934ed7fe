#!/usr/bin/env python3
"""The bench's verdict: it exits non-zero where any figure is over its budget, whatever the others show, and says how
busy the computer was beside each figure. The figures of its cheapest part, the baked content, are planted.

Usage: verdict_test.py BENCH
"""

import re
import subprocess
import sys
import unittest

BENCH = ""
BAKE = "bake with nothing changed (s)"
SIZE = "baked content on the disk (MiB)"


def bench(*plants):
    command = [BENCH, "--only", "content"]
    for plant in plants:
        command += ["--plant", plant]
    return subprocess.run(command, capture_output=True, text=True, timeout=500, stdin=subprocess.DEVNULL)


def row(output, name):
    return next((line for line in output.splitlines() if line.startswith(name)), None)


class Verdict(unittest.TestCase):
    def test_exit_status_follows_the_figures_over_budget(self):
        cases = [
            # plants, exit status, rows marked over
            ([f"{BAKE}=0.5", f"{SIZE}=10"], 0, []),
            ([f"{BAKE}=99", f"{SIZE}=10"], 1, [BAKE]),
            ([f"{BAKE}=0.5", f"{SIZE}=301"], 1, [SIZE]),
            ([f"{BAKE}=99", f"{SIZE}=301"], 1, [BAKE, SIZE]),
            # A plant that names no figure plants nothing, and the run cannot pass as if it had.
            ([f"{BAKE}=0.5", f"{SIZE}=10", "no such figure=1"], 1, []),
        ]
        for plants, status, over in cases:
            with self.subTest(plants=plants):
                run = bench(*plants)
                self.assertEqual(run.returncode, status, run.stdout + run.stderr)
                for name in (BAKE, SIZE):
                    line = row(run.stdout, name)
                    self.assertIsNotNone(line, run.stdout)
                    self.assertIn("planted", line)
                    self.assertEqual("OVER" in line, name in over, line)
                self.assertIn(f"{len(over)} of 2 figures over their budgets", run.stdout)

    def test_each_figure_says_how_busy_the_computer_was(self):
        run = bench(f"{BAKE}=0.5", f"{SIZE}=10")
        self.assertRegex(run.stdout, r"this computer has \d+ cores, load [0-9.]+ [0-9.]+ [0-9.]+")
        for name in (BAKE, SIZE):
            self.assertRegex(row(run.stdout, name), r"load [0-9.]+ \(1 min\), others [0-9.]+ cores")
        busy = int(re.search(r"(\d+) taken while others kept the computer busy", run.stdout).group(1))
        marked = sum("BUSY" in row(run.stdout, name) for name in (BAKE, SIZE))
        self.assertEqual(busy, marked, run.stdout)


if __name__ == "__main__":
    BENCH = sys.argv.pop(1)
    unittest.main()
