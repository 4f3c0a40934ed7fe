#!/usr/bin/env python3
"""The commands that a family types or that the desktop's menu runs: their arguments are checked before any work, and
the first account is made from the terminal's questions, whichever way a parent answers them.

Usage: commands_test.py BUILD_FOLDER SOURCE_FOLDER
"""

import json
import os
import pty
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

BUILD = SOURCE = Path()


def run(command, environment=None, stdin=subprocess.DEVNULL):
    return subprocess.run(command, capture_output=True, text=True, timeout=60, env=environment, stdin=stdin)


class Folder(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp(prefix="blorvy-commands-"))

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def script(self, path, text):
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text("#!/bin/sh\n" + text)
        path.chmod(0o755)
        return path


class ArgumentsAreCheckedFirst(Folder):
    def test_programs_refuse_wrong_arguments_before_they_touch_anything(self):
        data = self.folder / "data"
        game, server = str(BUILD / "blorvy"), str(BUILD / "blorvy-server")
        cases = [
            ([game, "--server", "http://"], "names no server"),
            ([game, "--server", "https://:8443/"], "names no server"),
            ([game, "--server", "ftp://example.org"], "not an http(s) address"),
            ([game, "--server"], "--server"),
            ([game, "--data"], "--data"),
            ([game, "garbage"], "unknown argument: garbage"),
            ([game, "--bogus"], "--bogus"),
            ([server, "--bogus"], "not expected: --bogus"),
            ([server], "Say what to do: serve, add-account"),
            ([server, "add-account"], "EMAIL is required"),
            ([server, "set-lesson", "a@b.example", "Sam", "70"], "not in range 1 to 69"),
            ([server, "order-assessment", "a@b.example", "Sam", "end-of-year", "--level", "13"], "not in range"),
            ([server, "serve", "--port", "70000"], "not in range"),
        ]
        for command, message in cases:
            with self.subTest(command=command[1:]):
                result = run(command[:1] + ["--data", str(data)] + command[1:])
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)
                self.assertFalse(data.exists(), "work was done")

    def test_missing_content_says_what_to_do_where_the_game_is(self):
        environment = dict(os.environ, BLORVY_CONTENT=str(self.folder / "none"))
        result = run([str(BUILD / "blorvy"), "--data", str(self.folder / "data")], environment)
        self.assertEqual(result.returncode, 1)
        self.assertIn("--target content", result.stderr)
        self.assertNotIn("Run ./play", result.stderr)

        # Installed, the game lies in bin/ and its content in share/blorvy/content.
        installed = self.folder / "usr/bin/blorvy"
        installed.parent.mkdir(parents=True)
        shutil.copy(BUILD / "blorvy", installed)
        result = run([str(installed), "--data", str(self.folder / "data")], {"HOME": str(self.folder)})
        self.assertEqual(result.returncode, 1)
        self.assertIn("Reinstall the package", result.stderr)

    def test_play_refuses_wrong_arguments_before_installing_anything(self):
        shutil.copy(SOURCE / "play", self.folder / "play")
        marker = self.folder / "installed"
        self.script(self.folder / "tools/install-packages", f"touch {marker}\nexit 1\n")
        cases = [
            (["--bogus"], "unknown argument --bogus"),
            (["garbage"], "unknown argument garbage"),
            (["--data"], "--data needs a value"),
            (["--data="], "--data needs a value"),
            (["--data", "--server", "https://h"], "--data needs a value"),
            (["--server", "http://"], "not the address of a server"),
            (["--server=https://:1"], "not the address of a server"),
            (["--server", "example.org"], "not the address of a server"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                result = run([str(self.folder / "play")] + arguments)
                self.assertEqual(result.returncode, 2)
                self.assertIn(message, result.stderr)
                self.assertFalse(marker.exists(), "packages were installed")
        for arguments in (["--data", "d", "--server=https://h:8443"], ["blorvy://sign-on?x"]):
            with self.subTest(accepted=arguments):
                result = run([str(self.folder / "play")] + arguments)
                self.assertTrue(marker.exists())
                marker.unlink()


class FirstAccount(Folder):
    """Runs a copy of a start-up command beside the real account server and a stand-in for the game."""

    def place(self, folder, command, source):
        self.bin = folder / "bin"
        self.bin.mkdir(parents=True)
        shutil.copy(source, self.bin / command)
        os.symlink(BUILD / "blorvy-server", self.bin / "blorvy-server")
        self.started = folder / "started"
        self.script(self.bin / "blorvy", f'echo "$@" > {self.started}\n')
        return self.bin / command

    def accounts(self, data):
        return run([str(BUILD / "blorvy-server"), "--data", str(data), "list"]).stdout


class PlayAsksAgainForWhatWasWrong(FirstAccount):
    def test_differing_passwords_ask_for_the_password_again(self):
        self.place(self.folder, "play", SOURCE / "play")
        shutil.move(self.bin / "play", self.folder / "play")
        (self.folder / "build").mkdir()
        (self.folder / "build/build.ninja").touch()
        for name in ("blorvy", "blorvy-server"):
            os.symlink(self.bin / name, self.folder / "build" / name)
        self.script(self.folder / "tools/install-packages", "exit 0\n")
        self.script(self.folder / "tools-on-path/cmake", "exit 0\n")

        answers = [
            ("e-mail address", "parent@home.example"),
            ("password", "one thing"),
            ("once more", "another"),
            ("differ", None),
            ("password", ""),
            ("once more", ""),
            ("type a password", None),
            ("password", "three little puxes"),
            ("once more", "three little puxes"),
            ("child's name", "Robin"),
            ("girl or a boy", "b"),
        ]
        environment = dict(os.environ, PATH=f"{self.folder / 'tools-on-path'}:{os.environ['PATH']}")
        data = self.folder / "data"
        seen = self.converse([str(self.folder / "play"), "--data", str(data)], environment, answers)
        self.assertNotIn("e-mail address", seen.split("differ", 1)[1], "asked for the e-mail again")
        self.assertIn("parent@home.example\n  Robin (M, en-US), recording on", self.accounts(data))
        self.assertTrue(self.started.exists())

    def converse(self, command, environment, answers):
        """Answers each awaited text on a terminal, or only waits for it; returns all that was shown."""
        pid, terminal = pty.fork()
        if pid == 0:
            os.execve(command[0], command, environment)
        shown, unread = "", ""
        finished = False
        try:
            for awaited, answer in answers:
                deadline = time.monotonic() + 30
                while awaited not in unread:
                    self.assertLess(time.monotonic(), deadline, f"waited for {awaited!r}; saw {shown + unread!r}")
                    if select.select([terminal], [], [], 1)[0]:
                        unread += os.read(terminal, 4096).decode(errors="replace")
                end = unread.index(awaited) + len(awaited)
                shown, unread = shown + unread[:end], unread[end:]
                if answer is not None:
                    os.write(terminal, (answer + "\n").encode())
            while True:
                try:
                    chunk = os.read(terminal, 4096)
                except OSError:
                    break
                if not chunk:
                    break
                unread += chunk.decode(errors="replace")
            finished = True
        finally:
            if not finished:
                os.kill(pid, signal.SIGKILL)
            _, status = os.waitpid(pid, 0)
        shown += unread
        self.assertEqual(os.waitstatus_to_exitcode(status), 0, shown)
        return shown


if __name__ == "__main__":
    BUILD, SOURCE = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
    unittest.main(argv=sys.argv[:1], verbosity=2)
