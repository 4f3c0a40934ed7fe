#!/usr/bin/env python3
"""A data folder on a read-only file system, or one that may not be written: what only reads works, and the game and
the server refuse in words, changing nothing.

The folder is bind-mounted read-only in a mount namespace of this test's own, so that it needs no privileges of the
machine; where the system allows no such namespace, the test is skipped. The folder that may not be written is one
whose owner took away the right to write it: as root the test runs the programs as nobody, whom it hands the folder.
"""

import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

SKIPPED = 77
EMAIL, PASSWORD = "parent@example.org", "three little puxes"


def run(*command, **options):
    return subprocess.run(command, capture_output=True, text=True, timeout=60, **options)


SOURCE = Path(__file__).resolve().parents[2]
BUILD = Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else Path("build")


def main():
    server, game = BUILD / "blorvy-server", BUILD / "blorvy"
    if os.environ.get("BLORVY_READ_ONLY_TEST") != "inside":
        failures = check_unwritable(server, game)
        for failure in failures:
            print("FAILED", failure)
        if failures:
            return 1
        if not shutil.which("unshare") or run("unshare", "-rm", "true").returncode != 0:
            print("no mount namespace can be made here")
            return SKIPPED
        env = dict(os.environ, BLORVY_READ_ONLY_TEST="inside")
        return subprocess.run(["unshare", "-rm", sys.executable, *sys.argv], env=env).returncode

    with tempfile.TemporaryDirectory() as work:
        written, mounted = Path(work, "written"), Path(work, "mounted")
        mounted.mkdir()
        assert run(server, "--data", written, "add-account", EMAIL, input=PASSWORD + "\n").returncode == 0
        assert run(server, "--data", written, "add-learner", EMAIL, "Sam").returncode == 0
        before = {path.name: hashlib.sha256(path.read_bytes()).hexdigest() for path in written.iterdir()}
        assert run("mount", "--bind", "-o", "ro", written, mounted).returncode == 0
        try:
            failures = check(server, game, mounted)
            after = {path.name: hashlib.sha256(path.read_bytes()).hexdigest() for path in mounted.iterdir()}
            if after != before:
                failures.append(f"the folder changed: {before} to {after}")
        finally:
            run("umount", mounted)
        for failure in failures:
            print("FAILED", failure)
        return 1 if failures else 0


def check(server, game, mounted):
    failures = []
    listed = run(server, "--data", mounted, "list")
    if listed.returncode != 0 or EMAIL not in listed.stdout or "Sam" not in listed.stdout:
        failures.append(f"list: {listed.returncode} {listed.stdout!r} {listed.stderr!r}")
    for command in ([server, "--data", mounted, "--help"], [server, "--data", mounted, "--version"],
                    [game, "--data", mounted, "--version"], [game, "--data", mounted, "--help"]):
        answered = run(*command)
        if answered.returncode != 0:
            failures.append(f"{command[-1]}: {answered.returncode} {answered.stderr!r}")
    failures += refusals(server, mounted, "Read-only file system")
    # Refused before any window opens: a family that cannot save is told so, not left to play for nothing.
    played = run(game, "--data", mounted, env=dict(os.environ, DISPLAY="", WAYLAND_DISPLAY=""))
    if played.returncode == 0 or "cannot be written" not in played.stderr or "progress" not in played.stderr:
        failures.append(f"game: {played.returncode} {played.stderr!r}")
    fresh = run(server, "--data", mounted / "none", "list")
    if fresh.returncode == 0 or "Read-only" not in fresh.stderr:
        failures.append(f"list of a folder that cannot be made: {fresh.returncode} {fresh.stderr!r}")
    failures += check_launcher(mounted)
    return failures


def refusals(server, folder, reason, as_user=()):
    """What would write is refused at once, saying why."""
    failures = []
    for command in (["add-account", "other@example.org"], ["add-learner", EMAIL, "Kim"], ["serve", "--port", "0"]):
        refused = run(*as_user, server, "--data", folder, *command, input=PASSWORD + "\n")
        if refused.returncode == 0 or f"cannot be written ({reason})" not in refused.stderr:
            failures.append(f"{command[0]}: {refused.returncode} {refused.stderr!r}")
    return failures


def check_unwritable(server, game):
    """A folder that may not be written, on a file system that may: the same as a read-only one."""
    with tempfile.TemporaryDirectory() as work:
        folder = Path(work, "data")
        assert run(server, "--data", folder, "add-account", EMAIL, input=PASSWORD + "\n").returncode == 0
        assert run(server, "--data", folder, "add-learner", EMAIL, "Sam").returncode == 0
        as_user = ()
        if os.geteuid() == 0:  # root may write anywhere
            as_user = ("setpriv", "--reuid", "65534", "--regid", "65534", "--clear-groups")
            for path in (Path(work), folder, *folder.iterdir()):
                os.chown(path, 65534, 65534)
        before = {path.name: hashlib.sha256(path.read_bytes()).hexdigest() for path in folder.iterdir()}
        folder.chmod(0o555)
        failures = []
        try:
            listed = run(*as_user, server, "--data", folder, "list")
            if listed.returncode != 0 or EMAIL not in listed.stdout or "Sam" not in listed.stdout:
                failures.append(f"list of a folder that may not be written: {listed.returncode} {listed.stderr!r}")
            failures += refusals(server, folder, "Permission denied", as_user)
            played = run(*as_user, game, "--data", folder, env=dict(os.environ, DISPLAY="", WAYLAND_DISPLAY=""))
            if played.returncode == 0 or "cannot be written (Permission denied)" not in played.stderr:
                failures.append(f"game in a folder that may not be written: {played.returncode} {played.stderr!r}")
            after = {path.name: hashlib.sha256(path.read_bytes()).hexdigest() for path in folder.iterdir()}
            if after != before:
                failures.append(f"the folder that may not be written changed: {before} to {after}")
        finally:
            folder.chmod(0o755)
    return failures


def check_launcher(mounted):
    """The menu's launcher says so in a dialog, with accounts in the folder and without."""
    failures = []
    with tempfile.TemporaryDirectory() as work:
        folder = Path(work)
        launcher = folder / "blorvy-start"
        shutil.copy(SOURCE / "packaging/blorvy-start", launcher)
        for name in ("blorvy", "blorvy-server"):
            (folder / name).symlink_to(BUILD / name)
        (folder / "dialogs").mkdir()
        zenity = folder / "dialogs/zenity"
        zenity.write_text('#!/bin/sh\nprintf "%s\\n" "$*" >>"$0.log"\n')
        zenity.chmod(0o755)
        environment = dict(os.environ, PATH=f"{zenity.parent}:{os.environ['PATH']}", XDG_CONFIG_HOME=str(folder),
                           XDG_CONFIG_DIRS=str(folder))
        for data in (mounted, mounted / "none"):
            Path(f"{zenity}.log").unlink(missing_ok=True)
            started = run(launcher, "--data", data, env=environment)
            said = Path(f"{zenity}.log").read_text() if Path(f"{zenity}.log").exists() else ""
            told = ("cannot write" in said or "cannot be written" in said) and "progress" in said
            if started.returncode == 0 or "--error" not in said or not told or "cannot read its accounts" in said:
                failures.append(f"launcher on {data}: {started.returncode} {said!r} {started.stderr!r}")
    return failures


if __name__ == "__main__":
    sys.exit(main())
