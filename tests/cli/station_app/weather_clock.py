#!/usr/bin/env python3
"""The weather screen reads a place's own clock: its present's time ("Thursday 12:05 pm") and
its first day tile are the place's local time and today, wherever the device is. Each run
starts the app at an instant (--now) in a device zone (--zone) on the demo station, opens the
weather of the station's town (Springfield, Illinois: America/Chicago), then searches Honolulu
(Pacific/Honolulu), and compares each panel with the place's local time as Python's zoneinfo
computes it. The instants: a winter noon, just after the town's midnight, a summer night, both
nights the clocks change (New York's 03:00 when the town's clocks have not moved yet, the
town's 23-hour day after its change, its second 01:30 and later that 25-hour day); the device
in the town's zone, New York, Kolkata and Auckland. One more run takes the harness's clock and
zone (STATION_NOW and TZ, as scripts/clock-runs gives them; else the machine's).

The device's position is not known (the user has not answered the location prompt), so the
screen asks once, for the station's town, and a search is never dropped for a request still
under way. The app's clock starts at the instant and runs on, so a panel's time may be any
minute from the instant to the run's end; its first tile must be the place's day at that
same minute.

Usage: weather_clock.py APP WORK
"""

import concurrent.futures
import datetime
import json
import os
import re
import shutil
import subprocess
import sys
import time
import zoneinfo

from work_root import work_folder

TOWN = ("Springfield, IL", "America/Chicago")
HONOLULU = ("Honolulu, HI", "Pacific/Honolulu")

# (name, instant with its offset, device zone)
RUNS = [
    ("winter-noon", "2026-12-17T12:00-06:00", "America/Chicago"),
    ("after-midnight", "2026-12-18T00:30-06:00", "America/Chicago"),
    ("after-midnight-kolkata", "2026-12-18T00:05-06:00", "Asia/Kolkata"),
    ("summer-night-auckland", "2026-07-15T23:40-05:00", "Pacific/Auckland"),
    # New York's clocks have gone forward, the town's not yet.
    ("spring-new-york-0300", "2026-03-08T03:00-04:00", "America/New_York"),
    # The town's clocks have gone forward: its day has 23 hours.
    ("spring-after-change-kolkata", "2026-03-08T03:30-05:00", "Asia/Kolkata"),
    ("spring-afternoon-new-york", "2026-03-08T15:00-05:00", "America/New_York"),
    # The town's second 01:30 of the night its clocks go back, and later that 25-hour day.
    ("autumn-second-0130-auckland", "2026-11-01T01:30-06:00", "Pacific/Auckland"),
    ("autumn-evening-town", "2026-11-01T20:00-06:00", "America/Chicago"),
]

SCRIPT = """wait-for "My News Feed" 120
menu 1
wait-for "Springfield, IL" 120
wait-for "Precipitation: " 120
dump --json
tap 160 240
wait-for "Change" 60
type Honolulu, HI
alert-button "Change"
wait-for "Honolulu, HI" 120
dump --json
"""

DAY_NAMES = ("Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday")
HEADER = re.compile(r"^(%s) \d{1,2}:\d{2} (am|pm)$" % "|".join(DAY_NAMES))


def header_text(moment):
    """The present's time as the panel writes it in English: "Thursday 12:05 pm"."""
    hour = moment.hour % 12 or 12
    return f"{DAY_NAMES[moment.weekday()]} {hour}:{moment.minute:02d} {'am' if moment.hour < 12 else 'pm'}"


def walk(view):
    yield view
    for child in view.get("children", []):
        yield from walk(child)


def screen_reading(tree):
    """The present's times, the first day tile's name and every label, as a dump shows them."""
    labels = [v.get("text", "") for v in walk(tree) if v["class"] == "Label"]
    headers = [text for text in labels if HEADER.match(text)]
    tiles = sorted((v for v in walk(tree) if v["class"] == "TemperatureView"), key=lambda v: v["frame"][0])
    first = None
    if tiles:
        names = [v.get("text", "") for v in walk(tiles[0]) if v["class"] == "Label"]
        first = next((name for name in names if name in (day[:3] for day in DAY_NAMES)), None)
    return headers, first, labels


def dumps(text):
    decoder = json.JSONDecoder()
    found = []
    at = text.find("{")
    while at != -1:
        tree, end = decoder.raw_decode(text, at)
        found.append(tree)
        at = text.find("{", end)
    return found


def harness_instant():
    """The instant a run without --now starts at: STATION_NOW (with its offset, or a local time
    of the run's zone), else nothing (now)."""
    given = os.environ.get("STATION_NOW", "")
    if not given:
        return None
    moment = datetime.datetime.fromisoformat(given.replace("Z", "+00:00"))
    # A local time: in the zone TZ names, as the app reads it (astimezone takes the process's TZ).
    return moment if moment.tzinfo else moment.astimezone()


def judge(tree, place, start, elapsed):
    """What a panel read, and whether it is the place's clock at a minute of the run."""
    label, zone = place
    headers, first, labels = screen_reading(tree)
    if label not in labels:
        return False, f"the panel does not show {label}'s weather: {labels}"
    if len(headers) != 1 or not first:
        return False, f"{label}: no present's time or no day tile: {headers}, {first}"
    local = zoneinfo.ZoneInfo(zone)
    moment = start.replace(second=0, microsecond=0)
    expected = []
    while moment <= start + datetime.timedelta(seconds=elapsed + 60):
        at_place = moment.astimezone(local)
        expected.append((header_text(at_place), DAY_NAMES[at_place.weekday()][:3]))
        moment += datetime.timedelta(minutes=1)
    reading = f"{label} reads \"{headers[0]}\", first day {first}"
    if (headers[0], first) in expected:
        return True, reading
    return False, (f"{reading}; its clock read \"{expected[0][0]}\" ({expected[0][1]}) to \"{expected[-1][0]}\" "
                   f"({expected[-1][1]}): FAILED")


def check(app, work, name, instant, zone):
    """Runs the app once; answers whether both panels read their place's clock, and what they read."""
    folder = os.path.join(work, name)
    os.makedirs(folder)
    script = os.path.join(folder, "script.txt")
    with open(script, "w", encoding="utf-8") as out:
        out.write(SCRIPT)
    command = [app, "--data-dir", os.path.join(folder, "data"),
               "--set", "com.morlun.morlunnews.UserHasViewedTutorial=true",
               "--set", 'LocationServices.AuthorizationAnswer="notDetermined"',
               # The station's town as the stored weather place, as the station's record makes it.
               "--set", "com.morlun.morlunnews.CurrentCoordinateLatitude=39.799",
               "--set", "com.morlun.morlunnews.CurrentCoordinateLongitude=-89.644",
               "--script", script]
    # The panel's texts in English, the app's own default.
    environment = {key: value for key, value in os.environ.items() if key not in ("LC_ALL", "LC_TIME", "LANG")}
    if instant:
        command += ["--now", instant, "--zone", zone]
    began = time.monotonic()
    wall = datetime.datetime.now(datetime.timezone.utc)
    run = subprocess.run(command, capture_output=True, text=True, env=environment)
    elapsed = time.monotonic() - began
    start = datetime.datetime.fromisoformat(instant) if instant else harness_instant() or wall
    where = f"{name} ({instant or start.isoformat()}, device in {zone or os.environ.get('TZ', 'the machine zone')})"
    if run.returncode != 0:
        return False, f"{where}: station-app ended with {run.returncode}:\n{run.stderr[-3000:]}"
    trees = dumps(run.stdout)
    if len(trees) != 2:
        return False, f"{where}: {len(trees)} dumps instead of 2"
    results = [judge(tree, place, start, elapsed) for tree, place in zip(trees, (TOWN, HONOLULU))]
    return all(right for right, _ in results), f"{where}: " + "; ".join(reading for _, reading in results)


def main():
    app, work = sys.argv[1], work_folder(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    runs = RUNS + [("harness-clock", None, None)]
    passed = 0
    # A few at a time: each run is one app with its own demo station and data folder.
    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        for right, reading in pool.map(lambda run: check(app, work, *run), runs):
            passed += right
            print(reading)
    print(f"{passed} of {len(runs)} runs read the places' clocks")
    return 0 if passed == len(runs) else 1


if __name__ == "__main__":
    sys.exit(main())
