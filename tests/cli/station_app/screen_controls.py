#!/usr/bin/env python3
"""Taps every control of each screen once, from the rows of screen_controls.txt (its head
says how they read), and checks what must change. One app run a screen; every screen's
failures are reported before the status.

Usage: screen_controls.py APP TABLE WORK [SCREEN...]
"""

import datetime
import os
import re
import shutil
import subprocess
import sys
import zoneinfo
from collections import OrderedDict

from work_root import work_folder

CONTROL_LINE = "control "

# The instant every run begins at, on the app's clock and its demo station's: Thursday evening
# in the town, Friday already in UTC and east of it, so the rows hold whatever the machine's
# clock and zone.
NOW = "2026-12-18T03:30:00Z"


def with_days(line, today):
    """{dayN} and {DayN}: the short and the full English name of the day N days after today
    (the weather screen's day tiles and its panel), so the rows hold on any day."""
    names = ("Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday")

    def name(match):
        day = names[(today + datetime.timedelta(days=int(match.group(2)))).weekday()]
        return day if match.group(1) == "Day" else day[:3]

    return re.sub(r"\{(day|Day)(\d+)\}", name, line)


def town_today():
    """The date of the weather strip's first tile at NOW: the town's today (the demo's days are
    the town's, America/Chicago), not the machine's (they differ for hours every night)."""
    now = datetime.datetime.fromisoformat(NOW.replace("Z", "+00:00"))
    return now.astimezone(zoneinfo.ZoneInfo("America/Chicago")).date()


def read_table(path):
    today = town_today()
    screens = OrderedDict()
    known_faults = []

    def screen(name):
        return screens.setdefault(name, {"reach": None, "mark": None, "rows": [], "ignored": {}, "known": []})

    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = with_days(line.strip(), today)
            if not line or line.startswith("#"):
                continue
            cells = [cell.strip() for cell in (line + " ").split(" | ")]
            kind = cells[0]
            if kind == "known-fault" and len(cells) == 2:
                known_faults.append(cells[1])
            elif kind == "reach" and len(cells) == 4:
                screen(cells[1])["reach"], screen(cells[1])["mark"] = split_lines(cells[2]), cells[3]
            elif kind == "ignore" and len(cells) == 4:
                screen(cells[1])["ignored"][cells[2]] = cells[3]
            elif kind in ("row", "known") and len(cells) == 6:
                row = {"control": cells[2], "tap": split_lines(cells[3]), "expect": cells[4],
                       "back": split_lines(cells[5]), "line": number}
                screen(cells[1])["rows" if kind == "row" else "known"].append(row)
            else:
                raise SystemExit(f"{path}:{number}: cannot read the row: {line}")
    return screens, known_faults


def split_lines(cell):
    return [part.strip() for part in cell.split(";") if part.strip()]


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def expectation(expect):
    """The script lines that wait for the change, and what the output must hold afterwards."""
    kind, _, what = expect.partition(" ")
    if kind == "shows":
        return [f"wait-for {quoted(what)} 60"], None
    if kind == "gone":
        return [f"wait-gone {quoted(what)} 60"], None
    if kind == "control":
        return ["controls after"], ("out", CONTROL_LINE + what + " at ")
    if kind == "log":
        return [], ("err", what)
    raise SystemExit(f"unknown change '{expect}'")


def run_screen(app, name, screen, work, known_faults):
    folder = os.path.join(work, name.replace(" ", "-"))
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    lines = list(screen["reach"]) + ["controls screen", "check"]
    after = []
    for number, row in enumerate(screen["rows"], 1):
        waits, needs = expectation(row["expect"])
        lines += row["tap"] + waits
        if row["back"]:
            lines += row["back"] + [f"wait-for {quoted(screen['mark'])} 60", "check"]
        elif number != len(screen["rows"]):
            raise SystemExit(f"line {row['line']}: a row with no way back must be its screen's last")
        if needs:
            after.append((row, needs))
    lines.append("quit")
    script = os.path.join(folder, "script.txt")
    with open(script, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")
    result = subprocess.run([app, "--now", NOW, "--data-dir", os.path.join(folder, "data"), "--set",
                             "com.morlun.morlunnews.UserHasViewedTutorial=true", "--script", script] +
                            [word for fault in known_faults for word in ("--known-fault", fault)],
                            capture_output=True, text=True, errors="replace", timeout=900)
    failures = []
    if result.returncode != 0:
        failures.append(f"the run ended with {result.returncode} (script {script}):\n" +
                        "\n".join(line for line in result.stderr.splitlines() if line.startswith("line ")))
    named = {row["control"] for row in screen["rows"] + screen["known"]} | set(screen["ignored"])
    # Only the first listing is the screen's own: the later ones follow a row's tap.
    for control in controls_of_first_listing(result.stdout):
        if control not in named:
            failures.append(f"the control {control} has no row and no ignore line")
    for row, (stream, text) in after:
        if text not in (result.stdout if stream == "out" else result.stderr):
            failures.append(f"line {row['line']}: after the tap on {row['control']}, no '{text}'")
    return failures


def controls_of_first_listing(stdout):
    controls = []
    lines = stdout.splitlines()
    start = next((i + 1 for i, line in enumerate(lines) if line == "controls screen:"), len(lines))
    for line in lines[start:]:
        if not line.startswith(CONTROL_LINE):
            break
        control = line[len(CONTROL_LINE):line.rfind(" at ")]
        if control not in controls:
            controls.append(control)
    return controls


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    app, table, work = sys.argv[1], sys.argv[2], work_folder(sys.argv[3])
    wanted = sys.argv[4:]
    screens, known_faults = read_table(table)
    failed = 0
    for name, screen in screens.items():
        if wanted and name not in wanted:
            continue
        for row in screen["known"]:
            print(f"{name}: {row['control']} not run: a fault being fixed elsewhere keeps it from taps")
        failures = run_screen(app, name, screen, work, known_faults)
        print(f"{name}: {len(screen['rows'])} controls tapped, " + ("passed" if not failures else "FAILED"))
        for failure in failures:
            print(f"  {failure}")
        failed += bool(failures)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
