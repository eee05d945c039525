#!/usr/bin/env python3
"""Two copies of station-app on one data folder: the folder has one owner.

The first copy runs with its script on a pipe until the front page shows. A second copy on
the same folder must end at once with status 1, saying that the app is already running with
that folder, and write nothing there: its --set value would otherwise be erased by the first
copy's save at its end (or erase the first copy's choices with its own). Once the first copy
has quit, a copy on the folder runs, and the folder then holds both copies' values.

usage: one_owner.py APP WORK_DIR
"""
import json
import shutil
import subprocess
import sys

from app_log import ended_status, wait_for_text
from work_root import work_folder

# Generous bounds: only a run that never gets there meets them (a sanitizer build on a
# loaded machine takes many times its usual time).
END_BOUND = 300
TUTORIAL_SEEN = "com.morlun.morlunnews.UserHasViewedTutorial=true"


def stored(folder):
    try:
        return json.loads((folder / "UserDefaults.json").read_text())
    except (OSError, ValueError):
        return {}


def main():
    app, work = sys.argv[1], work_folder(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    folder = work / "data"
    problems = []
    with open(work / "first-dump.txt", "w") as out, open(work / "first-log.txt", "w") as err:
        first = subprocess.Popen([app, "--data-dir", str(folder), "--set", TUTORIAL_SEEN, "--set", "test.first=1",
                                  "--script", "-"], stdin=subprocess.PIPE, stdout=out, stderr=err, text=True)
        first.stdin.write('wait-for "My News Feed" 60\ndump\n')
        first.stdin.flush()
        if not wait_for_text(work / "first-dump.txt", "My News Feed", first):
            problems.append("the first copy did not show its front page")
        else:
            second = subprocess.run([app, "--data-dir", str(folder), "--set", "test.second=2", "--script", "/dev/null"],
                                    capture_output=True, text=True, timeout=END_BOUND)
            said = f"station-app: the app is already running with the data folder {folder} (process {first.pid})"
            if second.returncode != 1:
                problems.append(f"the second copy ended with {second.returncode}, not 1")
            if said not in second.stderr:
                problems.append(f"the second copy did not say {said!r}:\n{second.stderr[-2000:]}")
            if "test.second" in stored(folder):
                problems.append("the second copy wrote into the folder the first one owns")
        first.stdin.write("quit\n")
        first.stdin.close()
        status = ended_status(first, END_BOUND)
        if status != 0:
            problems.append(f"the first copy ended with {status}, not 0")
    if stored(folder).get("test.first") != 1:
        problems.append("the first copy's value is not in the folder after it quit")

    # The folder is free again once its owner has ended.
    script = work / "front-page.txt"
    script.write_text('wait-for "My News Feed" 60\n')
    third = subprocess.run([app, "--data-dir", str(folder), "--set", "test.second=2", "--script", str(script)],
                           capture_output=True, text=True, timeout=END_BOUND)
    if third.returncode != 0:
        problems.append(f"a copy after the first ended with {third.returncode}:\n{third.stderr[-2000:]}")
    values = stored(folder)
    if values.get("test.first") != 1 or values.get("test.second") != 2:
        problems.append(f"the folder lost a value: test.first={values.get('test.first')}, "
                        f"test.second={values.get('test.second')}")

    for problem in problems:
        print(problem)
    if problems:
        print((work / "first-log.txt").read_text(errors="replace")[-4000:])
        return 1
    print("the second copy was refused; both values kept")
    return 0


if __name__ == "__main__":
    sys.exit(main())
