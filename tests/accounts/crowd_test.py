#!/usr/bin/env python3
"""Slow clients, idle sockets, large anonymous bodies and password guessers against blorvy-server, over loopback.

Each check prints what it measured. The server must answer a sign-in beside a crowd of slow and idle connections, over
HTTP and over TLS, close those connections once their request is overdue, keep its memory small while strangers send
large bodies, and lock a guesser out without locking out the parent, whatever the e-mail address.
"""

import argparse
import hashlib
import json
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import zlib
from pathlib import Path

EMAIL, PASSWORD = "pat@example.org", "secret"
SLOW, IDLE = 64, 200
ANSWER_WITHIN = 3.0
# The whole request must be in within this many seconds; a little more is allowed for the server to notice.
REQUEST_DEADLINE = 10.0
BODIES, BODY_BYTES, MOST_MEGABYTES = 12, 31 << 20, 150
GUESSES = 10
# Wrong passwords from this many loopback addresses for this long; the parent's sign-in must stay quick meanwhile. Its goal
# is under a second, which tests/sturdiness/figures.py measures; CI's busy machine is allowed twice that.
CROWD_ADDRESSES, CROWD_SECONDS, PARENT_WITHIN = 249, 9.0, 2.0

failures = []


def check(condition, message):
    print(("ok    " if condition else "FAIL  ") + message, flush=True)
    if not condition:
        failures.append(message)


def digest(password):
    return hashlib.md5(password.encode()).hexdigest()


class Server:
    def __init__(self, program, data, tls=None):
        arguments = [program, "--data", str(data), "serve", "--port", "0"]
        if tls:
            arguments += ["--cert", str(tls[0]), "--key", str(tls[1])]
        self.process = subprocess.Popen(arguments, stdout=subprocess.PIPE, text=True)
        url = self.process.stdout.readline().strip()
        if not url:
            sys.exit(f"{program} did not start")
        self.tls = url.startswith("https")
        self.port = int(url.rstrip("/").rsplit(":", 1)[1])

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=30)

    def connect(self, source="127.0.0.1", handshake=True, patience=15):
        raw = socket.create_connection(("127.0.0.1", self.port), timeout=patience, source_address=(source, 0))
        if not self.tls or not handshake:
            return raw
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
        context.check_hostname = False
        context.verify_mode = ssl.CERT_NONE
        return context.wrap_socket(raw)

    def post(self, path, document, source="127.0.0.1", patience=15):
        body = ("json=" + json.dumps(document)).encode()
        head = (
            f"POST {path} HTTP/1.1\r\nHost: 127.0.0.1:{self.port}\r\n"
            f"Qzchecksum: {zlib.crc32(body) ^ 0xFFFFFFFF}\r\n"
            f"Content-Type: application/x-www-form-urlencoded\r\nContent-Length: {len(body)}\r\n\r\n"
        )
        with self.connect(source, patience=patience) as connection:
            connection.sendall(head.encode() + body)
            reply = read_all(connection)
        return json.loads(reply.split(b"\r\n\r\n", 1)[1])

    def sign_in(self, password=PASSWORD, email=EMAIL, source="127.0.0.1", patience=15):
        return self.post("/api/registration/login", {"email": email, "password": digest(password)}, source, patience)

    def megabytes(self, field):
        for line in Path(f"/proc/{self.process.pid}/status").read_text().splitlines():
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024
        return 0


def read_all(connection):
    reply = b""
    try:
        while chunk := connection.recv(1 << 16):
            reply += chunk
    except (ssl.SSLError, ConnectionError):
        pass
    return reply


def is_closed(connection):
    """True when the server has closed the connection, after what it answered (to come back later) if anything."""
    try:
        connection.setblocking(False)
        while connection.recv(1 << 16):
            pass
        return True
    except BlockingIOError:
        return False
    except (ssl.SSLWantReadError, ssl.SSLWantWriteError):
        return False
    except (OSError, ssl.SSLError):
        return True


def crowd(server, name):
    """A sign-in beside slow and idle connections, which the server must end once their request is overdue."""
    stop = threading.Event()
    slow, idle, closed = [], [], []
    lock = threading.Lock()

    def trickle():
        try:
            connection = server.connect()
            with lock:
                slow.append(connection)
            connection.sendall(b"POST /api/registration/login HTTP/1.1\r\n")
            while not stop.wait(2):
                connection.sendall(b"X-Slow: 1\r\n")
        except (OSError, ssl.SSLError):
            with lock:
                closed.append(time.monotonic())

    started = time.monotonic()
    threads = [threading.Thread(target=trickle, daemon=True) for _ in range(SLOW)]
    for thread in threads:
        thread.start()
    for _ in range(IDLE):
        idle.append(server.connect(handshake=False))
    time.sleep(1)

    asked = time.monotonic()
    try:
        status = server.sign_in()["status"]
    except (OSError, ssl.SSLError, ValueError, IndexError) as error:
        status = f"no answer ({error})"
    took = time.monotonic() - asked
    check(status == 0 and took < ANSWER_WITHIN,
          f"{name}: sign-in beside {SLOW} slow and {IDLE} idle connections: status {status} in {took:.2f} s")

    time.sleep(max(0.0, started + REQUEST_DEADLINE + 4 - time.monotonic()))
    with lock:
        open_slow = sum(1 for connection in slow if not is_closed(connection)) if len(closed) < SLOW else 0
    open_idle = sum(1 for connection in idle if not is_closed(connection))
    check(open_slow == 0 and open_idle == 0,
          f"{name}: {REQUEST_DEADLINE + 4:.0f} s after they opened, {open_slow} slow and {open_idle} idle connections "
          "are still open")
    stop.set()
    for connection in idle + slow:
        connection.close()


def anonymous_bodies(server):
    """Large bodies from strangers, sent side by side: the server must not read them in."""
    prefix = {
        "/api/registration/login": b'json={"email":"pat@example.org","password":"',
        "/api/registration/set-avatar-data": b'json={"avatarId":1,"token":"guess","avatarData":"',
        "/sync/registration/upload-offline-data/": b'json={"email":"pat@example.org","password":"wrong","x":"',
        "/upload/guess": b"RIFF",
    }
    filler = b"a" * (1 << 20)
    answers = []

    def send(path):
        body_start = prefix[path]
        head = (
            f"POST {path} HTTP/1.1\r\nHost: 127.0.0.1:{server.port}\r\nCookie: sessions=guess\r\n"
            f"Content-Length: {BODY_BYTES}\r\n\r\n"
        ).encode()
        try:
            with server.connect() as connection:
                connection.sendall(head + body_start)
                left = BODY_BYTES - len(body_start)
                while left > 0:
                    connection.sendall(filler[: min(left, len(filler))])
                    left -= min(left, len(filler))
                answers.append(read_all(connection).split(b"\r\n", 1)[0].decode(errors="replace"))
        except (OSError, ssl.SSLError):
            answers.append("closed")

    before = server.megabytes("VmRSS")
    paths = list(prefix)
    threads = [threading.Thread(target=send, args=(paths[i % len(paths)],)) for i in range(BODIES)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    peak = server.megabytes("VmHWM")
    check(peak < MOST_MEGABYTES,
          f"{BODIES} anonymous bodies of {BODY_BYTES >> 20} MB side by side: server at {before:.0f} MB before, "
          f"peak {peak:.0f} MB (most {MOST_MEGABYTES}); answers {sorted(set(answers))}")
    check(server.sign_in()["status"] == 0, "after them a sign-in is answered")


def guessing(server):
    """Guesses from one address lock that address out, and an unknown e-mail is answered as a wrong password is."""
    for email, source in ((EMAIL, "127.0.0.2"), ("nobody@example.org", "127.0.0.3")):
        statuses = [server.sign_in("wrong", email, source)["status"] for _ in range(GUESSES)]
        statuses.append(server.sign_in(PASSWORD, email, source)["status"])
        check(statuses == [4] * GUESSES + [29], f"{email} from {source}: statuses {statuses}")
    check(server.sign_in()["status"] == 0, "the parent, at another address, still signs in")


def wrong_guesses(server, source, stop, patience):
    """Wrong passwords from one address, each for another e-mail, giving up on an answer after `patience` seconds."""
    guesses = 0
    while not stop.is_set():
        guesses += 1
        body = ("json=" + json.dumps({"email": f"guess{guesses}@example.org", "password": digest("wrong")})).encode()
        head = (f"POST /api/registration/login HTTP/1.1\r\nHost: 127.0.0.1:{server.port}\r\n"
                f"Qzchecksum: {zlib.crc32(body) ^ 0xFFFFFFFF}\r\nContent-Length: {len(body)}\r\n\r\n").encode()
        try:
            with socket.create_connection(("127.0.0.1", server.port), timeout=patience,
                                          source_address=(source, 0)) as connection:
                connection.sendall(head + body)
                while connection.recv(1 << 16):
                    pass
        except OSError:
            pass


def timed_sign_in(server, patience):
    """The seconds that the parent's sign-in took, or what came of it instead."""
    asked = time.monotonic()
    try:
        status = server.sign_in(patience=patience)["status"]
    except OSError:
        return f"no answer within {patience:.0f} s"
    except (IndexError, ValueError):
        return f"closed unanswered after {time.monotonic() - asked:.1f} s"
    return time.monotonic() - asked if status == 0 else f"status {status}"


def guessing_crowd(server, addresses=CROWD_ADDRESSES, seconds=CROWD_SECONDS, tries=3, patience=15):
    """The parent's sign-in while wrong passwords come from many addresses, and just after they stop. Returns the
    seconds that each sign-in took, or what came of one that was not let in."""
    stop = threading.Event()
    sources = [f"127.0.{2 + i // 250}.{1 + i % 250}" for i in range(addresses)]
    threads = [threading.Thread(target=wrong_guesses, args=(server, source, stop, 1.0), daemon=True)
               for source in sources]
    for thread in threads:
        thread.start()
    took = []
    for _ in range(tries):
        time.sleep(seconds / tries)
        took.append(timed_sign_in(server, patience))
    stop.set()
    for thread in threads:
        thread.join()
    took.append(timed_sign_in(server, patience))
    return took


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("program", help="blorvy-server")
    program = parser.parse_args().program

    with tempfile.TemporaryDirectory() as folder:
        folder = Path(folder)
        data = folder / "data"
        for command in (["add-account", EMAIL], ["add-learner", EMAIL, "Sam"]):
            subprocess.run([program, "--data", str(data), *command], input=PASSWORD, text=True, check=True)
        certificate, key = folder / "certificate.pem", folder / "key.pem"
        subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
                        "-subj", "/CN=localhost", "-days", "1", "-keyout", key, "-out", certificate],
                       check=True, capture_output=True)

        for name, tls in (("http", None), ("tls", (certificate, key))):
            server = Server(program, data, tls)
            try:
                crowd(server, name)
            finally:
                server.stop()
        server = Server(program, data)
        try:
            anonymous_bodies(server)
            guessing(server)
            took = guessing_crowd(server)
            check(all(isinstance(seconds, float) and seconds < PARENT_WITHIN for seconds in took),
                  f"the parent's sign-in while {CROWD_ADDRESSES} addresses send wrong passwords, and just after: "
                  + ", ".join(seconds if isinstance(seconds, str) else f"{seconds:.2f} s" for seconds in took)
                  + f" (within {PARENT_WITHIN:.0f} s)")
        finally:
            server.stop()

    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
