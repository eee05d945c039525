#!/usr/bin/env python3
"""station-app on a data folder on a full disk, with no lock file in it (made before the app
kept one, or emptied since): the app runs on it read-only, as on a folder it cannot write. Its
front page shows and its first save tells the user "Changes Not Saved"; a second copy on the
folder meanwhile ends at once with status 1, saying the app is already running with that
folder, and so does one started once room is made (which can make the lock file then). The
launch was refused with "cannot open the lock file …: No space left on device".

The full disk is a small memory file system with no free inode, mounted in a mount namespace
of the test's own (unshare; not as root, in a user namespace too). Where neither can be made
the test is skipped (status 77).

usage: full_data_folder.py APP WORK_DIR
"""
import errno
import os
import shutil
import subprocess
import sys
from pathlib import Path

from app_log import ended_status, wait_for_text
from work_root import work_folder

# Generous bounds: only a run that never gets there meets them (a sanitizer build on a
# loaded machine takes many times its usual time).
END_BOUND = 300
TUTORIAL_SEEN = "com.morlun.morlunnews.UserHasViewedTutorial=true"


def namespace_command(work):
    """How to run a program where it may mount a file system of its own; none here."""
    if not shutil.which("unshare"):
        return None
    for command in (["unshare", "--mount"], ["unshare", "--mount", "--map-root-user"]):
        probe = command + ["mount", "-t", "tmpfs", "none", str(work)]
        if subprocess.run(probe, capture_output=True).returncode == 0:
            return command
    return None


def fill(folder):
    """Makes files until no inode is left; the names of those made."""
    made = []
    while True:
        path = folder / f"filler-{len(made)}"
        try:
            path.touch()
        except OSError as error:
            if error.errno != errno.ENOSPC:
                raise
            return made
        made.append(path)


def second_copy(app, folder, label):
    second = subprocess.run([app, "--data-dir", str(folder), "--script", "/dev/null"], capture_output=True, text=True,
                            timeout=END_BOUND)
    said = f"station-app: the app is already running with the data folder {folder}"
    if second.returncode != 1 or said not in second.stderr:
        return [f"{label}: a second copy was not refused ({second.returncode}):\n{second.stderr[-2000:]}"]
    return []


def inside(app, work):
    disk = work / "disk"
    disk.mkdir()
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=16m,nr_inodes=64,mode=0700", "none", str(disk)], check=True)
    folder = disk / "data"
    folder.mkdir(mode=0o700)
    fillers = fill(disk)
    problems = []
    dump, log = work / "dump.txt", work / "log.txt"
    with open(dump, "w") as out, open(log, "w") as err:
        first = subprocess.Popen([app, "--data-dir", str(folder), "--set", TUTORIAL_SEEN, "--script", "-"],
                                 stdin=subprocess.PIPE, stdout=out, stderr=err, text=True)
        first.stdin.write('wait-for "Changes Not Saved" 60\nalert-button "OK"\nwait-for "My News Feed" 60\ndump\n')
        first.stdin.flush()
        if not wait_for_text(dump, "My News Feed", first):
            problems.append("the copy on the full folder did not tell the user and show its front page")
        else:
            problems += second_copy(app, folder, "no room")
            fillers.pop().unlink()
            problems += second_copy(app, folder, "room made")
        try:
            first.stdin.write("quit\n")
            first.stdin.close()
        except BrokenPipeError:
            pass  # it has ended already; its status says how
        status = ended_status(first, END_BOUND)
        if status != 0:
            problems.append(f"the copy on the full folder ended with {status}, not 0")
    subprocess.run(["umount", str(disk)])
    if problems:
        problems.append(log.read_text(errors="replace")[-4000:])
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print("the copy on the full folder told the user, showed the front page and kept the folder to one copy")
    return 0


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--inside":
        return inside(sys.argv[2], Path(sys.argv[3]))
    app, work = sys.argv[1], work_folder(sys.argv[2])
    if work.exists():
        shutil.rmtree(work)
    work.mkdir(parents=True)
    command = namespace_command(work)
    if not command:
        print("cannot mount a file system of the test's own here")
        return 77
    return subprocess.run(command + [sys.executable, __file__, "--inside", app, str(work)]).returncode


if __name__ == "__main__":
    sys.exit(main())
