#!/usr/bin/env python3
"""The commands that a family types or that the desktop's menu runs: their arguments are checked before any work, and
the first account is made from the terminal's questions or from dialogs, whichever way a parent answers them.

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

    def test_the_bench_refuses_scenes_that_it_cannot_find(self):
        result = run([str(BUILD / "blorvy-bench"), "--quick", "--scenes", "NoSuchScene"])
        self.assertNotEqual(result.returncode, 0)
        self.assertIn('No scene that can be played has "NoSuchScene" in its name', result.stderr)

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


class Builds(Folder):
    """The build that ./play makes for a family, and those that ./check makes for the tests and the sanitizers."""

    def test_the_release_is_optimised_without_the_library_checks_that_the_tests_and_sanitizers_keep(self):
        cases = [
            ("release", ["-DCMAKE_BUILD_TYPE=Release", "-DBLORVY_TESTS=OFF"], "-O2", False),
            ("release with the tests", ["-DCMAKE_BUILD_TYPE=Release", "-DBLORVY_TESTS=ON"], "-O2", True),
            ("sanitizers", ["-DCMAKE_BUILD_TYPE=Sanitize", "-DBLORVY_TESTS=OFF"], None, True),
        ]
        for name, options, optimised, checked in cases:
            with self.subTest(build=name):
                build = self.folder / name.replace(" ", "-")
                command = ["cmake", "-S", str(SOURCE), "-B", str(build), "-G", "Ninja", "--log-level=ERROR"] + options
                configured = subprocess.run(command, capture_output=True, text=True, timeout=240)
                self.assertEqual(configured.returncode, 0, configured.stderr)
                commands = json.loads((build / "compile_commands.json").read_text())
                # The rules of a game, which are the game's own code.
                game = next(c["command"].split() for c in commands if "/src/games/" in c["file"])
                if optimised:
                    self.assertIn(optimised, game)
                    self.assertNotIn("-O1", game)
                self.assertEqual("-D_GLIBCXX_ASSERTIONS" in game, checked)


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


FAKE_ZENITY = """#!/usr/bin/env python3
import json, sys
queue, log = sys.argv[0] + ".answers", sys.argv[0] + ".log"
kind = next(a for a in sys.argv[1:] if a in ("--info", "--error", "--entry", "--forms", "--list"))
text = sys.argv[sys.argv.index("--text") + 1] if "--text" in sys.argv else ""
open(log, "a").write(kind + " " + text.replace("\\n", " ") + "\\n")
if kind in ("--info", "--error"):
    sys.exit(0)
answers = json.load(open(queue))
answer = answers.pop(0)
json.dump(answers, open(queue, "w"))
if answer is None:
    sys.exit(1)
print(answer)
"""


class MenuLauncher(FirstAccount):
    """The desktop entry's launcher, with a stand-in for zenity that gives the answers of a list, None for Cancel, and
    notes each dialog."""

    def launch(self, folder, answers, arguments=(), account=False):
        launcher = self.place(folder, "blorvy-start", SOURCE / "packaging/blorvy-start")
        zenity = folder / "dialogs/zenity"
        zenity.parent.mkdir()
        zenity.write_text(FAKE_ZENITY)
        zenity.chmod(0o755)
        Path(f"{zenity}.answers").write_text(json.dumps(answers))
        if account:
            subprocess.run([str(BUILD / "blorvy-server"), "--data", str(folder / "blorvy"), "add-account",
                            "a@b.example"], input="pw\n", text=True, check=True, capture_output=True)
        environment = dict(os.environ, PATH=f"{zenity.parent}:{os.environ['PATH']}", XDG_DATA_HOME=str(folder))
        result = run([str(launcher)] + list(arguments), environment)
        log = Path(f"{zenity}.log")
        self.dialogs = log.read_text().splitlines() if log.exists() else []
        self.left = json.loads(Path(f"{zenity}.answers").read_text())
        return result

    def test_makes_the_account_from_the_dialogs_and_starts_the_game(self):
        cases = [
            ("a girl", ["parent@home.example", "secret\tsecret", "Luz", "girl"], "Luz (F, en-US)", []),
            (
                "passwords that differ or are empty, a name that is refused",
                ["parent@home.example", "secret\tother", "\t", "a\tb\tc", "secret\tsecret", "", "Ro<b>", "girl", "Robin",
                 "boy"],
                "Robin (M, en-US)",
                ["The two passwords differ", "Please type a password", "The two passwords differ",
                 "Please type your child's name", "&lt; &gt;"],
            ),
        ]
        for number, (case, answers, learner, errors) in enumerate(cases):
            with self.subTest(case):
                folder = self.folder / str(number)
                result = self.launch(folder, answers, ["blorvy://sign-on"])
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertIn(f"parent@home.example\n  {learner}, recording on", self.accounts(folder / "blorvy"))
                self.assertEqual(self.started.read_text().strip(), "blorvy://sign-on")
                self.assertEqual(self.left, [])
                self.assertEqual(sum("e-mail address:" in line for line in self.dialogs), 1, self.dialogs)
                shown = [line for line in self.dialogs if line.startswith("--error")]
                self.assertEqual(len(shown), len(errors), shown)
                for line, error in zip(shown, errors):
                    self.assertIn(error, line)
                self.assertIn("parent@home.example", self.dialogs[-1], "how to sign in")

    def test_a_parent_who_cancels_is_told_what_to_run_and_nothing_starts(self):
        for number, answers in enumerate(([None], ["parent@home.example", None], ["parent@home.example", "a\ta", None])):
            with self.subTest(answers=answers):
                result = self.launch(self.folder / str(number), answers)
                self.assertEqual(result.returncode, 1)
                self.assertFalse(self.started.exists())
                self.assertIn("blorvy-server add-account", self.dialogs[-1])

    def test_an_account_or_another_server_starts_the_game_without_a_dialog(self):
        for number, (arguments, account) in enumerate(((["--server", "https://school.example"], False), ([], True))):
            with self.subTest(arguments=arguments):
                result = self.launch(self.folder / str(number), [], arguments, account)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertTrue(self.started.exists())
                self.assertEqual(self.dialogs, [])


class Package(Folder):
    """The steps with which the package stores the files that the bake shares between paths once."""

    def test_files_that_the_bake_shares_are_installed_once(self):
        baked, installed = self.folder / "baked", self.folder / "installed"
        (baked / "sounds/en").mkdir(parents=True)
        (baked / "sounds/en/cat.ogg").write_bytes(b"miaow" * 100)
        os.link(baked / "sounds/en/cat.ogg", baked / "sounds/cat.ogg")
        os.link(baked / "sounds/en/cat.ogg", baked / "a cat.ogg")
        (baked / "dog.ogg").write_bytes(b"woof")
        shutil.copytree(baked, installed)
        subprocess.run(["bash", str(SOURCE / "packaging/link-duplicates"), str(baked), str(installed)], check=True)

        kept = [path for path in installed.rglob("*") if path.is_file() and not path.is_symlink()]
        self.assertEqual(sorted(path.name for path in kept), ["a cat.ogg", "dog.ogg"])
        for link in ("sounds/cat.ogg", "sounds/en/cat.ogg"):
            self.assertTrue((installed / link).is_symlink())
            self.assertFalse(os.readlink(installed / link).startswith("/"), "a link that leaves the package")
            self.assertEqual((installed / link).read_bytes(), b"miaow" * 100)

    def test_the_installed_size_counts_a_link_as_dpkg_does(self):
        root = self.folder / "root"
        (root / "DEBIAN").mkdir(parents=True)
        (root / "usr/share/game").mkdir(parents=True)
        (root / "usr/share/game/big").write_bytes(b"x" * 100 * 1024)
        for number in range(50):
            os.symlink("big", root / f"usr/share/game/link{number}")
        (root / "DEBIAN/control").write_text("Package: game\nVersion: 1\nArchitecture: all\nMaintainer: A <a@b.example>\n"
                                             "Installed-Size: 5100\nDescription: a game\n")
        package = self.folder / "game.deb"
        run(["dpkg-deb", "--root-owner-group", "-Zgzip", "--build", str(root), str(package)])
        subprocess.run(["bash", str(SOURCE / "packaging/installed-size"), str(package)], check=True)
        size = int(run(["dpkg-deb", "-f", str(package), "Installed-Size"]).stdout)
        # The file's 100 KiB, and one for each link and for each of the four folders ./, usr, share and game.
        self.assertEqual(size, 100 + 50 + 4)
        self.assertIn("link49 -> big", run(["dpkg-deb", "-c", str(package)]).stdout)


if __name__ == "__main__":
    BUILD, SOURCE = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
    unittest.main(argv=sys.argv[:1], verbosity=2)
