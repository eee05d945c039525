#!/usr/bin/env python3
"""A zone file that is a FIFO, and a script that is one, do not hold station-app for good.

The C library and ICU read the device's zone from a file: the one TZ names, or TZ's zone under
TZDIR, or /etc/localtime. When that file is a FIFO, its opening waits for a writer for ever; the
app hung there, and SIGTERM did not end it. Now the app never opens it: it starts on UTC, says
so in its log, shows its front page, and SIGTERM ends it with status 143. Cases: TZ naming a
FIFO; TZ's zone under TZDIR a FIFO; --zone naming a zone whose file under TZDIR is a FIFO.

A script named with --script that is a FIFO with no writer held the app before its launch, and
one whose writer sends no more lines held it between lines: SIGTERM ends both with 143.

With "system", /etc/localtime is made a FIFO in a mount namespace of the test's own (not as
root, in a user namespace too); where that cannot be made the test is skipped (status 77).

usage: zone_file_fifo.py APP WORK_DIR [system]
"""
import os
import shutil
import signal
import subprocess
import sys
from pathlib import Path

from app_log import ended_status, wait_for_text
from work_root import work_folder

# Generous bounds: only a run that never gets there meets them (a sanitizer build on a
# loaded machine takes many times its usual time).
END_BOUND = 300
SAID = "is not a regular file; the device's time zone is UTC"
TUTORIAL_SEEN = "com.morlun.morlunnews.UserHasViewedTutorial=true"
FAULTS = ("Fatal signal", "ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer")


def default_signals():
    # A harness started in the background hands its children SIGINT ignored; the app gets the
    # dispositions a user's terminal gives it.
    signal.signal(signal.SIGINT, signal.SIG_DFL)


def ended_by_sigterm(process, label):
    process.send_signal(signal.SIGTERM)
    status = ended_status(process, END_BOUND)
    return [] if status == 128 + signal.SIGTERM else [f"{label}: SIGTERM ended it with {status}, not 143"]


def zone_case(app, work, label, env, args, refused):
    """The app starts on UTC saying it refused REFUSED, shows its front page, and SIGTERM ends it."""
    folder = work / label
    folder.mkdir()
    dump, log = folder / "dump.txt", folder / "log.txt"
    problems = []
    with open(dump, "w") as out, open(log, "w") as err:
        process = subprocess.Popen(
            [app, "--data-dir", str(folder / "data"), "--set", TUTORIAL_SEEN, "--script", "-"] + args,
            stdin=subprocess.PIPE, stdout=out, stderr=err, text=True, env=env, preexec_fn=default_signals)
        process.stdin.write('wait-for "My News Feed" 60\ndump\n')
        process.stdin.flush()
        if wait_for_text(dump, "My News Feed", process):
            problems += ended_by_sigterm(process, label)
        else:
            problems.append(f"{label}: the front page did not show")
            ended_status(process, 0)
        process.stdin.close()
    text = log.read_text(errors="replace")
    said = f"The time zone file {refused} {SAID}"
    if said not in text:
        problems.append(f"{label}: the log does not say {said!r}")
    problems += [f"{label}: the log says {fault!r}" for fault in FAULTS if fault in text]
    if problems:
        problems.append(text[-3000:])
    return problems


def script_cases(app, work):
    """A script that is a FIFO: SIGTERM while the app waits for its writer, and for its next line."""
    problems = []
    folder = work / "script"
    folder.mkdir()
    silent = folder / "silent.fifo"
    os.mkfifo(silent)
    data = folder / "data-silent"
    data.mkdir(mode=0o700)
    (data / "UserDefaults.json").write_text("{}")
    process = subprocess.Popen([app, "--data-dir", str(data), "--set", TUTORIAL_SEEN, "--script", str(silent)],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=default_signals)
    # The --set values are written before the script is opened.
    if wait_for_text(data / "UserDefaults.json", "UserHasViewedTutorial", process):
        problems += ended_by_sigterm(process, "a script FIFO with no writer")
    else:
        problems.append("a script FIFO with no writer: the app ended before it wrote its settings")
        ended_status(process, 0)

    lines = folder / "lines.fifo"
    os.mkfifo(lines)
    dump = folder / "dump.txt"
    with open(dump, "w") as out:
        process = subprocess.Popen(
            [app, "--data-dir", str(folder / "data-lines"), "--set", TUTORIAL_SEEN, "--script", str(lines)],
            stdout=out, stderr=subprocess.DEVNULL, preexec_fn=default_signals)
        with open(lines, "w") as writer:
            writer.write('wait-for "My News Feed" 60\ndump\n')
            writer.flush()
            if wait_for_text(dump, "My News Feed", process):
                problems += ended_by_sigterm(process, "a script FIFO whose writer sends no more")
            else:
                problems.append("a script FIFO whose writer sends no more: the front page did not show")
                ended_status(process, 0)
    return problems


def namespace_command():
    """How to run a program where it may mount over /etc/localtime; none here."""
    if not shutil.which("unshare") or not os.path.exists("/etc/localtime"):
        return None
    for command in (["unshare", "--mount"], ["unshare", "--mount", "--map-root-user"]):
        probe = command + ["mount", "--bind", "/dev/null", "/etc/localtime"]
        if subprocess.run(probe, capture_output=True).returncode == 0:
            return command
    return None


def system_case(app, work):
    fifo = work / "localtime"
    os.mkfifo(fifo)
    subprocess.run(["mount", "--bind", str(fifo), "/etc/localtime"], check=True)
    env = {key: value for key, value in os.environ.items() if key not in ("TZ", "TZDIR")}
    return zone_case(app, work, "system", env, [], "/etc/localtime")


def report(problems, passed):
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(passed)
    return 0


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--inside":
        problems = system_case(sys.argv[2], Path(sys.argv[3]))
        return report(problems, "with /etc/localtime a FIFO the app started on UTC, said so, and SIGTERM ended it")
    app, work = sys.argv[1], work_folder(sys.argv[2])
    system = len(sys.argv) > 3 and sys.argv[3] == "system"
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    if system:
        command = namespace_command()
        if not command:
            print("cannot mount over /etc/localtime here")
            return 77
        return subprocess.run(command + [sys.executable, __file__, "--inside", app, str(work)]).returncode

    fifo = work / "zone.fifo"
    os.mkfifo(fifo)
    zones = work / "zones"
    (zones / "America").mkdir(parents=True)
    os.mkfifo(zones / "America" / "Chicago")
    base = {key: value for key, value in os.environ.items() if key not in ("TZ", "TZDIR")}
    chicago = str(zones / "America" / "Chicago")
    problems = zone_case(app, work, "tz", dict(base, TZ=str(fifo)), [], fifo)
    problems += zone_case(app, work, "tzdir", dict(base, TZ="America/Chicago", TZDIR=str(zones)), [], chicago)
    problems += zone_case(app, work, "zone", dict(base, TZ="UTC", TZDIR=str(zones)), ["--zone", "America/Chicago"],
                          chicago)
    problems += script_cases(app, work)
    return report(problems, "each FIFO was refused or waited on, the app started on UTC, and SIGTERM ended it")


if __name__ == "__main__":
    sys.exit(main())
