#!/usr/bin/env python3
"""The commands that a family types or that the desktop's menu runs: their arguments are checked before any work, and
the first account is made from the terminal's questions or from dialogs, whichever way a parent answers them.

Usage: commands_test.py BUILD_FOLDER SOURCE_FOLDER
"""

import json
import os
import pty
import re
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

    def test_each_program_tells_its_version_and_does_nothing_else(self):
        version = re.search(r"CMAKE_PROJECT_VERSION:STATIC=(\S+)", (BUILD / "CMakeCache.txt").read_text()).group(1)
        (self.folder / "bin").mkdir()
        shutil.copy(SOURCE / "packaging/blorvy-start", self.folder / "bin")
        for name in ("blorvy", "blorvy-server"):
            os.symlink(BUILD / name, self.folder / "bin" / name)
        environment = dict(os.environ, XDG_DATA_HOME=str(self.folder / "data"), PATH="/usr/bin:/bin")
        for name in ("blorvy", "blorvy-server", "blorvy-start"):
            with self.subTest(name):
                result = run([str(self.folder / "bin" / name), "--version"], environment)
                self.assertEqual((result.returncode, result.stdout), (0, f"{name} {version}\n"), result.stderr)
                self.assertFalse((self.folder / "data").exists(), "work was done")

    def test_a_link_that_the_game_does_not_know_is_named(self):
        result = run([str(BUILD / "blorvy"), "--data", str(self.folder / "data"), "blorvy://nothing?at=all"])
        self.assertEqual(result.returncode, 1)
        self.assertIn("The link blorvy://nothing?at=all is not one that Blorvy Puxes knows", result.stderr)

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


class Start(Folder):
    def test_a_first_start_warns_of_nothing_that_is_as_it_should_be(self):
        if not os.environ.get("DISPLAY"):
            self.skipTest("this needs a display")
        environment = dict(os.environ, BLORVY_VERBOSE="1")
        game = subprocess.Popen([str(BUILD / "blorvy"), "--data", str(self.folder / "data")], env=environment,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        seen, deadline = "", time.monotonic() + 90
        try:
            # Until the answer to the version check, which is empty when the version is fine.
            while time.monotonic() < deadline:
                if re.search(r"checkversion\n(.*\n)?Response:", seen):
                    # What is said of the answer follows it.
                    deadline = min(deadline, time.monotonic() + 2)
                if select.select([game.stderr], [], [], 1)[0]:
                    line = game.stderr.readline()
                    if not line:
                        break
                    seen += line
        finally:
            game.kill()
            game.wait()
        self.assertRegex(seen, r"checkversion\n(.*\n)?Response:")
        self.assertNotIn("No response returned", seen)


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
        # BLORVY_REFUSE=STATUS:TEXT has it end as the game ends on what stops it at once.
        refusal = 'if [ -n "${BLORVY_REFUSE:-}" ]; then echo "${BLORVY_REFUSE#*:}" >&2; exit "${BLORVY_REFUSE%%:*}"; fi'
        self.script(self.bin / "blorvy", f'{refusal}\necho "$@" > {self.started}\n')
        return self.bin / command

    def accounts(self, data):
        return run([str(BUILD / "blorvy-server"), "--data", str(data), "list"]).stdout


class PlayAsksAgainForWhatWasWrong(FirstAccount):
    def setUp(self):
        super().setUp()
        self.place(self.folder, "play", SOURCE / "play")
        shutil.move(self.bin / "play", self.folder / "play")
        (self.folder / "build").mkdir()
        (self.folder / "build/build.ninja").touch()
        for name in ("blorvy", "blorvy-server"):
            os.symlink(self.bin / name, self.folder / "build" / name)
        self.script(self.folder / "tools/install-packages", "exit 0\n")
        self.script(self.folder / "tools-on-path/cmake", "exit 0\n")
        self.environment = dict(os.environ, PATH=f"{self.folder / 'tools-on-path'}:{os.environ['PATH']}")
        self.data = self.folder / "data"
        self.command = [str(self.folder / "play"), "--data", str(self.data)]

    def test_differing_passwords_ask_for_the_password_again(self):
        answers = [
            ("e-mail address", ""),
            ("Please type your e-mail", None),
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
            ("Korean? [e/s/k]", "s"),
        ]
        seen = self.converse(self.command, self.environment, answers)
        self.assertNotIn("e-mail address", seen.split("differ", 1)[1], "asked for the e-mail again")
        self.assertIn("parent@home.example\n  Robin (M, es-MX), recording on", self.accounts(self.data))
        self.assertTrue(self.started.exists())

    def test_a_closed_terminal_leaves_no_account_without_a_child_and_the_next_start_asks_for_one(self):
        answers = [("e-mail address", "parent@home.example"), ("password", "pw"), ("once more", "pw"),
                   ("child's name", "\x04")]
        self.converse(self.command, self.environment, answers, status=1)
        self.assertEqual(self.accounts(self.data), "")
        self.assertFalse(self.started.exists())

        subprocess.run([str(BUILD / "blorvy-server"), "--data", str(self.data), "add-account", "a@b.example"],
                       input="pw\n", text=True, check=True, capture_output=True)
        answers = [("a@b.example has no child yet", None), ("child's name", "Luz"), ("girl or a boy", "g"),
                   ("[e/s/k]", "k")]
        self.converse(self.command, self.environment, answers)
        self.assertIn("a@b.example\n  Luz (F, ko-KR), recording on", self.accounts(self.data))
        self.assertTrue(self.started.exists())

    def converse(self, command, environment, answers, status=0):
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
                    os.write(terminal, (answer if answer == "\x04" else answer + "\n").encode())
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
            _, exited = os.waitpid(pid, 0)
        shown += unread
        self.assertEqual(os.waitstatus_to_exitcode(exited), status, shown)
        return shown


FAKE_ZENITY = r"""#!/usr/bin/env python3
import json, re, sys
queue, log = sys.argv[0] + ".answers", sys.argv[0] + ".log"
kind = next(a for a in sys.argv[1:] if a in ("--info", "--error", "--entry", "--forms", "--list"))
text = sys.argv[sys.argv.index("--text") + 1] if "--text" in sys.argv else ""
# zenity reads the escapes of C in its texts before their markup.
text = re.sub(r"\\(.)", lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), text)
rows = sys.argv[sys.argv.index("--column") :] if "--column" in sys.argv else []
open(log, "a").write(json.dumps([kind, text, rows]) + "\n")
answers = json.load(open(queue))
if not answers:
    sys.exit(5)
answer = answers.pop(0)
json.dump(answers, open(queue, "w"))
if answer is None:
    sys.exit(1)
if kind not in ("--info", "--error"):
    print(answer)
"""

# The answers to the first start's dialogs, in turn: "ok" for a message, None where the parent closes it.
FIRST_START = ["ok", "parent@home.example", "secret", "secret", "Luz", "girl", "es-MX", "ok"]


class MenuLauncher(FirstAccount):
    """The desktop entry's launcher, with a stand-in for zenity that gives the answers of a list, None for Cancel or
    for closing the dialog, and notes each dialog."""

    def launch(self, folder, answers, arguments=(), accounts=(), environment=None):
        launcher = self.place(folder, "blorvy-start", SOURCE / "packaging/blorvy-start")
        zenity = folder / "dialogs/zenity"
        zenity.parent.mkdir()
        zenity.write_text(FAKE_ZENITY)
        zenity.chmod(0o755)
        Path(f"{zenity}.answers").write_text(json.dumps(answers))
        self.data = folder / "blorvy"
        for email, *learners in accounts:
            subprocess.run([str(BUILD / "blorvy-server"), "--data", str(self.data), "add-account", email],
                           input="pw\n", text=True, check=True, capture_output=True)
            for learner in learners:
                subprocess.run([str(BUILD / "blorvy-server"), "--data", str(self.data), "add-learner", email, learner],
                               check=True, capture_output=True)
        environment = dict(os.environ, PATH=f"{zenity.parent}:{os.environ['PATH']}", XDG_DATA_HOME=str(folder),
                           XDG_CONFIG_HOME=str(folder / "config"), XDG_CONFIG_DIRS=str(folder / "etc"),
                           **(environment or {}))
        result = run([str(launcher)] + list(arguments), environment)
        log = Path(f"{zenity}.log")
        self.dialogs = [json.loads(line) for line in log.read_text().splitlines()] if log.exists() else []
        self.texts = [text for _, text, _ in self.dialogs]
        self.left = json.loads(Path(f"{zenity}.answers").read_text())
        self.assertFamilyIsAsSaid(result)
        return result

    def assertFamilyIsAsSaid(self, result):
        """A child said to be ready is there, and the game starts on its own server only with a child everywhere."""
        listed = self.accounts(self.data) if (self.data / "accounts.db").exists() else ""
        for text in self.texts:
            if "is ready" in text or "is added" in text:
                said = re.search(r"(?:let |^)(\S+) (?:touch|is ready|is added)", text).group(1)
                self.assertIn(f"  {said} (", listed, text)
        if self.started.exists() and "--server" not in self.started.read_text():
            self.assertEqual(childless(listed), [], listed)

    def test_makes_the_account_with_its_first_child_and_starts_the_game(self):
        cases = [
            ("a Spanish girl", FIRST_START, "Luz (F, es-MX)", []),
            (
                "an empty and a wrong e-mail, passwords that differ or are empty, names that are empty or refused",
                ["ok", "", "ok", "a\\b@home", "ok", "parent@home.example", "secret", "other", "ok", "", "", "ok",
                 "secret", "secret", "", "ok", "Ro<b>", "boy", "en-US", "ok", "Robin", "boy", "ko-KR", "ok"],
                "Robin (M, ko-KR)",
                ["Please type your e-mail address", 'any of * : " \\ /', "The two passwords differ",
                 "Please type a password", "Please type your child's name", "&lt; &gt;"],
            ),
        ]
        for number, (case, answers, learner, errors) in enumerate(cases):
            with self.subTest(case):
                folder = self.folder / str(number)
                result = self.launch(folder, answers, ["blorvy://sign-on"])
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(self.accounts(folder / "blorvy"), f"parent@home.example\n  {learner}, recording on\n")
                self.assertEqual(self.started.read_text().strip(), "blorvy://sign-on")
                self.assertEqual(self.left, [])
                shown = [text for kind, text, _ in self.dialogs if kind == "--error"]
                self.assertEqual(len(shown), len(errors), shown)
                for text, error in zip(shown, errors):
                    self.assertIn(error, text)
                # A wrong e-mail is said before any password is asked for.
                if errors:
                    self.assertNotIn("password", " ".join(self.texts[: self.texts.index(shown[0]) + 1]))
                self.assertIn("parent@home.example", self.texts[-1], "how to sign in")

    def test_closing_any_dialog_leaves_no_account_without_a_child_and_says_what_was_made(self):
        for closed in range(len(FIRST_START)):
            with self.subTest(closed=closed):
                result = self.launch(self.folder / str(closed), FIRST_START[:closed] + [None])
                if closed == len(FIRST_START) - 1:
                    # Only the last message, that the account is ready.
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertTrue(self.started.exists())
                    continue
                self.assertEqual(result.returncode, 1)
                self.assertFalse(self.started.exists())
                self.assertEqual(self.accounts(self.data), "")
                self.assertIn("No account was made", self.texts[-1])
                self.assertIn("blorvy-server add-account", self.texts[-1])

    def test_an_account_without_a_child_is_asked_for_one(self):
        answers = ["Sam", "boy", "en-US", "ok"]
        for closed in range(len(answers) + 1):
            with self.subTest(closed=closed):
                given = answers[:closed] + [None] if closed < len(answers) else answers
                result = self.launch(self.folder / str(closed), given, accounts=[("a@b.example",)])
                self.assertIn("a@b.example has no child yet", self.texts[0])
                if closed >= len(answers) - 1:
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertIn("Sam (M, en-US)", self.accounts(self.data))
                    self.assertTrue(self.started.exists())
                else:
                    self.assertEqual(result.returncode, 1)
                    self.assertFalse(self.started.exists())
                    self.assertIn("has no child yet", self.texts[-1])
                    self.assertIn("blorvy-server add-learner a@b.example", self.texts[-1])
                    self.assertNotIn("add-account", self.texts[-1])

    def test_a_brother_or_sister_is_added_to_the_account_that_the_parent_picks(self):
        cases = [
            ("one account", [("a@b.example", "Sam")], ["Mia", "girl", "ko-KR", "ok"], "a@b.example", True),
            ("two accounts", [("a@b.example", "Sam"), ("c@d.example", "Lee")],
             ["c@d.example", "Mia", "girl", "ko-KR", "ok"], "c@d.example", True),
            ("closed", [("a@b.example", "Sam")], ["Mia", None], None, False),
        ]
        for number, (case, accounts, answers, email, started) in enumerate(cases):
            with self.subTest(case):
                result = self.launch(self.folder / str(number), answers, ["--add-child"], accounts)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(self.left, [])
                self.assertEqual(self.started.exists(), started)
                if started:
                    self.assertNotIn("--add-child", self.started.read_text())
                listed = self.accounts(self.data)
                if email:
                    self.assertIn(f"{email}\n  {'Lee' if email == 'c@d.example' else 'Sam'} (M, en-US)\n"
                                  "  Mia (F, ko-KR), recording on", listed)
                else:
                    self.assertNotIn("Mia", listed)

    def test_a_damaged_database_is_said_first_and_left_as_it_is(self):
        folder = self.folder / "damaged"
        (folder / "blorvy").mkdir(parents=True)
        damage = b"SQLite format 3\0" + bytes(range(256)) * 8
        (folder / "blorvy/accounts.db").write_bytes(damage)
        result = self.launch(folder, ["ok"])
        self.assertEqual(result.returncode, 1)
        self.assertEqual([kind for kind, _, _ in self.dialogs], ["--error"])
        self.assertIn("cannot read its accounts", self.texts[0])
        self.assertIn("accounts.db", self.texts[0])
        self.assertEqual((folder / "blorvy/accounts.db").read_bytes(), damage)
        self.assertFalse(self.started.exists())

    def test_a_class_server_set_for_the_computer_or_the_user_is_used_without_a_dialog(self):
        cases = [
            ("for the computer", {"etc/blorvy/server": "# the class\nhttps://class.example:8443\n"}, [],
             "--server https://class.example:8443"),
            ("for the user", {"etc/blorvy/server": "https://other.example\n",
                              "config/blorvy/server": "https://class.example:8443"}, [],
             "--server https://class.example:8443"),
            ("in the game's preferences", {"blorvy/preferences.json": '{\n  "serverurl": "https://class.example"\n}'},
             [], ""),
            ("named when started", {"etc/blorvy/server": "https://other.example\n"},
             ["--server", "https://class.example"], "--server https://class.example"),
        ]
        for number, (case, files, arguments, passed) in enumerate(cases):
            with self.subTest(case):
                folder = self.folder / str(number)
                for name, text in files.items():
                    (folder / name).parent.mkdir(parents=True, exist_ok=True)
                    (folder / name).write_text(text)
                result = self.launch(folder, [], arguments)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(self.dialogs, [])
                self.assertEqual(self.started.read_text().strip(), passed)
                self.assertFalse((folder / "blorvy/accounts.db").exists())

    def test_what_stops_the_game_at_once_is_shown_in_a_dialog(self):
        cases = [
            ("a link that it does not know", ["blorvy://nothing"], 1, "blorvy: blorvy://nothing is not a link that...",
             "is not a link"),
            ("an address that is not a server", [], 105, "--server: not an http(s) address", "not an http(s) address"),
        ]
        for number, (case, arguments, status, said, shown) in enumerate(cases):
            with self.subTest(case):
                folder = self.folder / str(number)
                (folder / "etc/blorvy").mkdir(parents=True)
                (folder / "etc/blorvy/server").write_text("https://class.example")
                result = self.launch(folder, ["ok"], arguments, [("a@b.example", "Sam")],
                                     {"BLORVY_REFUSE": f"{status}:{said}"})
                self.assertEqual(result.returncode, status)
                self.assertIn(said, result.stderr)
                self.assertEqual(len(self.dialogs), 1)
                self.assertEqual(self.dialogs[0][0], "--error")
                self.assertIn(shown, self.texts[0])
                self.assertIn("etc/blorvy/server", self.texts[0])


def childless(listed):
    accounts = re.split(r"\n(?=\S)", listed.strip()) if listed.strip() else []
    return [account for account in accounts if "\n  " not in account]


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

    def test_each_library_that_is_installed_names_those_that_it_needs(self):
        libraries = [path for path in (BUILD / "web-stand-ins").glob("*.so") if not path.is_symlink()]
        self.assertGreaterEqual(len(libraries), 2)
        for library in libraries:
            with self.subTest(library.name):
                dynamic = run(["readelf", "--dynamic", str(library)]).stdout
                self.assertIn("Shared library: [libc.so.6]", dynamic)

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
