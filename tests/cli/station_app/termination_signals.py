#!/usr/bin/env python3
"""SIGTERM and SIGINT end station-app the way `quit` does.

For each signal the app runs on the demo station with its script on a pipe; once the front
page shows, the signal comes while the runner waits for the next line. The process must end
through its own exit (not killed by the signal) with status 128 + the signal's number, with
the user defaults file written and readable, and without a crash or a sanitizer report.

usage: termination_signals.py APP WORK_DIR
"""
import json
import shutil
import signal
import subprocess
import sys

from app_log import ended_status, wait_for_text
from work_root import work_folder

# Generous bounds: only a run that never gets there meets them (a sanitizer build on a
# loaded machine takes many times its usual time).
END_BOUND = 300
FAULTS = ("Fatal signal", "ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer", "did not end within")


def default_signals():
    # A harness started in the background (nohup, a shell without job control) hands its
    # children SIGINT ignored, and the app rightly keeps a signal ignored at its start: the
    # app gets the disposition a user's terminal gives it.
    signal.signal(signal.SIGINT, signal.SIG_DFL)


def run(app, work, sig):
    work.mkdir(parents=True)
    dump, log = work / "dump.txt", work / "log.txt"
    with open(dump, "w") as out, open(log, "w") as err:
        process = subprocess.Popen(
            [app, "--data-dir", str(work / "data"), "--set", "com.morlun.morlunnews.UserHasViewedTutorial=true",
             "--script", "-"],
            stdin=subprocess.PIPE, stdout=out, stderr=err, text=True, preexec_fn=default_signals)
        process.stdin.write('wait-for "My News Feed" 60\ndump\n')
        process.stdin.flush()
        problems = []
        if wait_for_text(dump, "My News Feed", process):
            process.send_signal(sig)
        else:
            problems.append("the front page did not show")
        status = ended_status(process, END_BOUND)
        if status == -signal.SIGKILL:
            problems.append("the app did not end after the signal")
        process.stdin.close()
    expected = 128 + sig
    if not problems and status != expected:
        problems.append(f"ended with {status}, not {expected}"
                        + (" (killed by the signal: no orderly end)" if status == -sig else ""))
    text = log.read_text(errors="replace")
    problems += [f"the log says {fault!r}" for fault in FAULTS if fault in text]
    try:
        stored = json.loads((work / "data" / "UserDefaults.json").read_text())
        if stored.get("com.morlun.morlunnews.UserHasViewedTutorial") is not True:
            problems.append("the user defaults lost the runner's setting")
    except (OSError, ValueError) as error:
        problems.append(f"no readable user defaults: {error}")
    print(f"{sig.name}: " + ("; ".join(problems) if problems else f"ended with {status}"))
    if problems:
        print(text[-4000:])
    return not problems


def main():
    app, work = sys.argv[1], work_folder(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    results = [run(app, work / sig.name, sig) for sig in (signal.SIGTERM, signal.SIGINT)]
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
