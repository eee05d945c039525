#!/usr/bin/env python3
"""station-app on a data folder the user cannot write (a read-only disk, a folder handed over
read-only): the app opens on what the folder holds, tells the user at its first save that
changes are not saved ("Changes Not Saved"), and still keeps the folder to one copy.

A first run fills the folder. Then, for the folder with its lock file and for one without
(made before the app kept one), a copy runs on it read-only until its front page shows; a
second copy on it meanwhile ends at once with status 1, saying the app is already running
with that folder. The folder is left as it was.

A last copy runs on a read-only folder that no run has filled, with a HOME that names no
folder, and opens an article: its body shows (the web engine, with no home of its own to make
and none of the user's, did not start, and the body stayed blank without a word). Left out
without Xvfb, which the web engine needs.

root writes anywhere, so as root the copies run without the capability that lets it
(setpriv); where that cannot be dropped the test is skipped (status 77).

usage: read_only_data.py APP WORK_DIR
"""
import os
import shutil
import stat
import subprocess
import sys

from app_log import ended_status, wait_for_text
from work_root import work_folder

# Generous bounds: only a run that never gets there meets them (a sanitizer build on a
# loaded machine takes many times its usual time).
END_BOUND = 300
TUTORIAL_SEEN = "com.morlun.morlunnews.UserHasViewedTutorial=true"
WITHOUT_OVERRIDE = ["setpriv", "--bounding-set", "-dac_override,-dac_read_search"]


def as_user(command):
    if os.geteuid() != 0:
        return command
    return WITHOUT_OVERRIDE + command


def can_drop_override():
    try:
        return subprocess.run(WITHOUT_OVERRIDE + ["true"], capture_output=True).returncode == 0
    except OSError:
        return False


def set_writable(folder, writable):
    for path in [folder, *folder.rglob("*")]:
        if path.is_symlink():
            continue
        mode = path.stat().st_mode
        path.chmod(mode | stat.S_IWUSR if writable else mode & ~(stat.S_IWUSR | stat.S_IWGRP | stat.S_IWOTH))


def snapshot(folder):
    return {str(path.relative_to(folder)): path.read_bytes() if path.is_file() else None
            for path in folder.rglob("*")}


def run_read_only(app, work, folder, label):
    problems = []
    before = snapshot(folder)
    dump, log = work / f"{label}-dump.txt", work / f"{label}-log.txt"
    with open(dump, "w") as out, open(log, "w") as err:
        first = subprocess.Popen(as_user([app, "--data-dir", str(folder), "--script", "-"]), stdin=subprocess.PIPE,
                                 stdout=out, stderr=err, text=True)
        first.stdin.write('wait-for "Changes Not Saved" 60\nalert-button "OK"\nwait-for "My News Feed" 60\ndump\n')
        first.stdin.flush()
        if not wait_for_text(dump, "My News Feed", first):
            problems.append(f"{label}: the copy on the read-only folder did not tell the user and show its front page")
        else:
            second = subprocess.run(as_user([app, "--data-dir", str(folder), "--script", "/dev/null"]),
                                    capture_output=True, text=True, timeout=END_BOUND)
            said = f"station-app: the app is already running with the data folder {folder}"
            if second.returncode != 1 or said not in second.stderr:
                problems.append(f"{label}: a second copy was not refused ({second.returncode}):\n"
                                f"{second.stderr[-2000:]}")
        try:
            first.stdin.write("quit\n")
            first.stdin.close()
        except BrokenPipeError:
            pass  # it has ended already; its status says how
        status = ended_status(first, END_BOUND)
        if status != 0:
            problems.append(f"{label}: the copy on the read-only folder ended with {status}, not 0")
    if snapshot(folder) != before:
        problems.append(f"{label}: the read-only folder changed")
    if problems:
        problems.append(log.read_text(errors="replace")[-4000:])
    return problems


def article_on_fresh_folder(app, work):
    folder = work / "fresh-data"
    folder.mkdir()
    script = work / "article.txt"
    script.write_text('wait-for "Changes Not Saved" 60\nalert-button "OK"\nwait-for "Water main break" 60\nwait 3.5\n'
                      'tap "Water main break closes part of Jefferson Avenue"\n'
                      'wait-for "detours are posted at 5th and 9th Streets" 60\nquit\n')
    environment = dict(os.environ, HOME=str(work / "no-home"))
    try:
        set_writable(folder, False)
        run = subprocess.run(as_user([app, "--data-dir", str(folder), "--set", TUTORIAL_SEEN, "--script", str(script)]),
                             capture_output=True, text=True, timeout=END_BOUND, env=environment)
    finally:
        set_writable(folder, True)
    if run.returncode != 0:
        return [f"on a fresh read-only folder with no home, the article's body did not show ({run.returncode}):\n"
                f"{run.stderr[-4000:]}"]
    return []


def main():
    app, work = sys.argv[1], work_folder(sys.argv[2])
    if os.geteuid() == 0 and not can_drop_override():
        print("cannot run without root's override of file permissions here")
        return 77
    if work.exists():
        set_writable(work, True)
        shutil.rmtree(work)
    work.mkdir(parents=True)
    folder = work / "data"
    script = work / "front-page.txt"
    script.write_text('wait-for "My News Feed" 60\n')
    filled = subprocess.run([app, "--data-dir", str(folder), "--set", TUTORIAL_SEEN, "--script", str(script)],
                            capture_output=True, text=True, timeout=END_BOUND)
    if filled.returncode != 0:
        print(f"the run that fills the folder ended with {filled.returncode}:\n{filled.stderr[-4000:]}")
        return 1

    problems = []
    try:
        set_writable(folder, False)
        problems += run_read_only(app, work, folder, "with-lock-file")
        set_writable(folder, True)
        (folder / "station-app.lock").unlink()
        set_writable(folder, False)
        problems += run_read_only(app, work, folder, "without-lock-file")
    finally:
        set_writable(folder, True)
    if shutil.which("Xvfb"):
        problems += article_on_fresh_folder(app, work)
    else:
        print("no Xvfb: the article on a fresh read-only folder is left out")

    for problem in problems:
        print(problem)
    if problems:
        return 1
    print("the read-only runs told the user, showed the front page (and an article's body), and kept the folder "
          "to one copy")
    return 0


if __name__ == "__main__":
    sys.exit(main())
