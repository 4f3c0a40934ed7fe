#!/usr/bin/env python3
"""Measures what a crowd costs the account server, for one or more builds side by side, over loopback.

    tests/sturdiness/figures.py BEFORE_BUILD AFTER_BUILD

For each build: the parent's sign-in while wrong passwords come from 249 addresses and just after they stop, the
sign-ins a second that the server answers when many clients sign in at once, a save of 320 KB sent at 50 KB/s while
2,500 idle connections from 25 addresses crowd the server past its bound, and the game's first picture with an
accounts.db of 800 MB of learning events that the last run closed cleanly (its pages in the system's cache, as just
written), beside one that is new; then a school's learners saving, reading and signing in against a server on
three cores, at a load that it should serve within 100 ms and at twice that, through the newest build's load bench.
The first picture needs a display: run it under xvfb-run. Each figure has the machine's load (/proc/loadavg) beside
it, since a busy machine slows every figure.
"""

import argparse
import contextlib
import json
import os
import re
import resource
import shutil
import socket
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "accounts"))
import crowd_test  # noqa: E402

SIGN_IN_CLIENTS, SIGN_IN_SECONDS = 64, 10.0
FLOOD_ADDRESSES, FLOOD_EACH, SAVE_BYTES, SAVE_RATE = 25, 100, 320 << 10, 50 << 10
LARGE_MEGABYTES, PICTURE_PATIENCE = 800, 60
LEARNERS = 5000


def load():
    return Path("/proc/loadavg").read_text().split()[0]


def sign_ins_a_second(server, clients=SIGN_IN_CLIENTS, seconds=SIGN_IN_SECONDS):
    """Right passwords from many addresses at once, each signing in again as soon as it is answered."""
    stop, counts = threading.Event(), [0] * clients

    def sign_in(index):
        source = f"127.0.{3 + index // 250}.{1 + index % 250}"
        while not stop.is_set():
            try:
                if server.sign_in(source=source)["status"] == 0 and not stop.is_set():
                    counts[index] += 1
            except (OSError, ValueError, IndexError):
                pass

    threads = [threading.Thread(target=sign_in, args=(i,), daemon=True) for i in range(clients)]
    for thread in threads:
        thread.start()
    time.sleep(seconds)
    stop.set()
    for thread in threads:
        thread.join()
    return sum(counts) / seconds


def slow_save_in_a_flood(server):
    """A signed-in save of SAVE_BYTES at SAVE_RATE while idle connections keep coming; what came back, and when."""
    token = server.sign_in()["token"]
    body = ("json=" + json.dumps({"avatarId": 1, "token": token, "avatarData": "0" * SAVE_BYTES})).encode()
    head = (f"POST /api/registration/set-avatar-data HTTP/1.1\r\nHost: 127.0.0.1:{server.port}\r\n"
            f"Cookie: sessions={token}\r\nContent-Length: {len(body)}\r\n\r\n").encode()
    stop, idle = threading.Event(), []

    def flood(address):
        while not stop.is_set() and len(idle) < FLOOD_ADDRESSES * FLOOD_EACH:
            try:
                idle.append(socket.create_connection(("127.0.0.1", server.port), timeout=5,
                                                     source_address=(address, 0)))
            except OSError:
                time.sleep(0.05)

    save = socket.create_connection(("127.0.0.1", server.port), timeout=30)
    save.sendall(head)
    flooders = [threading.Thread(target=flood, args=(f"127.0.9.{1 + i}",), daemon=True) for i in range(FLOOD_ADDRESSES)]
    for flooder in flooders:
        flooder.start()
    started, reply = time.monotonic(), b""
    try:
        piece = SAVE_RATE // 10
        for at in range(0, len(body), piece):
            save.sendall(body[at:at + piece])
            time.sleep(max(0.0, started + (at + piece) / SAVE_RATE - time.monotonic()))
        reply = crowd_test.read_all(save)
    except OSError as error:
        reply = f"cut: {error}".encode()
    took = time.monotonic() - started
    stop.set()
    for flooder in flooders:
        flooder.join()
    for connection in idle:
        connection.close()
    save.close()
    first = reply.split(b"\r\n", 1)[0].decode(errors="replace") or "no answer"
    return first, took, len(idle)


def large_accounts(folder, program):
    """A data folder whose accounts.db holds about LARGE_MEGABYTES of learning events, of 2 KB each."""
    data = folder / "large"
    subprocess.run([program, "--data", str(data), "add-account", crowd_test.EMAIL], input=crowd_test.PASSWORD,
                   text=True, check=True)
    subprocess.run([program, "--data", str(data), "add-learner", crowd_test.EMAIL, "Sam"], check=True)
    database = sqlite3.connect(data / "accounts.db")
    details = '{"a":"' + "x" * 1900 + '"}'
    database.executemany("INSERT INTO events (learner, timestamp, type, details, fingerprint) "
                         "VALUES (1, ?, 'PUX_INFO', ?, ?)",
                         ((i, details, f"{i:016x}") for i in range(LARGE_MEGABYTES * 500)))
    database.commit()
    database.close()
    return data


@contextlib.contextmanager
def killed_at_the_end(started):
    """A process, or a server with one, that is killed when the block ends, however it ends: a server that was only
    stopped would first make every check that waits."""
    process = getattr(started, "process", started)
    try:
        yield started
    finally:
        process.kill()
        process.wait()


def first_picture(build, large, folder):
    """Seconds from the game's start to its first picture, in a copy of the large data folder."""
    data = folder / "picture"
    shutil.rmtree(data, ignore_errors=True)
    shutil.copytree(large, data)
    os.sync()  # so that the copy's writing does not slow the start
    time.sleep(1)
    log = folder / "picture.log"
    with open(log, "wb") as output:
        with killed_at_the_end(subprocess.Popen([Path(build) / "blorvy", "--data", str(data)], stdout=output,
                                                stderr=output, env={**os.environ, "BLORVY_VERBOSE": "1"})) as game:
            started = time.monotonic()
            while time.monotonic() - started < PICTURE_PATIENCE:
                if b"The first picture is on the screen." in log.read_bytes():
                    return f"{time.monotonic() - started:.2f} s"
                if game.poll() is not None:
                    return f"none: the game ended ({log.read_text(errors='replace')[-300:]})"
                time.sleep(0.02)
            return f"none within {PICTURE_PATIENCE} s"


def on_a_server_of_its_own(build, program, data, figure):
    """Prints what `figure` makes of a server started for it alone, with the machine's load before and after."""
    with killed_at_the_end(crowd_test.Server(program, data)) as server:
        before = load()
        print(f"{build}: {figure(server)}; load {before} then {load()}", flush=True)


def parent_during_guesses(server):
    took = crowd_test.guessing_crowd(server, patience=60)
    during = [seconds for seconds in took[:-1] if isinstance(seconds, float)]
    shown = ", ".join(seconds if isinstance(seconds, str) else f"{seconds:.2f} s" for seconds in took)
    return (f"the parent's sign-in while {crowd_test.CROWD_ADDRESSES} addresses send wrong passwords: {shown} (the "
            f"last just after they stopped; median during "
            f"{statistics.median(during) if during else float('nan'):.2f} s)")


def slow_save(server):
    first, took, opened = slow_save_in_a_flood(server)
    return (f"a save of {SAVE_BYTES >> 10} KB at {SAVE_RATE >> 10} KB/s while {opened} idle connections from "
            f"{FLOOD_ADDRESSES} addresses came: {first} after {took:.1f} s")


def sign_ins(server):
    rate = sign_ins_a_second(server)
    return f"sign-ins a second, {SIGN_IN_CLIENTS} clients at once for {SIGN_IN_SECONDS:.0f} s: {rate:.1f}"


def learners_served(bench, build, learners, rounds, cores):
    """The load bench of the newest build against this build's server, on `cores` alone: the learners' 99th
    percentile, of all their answers and of those that served them, and what was told to come back later, refused, or
    left without an answer (each of those told to come back waits seconds before it is sent again)."""
    before = load()
    run = subprocess.run([bench, "--learners", str(learners), "--rounds", str(rounds), "--server",
                          str(Path(build) / "blorvy-server"), "--server-cores", cores],
                         capture_output=True, text=True, check=False)
    found = re.search(r"the learners' \d+, 99th percentile ([\d.]+) ms; of them served, (\d+), 99th percentile "
                      r"([\d.]+) ms.*; (\d+) told that the server is busy, (\d+) refused, (\d+) left unanswered, "
                      r"(\d+) learners with lost data", run.stdout)
    failures = re.search(r"requests that this side could not send or read: .*", run.stdout)
    parents = re.search(r"(\d+) sign-ins, 99th percentile ([\d.]+) ms", run.stdout)
    shown = (f"p99 {found[1]} ms, of those served ({found[2]}) {found[3]} ms, {found[4]} told to come back, "
             f"{found[5]} refused, {found[6]} unanswered, {found[7]} learners with lost data; the parents' "
             f"{parents[1]} sign-ins meanwhile p99 {parents[2]} ms{'; ' + failures[0] if failures else ''}"
             if found else f"no figures ({(run.stdout + run.stderr)[-300:]})")
    print(f"{build}: {learners} learners on cores {cores}, {rounds} saves each: {shown}; load {before} then "
          f"{load()}", flush=True)


def measure(build):
    program = Path(build) / "blorvy-server"
    with tempfile.TemporaryDirectory() as folder:
        data = Path(folder) / "data"
        for command in (["add-account", crowd_test.EMAIL], ["add-learner", crowd_test.EMAIL, "Sam"]):
            subprocess.run([program, "--data", str(data), *command], input=crowd_test.PASSWORD, text=True, check=True)
        # Each on a server of its own, with no lock-out or demand left by the one before.
        for figure in (parent_during_guesses, slow_save, sign_ins):
            on_a_server_of_its_own(build, program, data, figure)


def crowd_and_first_pictures(builds):
    """Each game's first pictures, then each server's figures of a crowd."""
    games = [build for build in builds if (Path(build) / "blorvy").exists()]  # a server's build may have none
    with tempfile.TemporaryDirectory() as folder:
        folder = Path(folder)
        small = folder / "small"
        small_server = [Path(builds[-1]) / "blorvy-server", "--data", str(small)]
        subprocess.run([*small_server, "add-account", crowd_test.EMAIL], input=crowd_test.PASSWORD, text=True,
                       check=True)
        subprocess.run([*small_server, "add-learner", crowd_test.EMAIL, "Sam"], check=True)
        large = large_accounts(folder, Path(builds[-1]) / "blorvy-server") if games else None
        for build in games:
            for name, data in (("a new", small), (f"an {LARGE_MEGABYTES} MB", large)):
                before = load()
                shown = first_picture(build, data, folder)
                print(f"{build}: the game's first picture with {name} accounts.db: {shown}; load {before} then "
                      f"{load()}", flush=True)
        for build in builds:
            measure(build)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("builds", nargs="+", help="build folders, each with blorvy-server; the last with the bench")
    parser.add_argument("--learners", type=int, default=LEARNERS,
                        help="the load at which the learners are to be served within 100 ms; twice as many come after")
    parser.add_argument("--rounds", type=int, default=2, help="saves of each learner, 20 s apart on average")
    parser.add_argument("--server-cores", default="0-2", help="the cores of the server under load, as taskset has them")
    parser.add_argument("--load-only", action="store_true",
                        help="only the learners served, not the crowd and the first pictures")
    options = parser.parse_args()
    hard = resource.getrlimit(resource.RLIMIT_NOFILE)[1]
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))  # for the idle connections
    print(f"{len(os.sched_getaffinity(0))} cores", flush=True)
    if not options.load_only:
        crowd_and_first_pictures(options.builds)
    bench = Path(options.builds[-1]) / "bench_server_load"
    for learners in (options.learners, 2 * options.learners):
        for build in options.builds:
            learners_served(bench, build, learners, options.rounds, options.server_cores)


if __name__ == "__main__":
    main()
