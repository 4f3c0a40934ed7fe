#!/usr/bin/env python3
"""Kills the game and the account server at random moments of play, and checks that nothing acknowledged is lost.

The simulated child plays against blorvy-server through a relay on loopback, which notes what the server acknowledged
and now and then drops a reply half-way. At the end no log or stored file may hold a secret that passed the relay.
"""

import argparse
import contextlib
import hashlib
import http.client
import http.server
import json
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import zlib
from pathlib import Path

PASSWORD = "three little puxes"
# Where a learner begins: at the recording studio, in a lesson's games, among the letters, and as a new one.
BEGINNINGS = [["--scene", "Recording_fgc"], ["--lesson", "21"], ["--lesson", "1"], []]
KILLS_PER_LEARNER = 25
PATIENCE = 300


class Ledger:
    """What has passed the relay."""

    def __init__(self):
        self.lock = threading.Lock()
        self.acceptable = [""]  # the last acknowledged save, and those sent after it
        self.events = set()
        self.recordings = set()
        self.secrets = {PASSWORD, hashlib.md5(PASSWORD.encode()).hexdigest()}
        self.faults = []
        self.saves = self.requests = 0
        self.playing = False  # the present game has taken up its profile and saved it

    def sending(self, body):
        self.requests += 1
        if is_save(body):
            self.acceptable.append(body["avatarData"])

    def answered(self, path, body, reply):
        self.secrets.update(reply[key].rsplit("/", 1)[-1] for key in ("token", "link") if key in reply)
        if reply.get("status") != 0:
            return
        if is_save(body):
            self.saves += 1
            self.acceptable = self.acceptable[self.acceptable.index(body["avatarData"]):]
        for event in body if isinstance(body, list) else body.get("savedEvents", []):
            self.events.add((event["timestamp"], event["eventTypeToken"]))
        self.playing |= path.endswith("set-avatar-data")
        if path.endswith("get-avatar-data"):
            self.check_profile(reply["avatarData"])

    def check_profile(self, blob):
        if blob not in self.acceptable:
            self.faults.append("a profile older than the last acknowledged save came back")
        elif blob and zlib.crc32(zlib.decompress(bytes.fromhex(blob[16:]), -15)) != int(blob[:8], 16):
            self.faults.append("a damaged profile came back")


def is_save(body):
    return isinstance(body, dict) and "avatarData" in body and body.get("isAvatarDataChanged", 1) == 1


class Relay(http.server.BaseHTTPRequestHandler):
    def relay(self):
        trial, ledger = self.server.trial, self.server.trial.ledger
        # One at a time, so that the ledger's order is the server's. Either end may be killed under our hands.
        with ledger.lock, contextlib.suppress(OSError, http.client.HTTPException):
            length = int(self.headers.get("Content-Length", 0))
            sent = self.rfile.read(length)
            if len(sent) < length:
                return
            body = json.loads(sent[5:]) if sent.startswith(b"json=") else {}
            ledger.sending(body)
            with contextlib.closing(http.client.HTTPConnection("127.0.0.1", trial.server_port)) as server:
                server.request(self.command, self.path, sent, dict(self.headers))
                reply = server.getresponse().read()
            ledger.answered(self.path, body, json.loads(reply) if reply.startswith(b"{") else {})
            self.send_response(200)
            self.send_header("Content-Length", len(reply))
            self.end_headers()
            self.wfile.write(reply[: len(reply) // 2] if is_save(body) and trial.line.random() < 0.1 else reply)

    do_GET = do_POST = relay

    def log_message(self, *_):
        pass


class Trial:
    """One learner in one data folder."""

    def __init__(self, programs, folder, beginning, seed):
        self.programs, self.folder, self.data = programs, folder, folder / "data"
        self.beginning = beginning
        self.random, self.line = random.Random(seed), random.Random(seed)
        self.ledger = Ledger()
        self.log = open(folder / "log", "ab")
        self.game = self.server = None
        self.relay = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Relay)
        self.relay.trial = self
        threading.Thread(target=self.relay.serve_forever, daemon=True).start()

    def start(self, program, *arguments, output=None):
        return subprocess.Popen([self.programs / program, "--data", self.data, *arguments], stdout=output or self.log,
                                stderr=self.log, env={**os.environ, "BLORVY_VERBOSE": "1"}, start_new_session=True)

    def start_server(self):
        self.server = self.start("blorvy-server", "serve", "--port", "0", output=subprocess.PIPE)
        self.server_port = int(self.server.stdout.readline().rsplit(b":", 1)[1].strip(b"/\n"))

    def start_game(self, arguments=()):
        self.ledger.playing = False
        goal = [] if "--scene" in arguments else ["--until-lesson", "70"]
        self.game = self.start("blorvy-autoplay", "--server", f"http://127.0.0.1:{self.relay.server_port}/", "--seed",
                               str(self.random.randrange(10**6)), "--accuracy", "0.9", *arguments, *goal)

    def kill(self, *processes):
        alive = [process for process in processes if process and process.poll() is None]
        for process in alive:
            os.killpg(process.pid, signal.SIGKILL)
        for process in alive:
            process.wait()

    def wait_for(self, condition, what):
        deadline = time.monotonic() + PATIENCE
        while not condition():
            if self.game.poll() == 0:  # it has played its first scene to the end
                self.start_game()
            if self.game.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError(f"the game did not {what}")
            time.sleep(0.001)

    def play_for_a_while(self):
        ledger = self.ledger
        if self.random.random() < 0.8:  # or else the blow falls while it uploads and signs in
            self.wait_for(lambda: ledger.playing, "sign in and play")
        goal = ledger.requests + self.random.randint(1, 8)
        self.wait_for(lambda: ledger.requests >= goal, "go on")
        # Half the blows fall within the writes around a request.
        time.sleep(self.random.uniform(0, self.random.choice([0.005, 0.3])))

    def note_kept_recordings(self):
        with contextlib.suppress(FileNotFoundError):
            listed = (self.data / "uploadlist.txt").read_text().split()
            self.ledger.recordings.update(name.split("_", 1)[1] for name in listed)

    def stored(self, query):
        with contextlib.closing(sqlite3.connect(self.data / "accounts.db")) as database:
            return database.execute(query).fetchall()

    def run(self, kills):
        self.start_server()
        self.start_game(self.beginning)
        self.wait_for(lambda: self.ledger.saves > 0, "save")
        for _ in range(kills):
            self.play_for_a_while()
            victims = self.random.choice([[self.game], [self.server], [self.game, self.server]])
            self.kill(*victims)
            self.note_kept_recordings()
            if self.server in victims:
                time.sleep(self.random.uniform(0, 0.3))
                self.start_server()
            if self.game in victims:
                self.start_game()

        self.kill(self.game)
        self.note_kept_recordings()
        self.start_game()
        self.wait_for(lambda: self.ledger.playing and not (self.data / "uploadlist.txt").exists(), "catch up")
        self.kill(self.game, self.server)
        with self.ledger.lock:
            self.check_secrets()
            self.check_store()

    def check_store(self):
        ledger = self.ledger
        if self.stored("PRAGMA integrity_check") != [("ok",)]:
            ledger.faults.append("the database is damaged")
        ledger.check_profile(self.stored("SELECT blob FROM profiles")[0][0])
        if lost := ledger.events - set(self.stored("SELECT timestamp, type FROM events")):
            ledger.faults.append(f"acknowledged events are lost: {sorted(lost)[:5]}")
        if lost := ledger.recordings - {name for name, in self.stored("SELECT content FROM recordings")}:
            ledger.faults.append(f"kept recordings are lost: {sorted(lost)}")

    def check_secrets(self):
        for file in filter(Path.is_file, self.folder.rglob("*")):
            content = file.read_bytes()
            if any(secret.encode() in content for secret in self.ledger.secrets):
                self.ledger.faults.append(f"{file.name} holds a secret in the clear")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("programs", type=Path, help="the build folder")
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    options = parser.parse_args()

    signal.signal(signal.SIGTERM, signal.default_int_handler)  # so that no game is left playing
    failed = False
    for number, done in enumerate(range(0, options.kills, KILLS_PER_LEARNER)):
        kills = min(KILLS_PER_LEARNER, options.kills - done)
        with tempfile.TemporaryDirectory() as folder:
            trial = Trial(options.programs, Path(folder), BEGINNINGS[number % len(BEGINNINGS)], options.seed + number)
            ledger = trial.ledger
            try:
                trial.run(kills)
            except RuntimeError as failure:
                ledger.faults.append(f"{failure}:\n{(trial.folder / 'log').read_text(errors='replace')[-3000:]}")
            finally:
                trial.kill(trial.game, trial.server)
        print(f"{kills} kills, {ledger.saves} saves, {len(ledger.events)} events, {len(ledger.recordings)} recordings "
              f"waiting at a kill, {len(ledger.secrets)} secrets: {'; '.join(ledger.faults) or 'nothing lost'}",
              flush=True)
        failed |= bool(ledger.faults)
    return int(failed)


if __name__ == "__main__":
    sys.exit(main())
