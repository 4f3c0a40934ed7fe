#!/usr/bin/env python3
"""Two simulated children play one learner on two devices against one blorvy-server, and nothing acknowledged is lost.

First both devices are online together; then one is cut off and plays offline while the other plays on, and comes back
online; then one plays alone while the answers to its saves are lost, as on a line that drops them, and then come again.
Each device reaches the server through a relay on loopback that notes the saves that the server acknowledged. At the
end of each phase each device's last acknowledged save must be kept by the server: as the learner's profile, or set
aside; and a device that played alone must have had none of its play set aside, as if another device's.
"""

import argparse
import contextlib
import http.client
import http.server
import json
import os
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import zlib
from pathlib import Path

EMAIL, PASSWORD, LEARNER = "parent@example.org", "three little puxes", "Sam"
PATIENCE = 240


def coins_of(blob):
    """The coins in a packed profile, as the game keeps them (hundredths)."""
    text = zlib.decompress(bytes.fromhex(blob[16:]), -15).decode()
    at = text.find("[coin ")
    return int(text[at + 6:text.index("]", at)]) // 100 if at >= 0 else 0


class Relay(http.server.BaseHTTPRequestHandler):
    def relay(self):
        device = self.server.device
        length = int(self.headers.get("Content-Length", 0))
        sent = self.rfile.read(length)
        if not device.online:
            self.close_connection = True
            return  # as a line that is down: no answer at all
        body = json.loads(sent[5:]) if sent.startswith(b"json=") else {}
        with contextlib.suppress(OSError, http.client.HTTPException), \
                contextlib.closing(http.client.HTTPConnection("127.0.0.1", device.server_port, timeout=60)) as server:
            server.request(self.command, self.path, sent, dict(self.headers))
            answer = server.getresponse()
            reply = answer.read()
            if device.lose_answers and self.path.endswith("set-avatar-data"):
                with device.lock:
                    device.lost.add(body.get("avatarData"))
                self.close_connection = True
                return  # taken by the server, but the answer does not come back
            with device.lock:
                device.answered(self.path, body, json.loads(reply) if reply.startswith(b"{") else {})
            self.send_response(answer.status)
            self.send_header("Content-Length", len(reply))
            self.end_headers()
            self.wfile.write(reply)

    do_GET = do_POST = relay

    def log_message(self, *_):
        pass


class Device:
    def __init__(self, name, programs, folder, server_port, seed):
        self.name, self.programs, self.data = name, programs, folder / name
        self.server_port, self.seed = server_port, seed
        self.lock = threading.Lock()
        self.online = True
        self.stop_at_upload = False
        self.lose_answers = False
        self.lost = set()  # saves that the server took but whose answers were lost
        self.acknowledged = []  # blobs, in the order that the server acknowledged them
        self.seen = []  # the last requests answered, for a failure's report
        self.playing = False
        self.game = None
        self.log = open(folder / f"{name}.log", "ab")
        self.relay = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Relay)
        self.relay.device = self
        threading.Thread(target=self.relay.serve_forever, daemon=True).start()

    def answered(self, path, body, reply):
        self.seen = (self.seen + [f"{path.rsplit('/', 2)[-2]}: {reply.get('status')}"])[-8:]
        if reply.get("status") != 0 or not isinstance(body, dict):
            return
        if path.endswith("set-avatar-data"):
            self.acknowledged.append(body["avatarData"])
        if path.startswith("/sync/") and body.get("isAvatarDataChanged") == 1:
            self.acknowledged.append(body["avatarData"])
            # What comes after would hide whether the upload itself was kept.
            self.online = not self.stop_at_upload
        self.playing |= path.endswith("set-avatar-data")

    def start(self, lesson=None):
        self.playing = False
        self.seed += 1
        place = ["--lesson", str(lesson)] if lesson else []
        self.game = subprocess.Popen(
            [self.programs / "blorvy-autoplay", "--data", self.data, "--server",
             f"http://127.0.0.1:{self.relay.server_port}/", "--seed", str(self.seed), "--accuracy", "0.9", *place,
             "--until-lesson", "70"], stdout=self.log, stderr=self.log, start_new_session=True)

    def stop(self):
        if self.game and self.game.poll() is None:
            os.killpg(self.game.pid, signal.SIGKILL)
            self.game.wait()

    def play(self, seconds, condition=lambda: True):
        deadline, end = time.monotonic() + PATIENCE, time.monotonic() + seconds
        while time.monotonic() < end or not condition():
            if self.game.poll() == 0:  # it has played its first scene to the end
                self.start()
            if self.game.poll() is not None:
                raise RuntimeError(f"device {self.name} ended with status {self.game.returncode}")
            if time.monotonic() > deadline:
                raise RuntimeError(f"device {self.name} did not go on within {PATIENCE} s; its last requests: "
                                   f"{', '.join(self.seen)}")
            time.sleep(0.05)


def kept_by(database):
    with contextlib.closing(sqlite3.connect(database)) as connection:
        kept = {blob.lower() for blob, in connection.execute("SELECT blob FROM profiles")}
        with contextlib.suppress(sqlite3.OperationalError):  # a server that sets nothing aside
            kept |= {blob.lower() for blob, in connection.execute("SELECT blob FROM set_aside")}
    return kept


def set_aside_in(database):
    with contextlib.closing(sqlite3.connect(database)) as connection:
        return connection.execute("SELECT count(*) FROM set_aside").fetchone()[0]


def tell(phase, devices, database, faults):
    kept = kept_by(database)
    with contextlib.suppress(sqlite3.OperationalError):
        print(f"{phase}: {set_aside_in(database)} plays set aside in all", flush=True)
    for device in devices:
        if not device.acknowledged:
            faults.append(f"{phase}: device {device.name} had no save acknowledged")
            continue
        last = device.acknowledged[-1]
        keeps = last.lower() in kept
        print(f"{phase}: device {device.name}: {len(device.acknowledged)} saves acknowledged, the last with "
              f"{coins_of(last)} coins: {'kept' if keeps else 'LOST'}", flush=True)
        if not keeps:
            faults.append(f"{phase}: device {device.name}'s last acknowledged save is lost")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("programs", type=Path, help="the build folder")
    parser.add_argument("--seconds", type=float, default=45, help="of each phase's play")
    options = parser.parse_args()
    signal.signal(signal.SIGTERM, signal.default_int_handler)

    faults = []
    with tempfile.TemporaryDirectory() as folder:
        folder = Path(folder)
        data = folder / "server"
        server_program = [options.programs / "blorvy-server", "--data", data]
        subprocess.run([*server_program, "add-account", EMAIL], input=PASSWORD.encode(), check=True)
        subprocess.run([*server_program, "add-learner", EMAIL, LEARNER, "--gender", "F"], check=True)
        server = subprocess.Popen([*server_program, "serve", "--port", "0"], stdout=subprocess.PIPE,
                                  start_new_session=True)
        port = int(server.stdout.readline().rsplit(b":", 1)[1].strip(b"/\n"))
        a, b = (Device(name, options.programs, folder, port, seed) for name, seed in (("A", 100), ("B", 200)))
        try:
            # Both online at once, from the same start.
            a.start(lesson=5)
            a.play(0, lambda: a.playing)
            b.start()
            for device in (a, b):
                device.play(options.seconds / 2, lambda: device.playing)
            a.play(options.seconds / 2)
            b.play(0)
            a.stop(), b.stop()
            tell("both online", (a, b), data / "accounts.db", faults)

            # B plays cut off while A plays on; then B comes back.
            before = len(b.acknowledged)
            b.online = False
            a.start(), b.start()
            a.play(options.seconds / 2, lambda: a.playing)
            b.play(options.seconds / 2)
            a.play(0)
            a.stop(), b.stop()
            b.online = b.stop_at_upload = True
            b.start()
            b.play(0, lambda: not b.online)
            b.stop()
            if len(b.acknowledged) == before:
                faults.append("offline then online: device B's offline play was not uploaded")
            tell("offline then online", (a, b), data / "accounts.db", faults)

            # A plays alone while the answers to its saves are lost; then they come again.
            aside = set_aside_in(data / "accounts.db")
            a.lose_answers = True
            a.start()
            a.play(options.seconds / 2, lambda: len(a.lost) >= 2)
            a.lose_answers = False
            before = len(a.acknowledged)
            a.play(0, lambda: len(a.acknowledged) > before)
            a.stop()
            tell("answers lost", (a,), data / "accounts.db", faults)
            if set_aside_in(data / "accounts.db") != aside:
                faults.append(f"answers lost: {set_aside_in(data / 'accounts.db') - aside} plays of device A alone, "
                              f"{len(a.lost)} of whose saves lost their answers, were set aside")
        except RuntimeError as failure:
            faults.append(str(failure))
        finally:
            a.stop(), b.stop()
            os.killpg(server.pid, signal.SIGKILL)
            server.wait()
        if faults:
            for device in (a, b):
                print(f"--- device {device.name}:\n{(folder / f'{device.name}.log').read_text(errors='replace')[-2000:]}")
    print("; ".join(faults) or "nothing lost", flush=True)
    return int(bool(faults))


if __name__ == "__main__":
    sys.exit(main())
