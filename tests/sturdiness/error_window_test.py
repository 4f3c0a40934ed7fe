#!/usr/bin/env python3
"""Started with nobody at a terminal, as from a desktop's icon, a game that refuses to start says why in a window too.

Each refusal is shown in a window with a button that closes it, in the language of the last learner, and the game
ends with an error once it is closed; at a terminal, with BLORVY_NO_ERROR_WINDOW set, or through the menu's launcher,
which shows the refusal itself, it ends at once. A display of the test's own is started; where there is no Xvfb or
xdotool or xprop, the test is skipped. BLORVY_SHOTS=DIR keeps a picture of each window, where ImageMagick's import is there.

The damaged accounts.db, which the game finds only once it runs many threads, is refused by 20 games side by side
too, each on a display of its own, as a busy computer would show it: every window must come and close.
"""

import hashlib
import os
import pty
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

SKIPPED = 77
SIDE_BY_SIDE = 20
SOURCE = Path(__file__).resolve().parents[2]
BUILD = Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else Path("build")
EMAIL, PASSWORD = "parent@example.org", "three little puxes"


def run(*command, **options):
    return subprocess.run(command, capture_output=True, text=True, timeout=60, **options)


def start_display():
    read, write = os.pipe()
    # Without -noreset the server starts afresh each time its last client goes, as each look for windows does, and
    # hangs up on a window that connects meanwhile.
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                             "-noreset"],
                            pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as told:
        number = told.readline().strip()
    return xvfb, f":{number}"


def windows(display):
    """The windows shown, but for the screen's own."""
    found = run("xdotool", "search", "--onlyvisible", "--class", ".*", env=dict(os.environ, DISPLAY=display))
    root = run("xdotool", "search", "--maxdepth", "0", "--class", ".*", env=dict(os.environ, DISPLAY=display))
    return [window for window in found.stdout.split() if window not in root.stdout.split()]


def dialogs(display):
    """The windows shown as dialogs, as a message is: not the game's own, which can show for a moment before it."""
    shown = []
    for window in windows(display):
        kind = run("xprop", "-id", window, "_NET_WM_WINDOW_TYPE", env=dict(os.environ, DISPLAY=display))
        if "_NET_WM_WINDOW_TYPE_DIALOG" in kind.stdout:
            shown.append(window)
    return shown


def content_with_a_flipped_byte(work):
    """The baked content, but for one byte of the lessons' table."""
    content = BUILD / "content"
    if os.environ.get("BLORVY_CONTENT"):
        content = Path(os.environ["BLORVY_CONTENT"])
    damaged = work / "content"
    damaged.mkdir()
    for entry in content.iterdir():
        if entry.name != "dataset.txt":
            (damaged / entry.name).symlink_to(entry)
    table = bytearray((content / "dataset.txt").read_bytes())
    table[len(table) // 2] ^= 0x20
    (damaged / "dataset.txt").write_bytes(table)
    return damaged


def prepare(work):
    """Folders and settings, each refused at the start for a reason of its own."""
    unmade = work / "a file" / "data"
    unmade.parent.write_text("a file where the folder would be")
    spanish = work / "spanish"
    assert run(BUILD / "blorvy-server", "--data", spanish, "add-account", EMAIL, input=PASSWORD + "\n").returncode == 0
    assert run(BUILD / "blorvy-server", "--data", spanish, "add-learner", EMAIL, "Luz").returncode == 0
    (spanish / "preferences.json").write_text('{"lastLanguage": "es"}')
    accounts = spanish / "accounts.db"
    if Path(f"{accounts}-wal").exists():
        raise AssertionError("the server left its log")
    damaged = bytearray(accounts.read_bytes())
    damaged[4096:8192] = bytes(range(256)) * 16
    accounts.write_bytes(damaged)
    fresh = work / "fresh"
    # What the refusal says, and whether it is all that the game says: reading damaged content logs what it found.
    return [
        ("a folder that cannot be made", ["--data", unmade], {}, "cannot be written", True),
        ("damaged accounts, a Spanish learner", ["--data", spanish], {}, "accounts and progress", True),
        ("damaged content", ["--data", fresh], {"BLORVY_CONTENT": str(content_with_a_flipped_byte(work))},
         "dataset.txt", False),
    ]


def check_shown(display, arguments, environment, said, alone, shots, name):
    """The refusal waits in a window until it is closed, and is told on standard error too."""
    failures = []
    # In a group of its own, so that the process that shows the window goes with it when the game is ended.
    game = subprocess.Popen([BUILD / "blorvy", *arguments], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True, env=environment, start_new_session=True)
    try:
        until = time.monotonic() + 30
        shown = []
        while not shown and game.poll() is None and time.monotonic() < until:
            time.sleep(0.2)
            shown = dialogs(display)
        if not shown or game.poll() is not None:
            ended = game.poll()
            if ended is None:
                os.killpg(game.pid, signal.SIGKILL)
                game.wait()
            failures.append(f"{name}: no window (ended with {ended}), said {game.stderr.read()!r}")
            return failures, game
        time.sleep(0.5)
        if game.poll() is not None:
            failures.append(f"{name}: the game ended while its window showed")
        if shots and shutil.which("import"):
            Path(shots).mkdir(parents=True, exist_ok=True)
            run("import", "-window", "root", Path(shots, name.replace(" ", "-") + ".png"),
                env=dict(os.environ, DISPLAY=display))
        # A busy computer may let the first press come before the window reads its keys, as a parent would press again.
        until = time.monotonic() + 10
        while game.poll() is None and time.monotonic() < until:
            for window in dialogs(display):
                run("xdotool", "windowfocus", "--sync", window, "key", "Return", env=dict(os.environ, DISPLAY=display))
            try:
                game.wait(timeout=2)
            except subprocess.TimeoutExpired:
                pass
        if game.poll() is None:
            failures.append(f"{name}: Return did not close the window")
    finally:
        if game.poll() is None:
            os.killpg(game.pid, signal.SIGKILL)
            game.wait()
    told = game.stderr.read()
    lines = told.strip().splitlines() or [""]
    refused = lines[-1].startswith("blorvy: ") and said in lines[-1]
    if game.returncode != 1 or (alone and len(lines) != 1) or not refused:
        failures.append(f"{name}: ended with {game.returncode}, said {told!r}")
    return failures, game


def main():
    if not all(shutil.which(program) for program in ("Xvfb", "xdotool", "xprop")):
        print("no Xvfb, xdotool or xprop")
        return SKIPPED
    failures = []
    xvfb, display = start_display()
    try:
        with tempfile.TemporaryDirectory() as folder:
            work = Path(folder)
            cases = prepare(work)
            accounts = work / "spanish" / "accounts.db"
            before = hashlib.sha256(accounts.read_bytes()).hexdigest()
            base = {key: value for key, value in os.environ.items()
                    if key not in ("BLORVY_NO_ERROR_WINDOW", "WAYLAND_DISPLAY")}
            base["DISPLAY"] = display
            for name, arguments, extra, said, alone in cases:
                found, _ = check_shown(display, arguments, {**base, **extra}, said, alone,
                                       os.environ.get("BLORVY_SHOTS"), name)
                failures += found
            if hashlib.sha256(accounts.read_bytes()).hexdigest() != before:
                failures.append("the damaged accounts.db was changed")
            failures += check_side_by_side(base, work, cases[1])
            failures += check_not_shown(display, base, cases[0][1])
            failures += check_launcher(display, base, work)
    finally:
        xvfb.terminate()
        xvfb.wait()
    for failure in failures:
        print("FAILED", failure)
    return 1 if failures else 0


def check_side_by_side(base, work, case):
    """The same refusal, each on a copy of its folder and a display of its own, every window shown and closed."""
    name, arguments, extra, said, alone = case
    folder = Path(arguments[1])
    failures, lock, displays = [], threading.Lock(), []

    def one(number):
        copy = work / f"side-by-side-{number}"
        shutil.copytree(folder, copy)
        xvfb, display = start_display()
        with lock:
            displays.append(xvfb)
        told = f"{name}, {number + 1} of {SIDE_BY_SIDE} side by side"
        try:
            found, _ = check_shown(display, ["--data", copy], {**base, **extra, "DISPLAY": display}, said, alone,
                                   None, told)
        except Exception as failure:  # a look for windows that hung, say: told with the others
            found = [f"{told}: {failure!r}"]
        with lock:
            failures.extend(found)

    runs = [threading.Thread(target=one, args=(number,)) for number in range(SIDE_BY_SIDE)]
    try:
        for run_ in runs:
            run_.start()
        for run_ in runs:
            run_.join()
    finally:
        for xvfb in displays:
            xvfb.terminate()
            xvfb.wait()
    return failures


def ends_at_once(display, command, environment, stdin, name):
    started = time.monotonic()
    try:
        ended = subprocess.run(command, stdin=stdin, capture_output=True, text=True, env=environment, timeout=20)
    except subprocess.TimeoutExpired:
        return [f"{name}: still waiting after 20 s, with {len(windows(display))} windows"]
    if ended.returncode == 0 or time.monotonic() - started > 10 or windows(display):
        return [f"{name}: ended with {ended.returncode} after {time.monotonic() - started:.1f} s, {ended.stderr!r}"]
    return []


def check_not_shown(display, base, arguments):
    """Where somebody reads the terminal, or another shows the refusal, no window waits."""
    game = [BUILD / "blorvy", *arguments]
    failures = ends_at_once(display, game, {**base, "BLORVY_NO_ERROR_WINDOW": "1"}, subprocess.DEVNULL,
                            "with BLORVY_NO_ERROR_WINDOW")
    terminal, other = pty.openpty()
    try:
        failures += ends_at_once(display, game, base, other, "at a terminal")
    finally:
        os.close(terminal)
        os.close(other)
    return failures


def check_launcher(display, base, work):
    """The menu's launcher shows the game's refusal in a dialog of its own, and the game none."""
    folder = work / "launcher"
    (folder / "dialogs").mkdir(parents=True)
    launcher = folder / "blorvy-start"
    shutil.copy(SOURCE / "packaging/blorvy-start", launcher)
    for name in ("blorvy", "blorvy-server"):
        (folder / name).symlink_to(BUILD / name)
    zenity = folder / "dialogs/zenity"
    zenity.write_text('#!/bin/sh\nprintf "%s\\n" "$*" >>"$0.log"\n')
    zenity.chmod(0o755)
    data = work / "family"
    assert run(BUILD / "blorvy-server", "--data", data, "add-account", EMAIL, input=PASSWORD + "\n").returncode == 0
    assert run(BUILD / "blorvy-server", "--data", data, "add-learner", EMAIL, "Sam").returncode == 0
    environment = {**base, "PATH": f"{zenity.parent}:{base['PATH']}", "XDG_CONFIG_HOME": str(folder),
                   "XDG_CONFIG_DIRS": str(folder)}
    failures = ends_at_once(display, [launcher, "--data", data, "unknown:link"], environment, subprocess.DEVNULL,
                            "through the launcher")
    said = Path(f"{zenity}.log").read_text() if Path(f"{zenity}.log").exists() else ""
    if "--error" not in said or "unknown:link" not in said:
        failures.append(f"the launcher's dialog: {said!r}")
    return failures


if __name__ == "__main__":
    sys.exit(main())
