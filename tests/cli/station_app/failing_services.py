#!/usr/bin/env python3
"""What a failing service costs where a user sees it, counted at the demo services
(`--request-log`), and a damaged tile cache the radar page gets over.

1. The radar page's loop for 40 s, with the tile service well and answering every tile with a
   500, a redirect loop or a captive portal's page: a failing service is asked for at most
   twice the tiles a well one is (the loop asked for every frame's tiles again at every step,
   18 to 20 asks a second). An ask is a tile's first request: the redirects the HTTP client
   follows after it (ten in a loop, as any client) are the same ask, counted apart.
2. The traffic screen for 40 s with its incidents on and the traffic service answering with a
   captive portal's page: a few incident requests, not hundreds.
3. The well run's cached radar tiles damaged (random bytes, cut short, empty, a sparse 1 GB
   file, a 30000 x 30000 picture): the radar page is drawn whole again, its tiles fetched anew
   (they counted as kept, and every frame stayed blank for as long as it was in the loop).

Usage: failing_services.py APP WORK
"""

import concurrent.futures
import os
import re
import shutil
import subprocess
import sys

from work_root import work_folder

# One instant for every run, so the run over the damaged cache asks for the frames the well
# run kept: the frames change every few minutes, and a run takes about one.
NOW = "2026-12-17T12:01:00Z"
SETTINGS = ["--set", "com.morlun.morlunnews.UserHasViewedTutorial=true",
            "--set", 'LocationServices.Position={"latitude":39.8,"longitude":-89.644}']
# Generous bounds: only a run that never gets there meets them (a sanitizer build on a loaded
# machine takes many times its usual time).
RUN_BOUND = 600
WATCHED = 40

TO_RADAR = """wait-for "My News Feed" 120
menu 1
wait-for "Precipitation: " 120
tap "Radar"
"""
RADAR = TO_RADAR + f'wait-for "Pause" 120\nwait {WATCHED}\nquit\n'
# The radar page drawn: every visible tile of the loop has its picture.
RADAR_DRAWN = TO_RADAR + 'drawn radar --map "Pause" 120\nquit\n'
# The traffic screen's settings panel (the cog of the bar) holds the incidents switch (at
# 317.5 174.5 on the runner's screen, as `controls` lists it).
TRAFFIC = f"""wait-for "My News Feed" 120
menu 2
wait-for "Traffic Flow" 120
tap 352 42
wait-for "Incidents" 30
wait 1
tap 317.5 174.5
wait {WATCHED}
quit
"""
# A raster tile of the tile service; feature documents are the zero tile of their layer.
RASTER_TILE = re.compile(r"^GET /tilesvc/tile/\w+/\d+/\d+/([1-9]\d*)/\d+/\d+\.png")
# The demo's redirect loop sends a tile's request to the same tile with this query.
REDIRECT_HOP = "?again "
INCIDENTS = "Action=Mobile.Incidents.Radius"


def run(app, work, name, script, *options, data=None):
    """Runs the app on SCRIPT; its request log's lines, or a fault."""
    folder = work / name
    folder.mkdir(parents=True, exist_ok=True)
    log = folder / "requests.txt"
    log.unlink(missing_ok=True)
    (folder / "script.txt").write_text(script)
    with open(folder / "out.txt", "w") as out, open(folder / "err.txt", "w") as err:
        status = subprocess.run([app, "--data-dir", str(data or folder / "data"), "--now", NOW, *SETTINGS,
                                 "--request-log", str(log), *options, "--script", str(folder / "script.txt")],
                                stdout=out, stderr=err, timeout=RUN_BOUND).returncode
    if status != 0:
        tail = (folder / "err.txt").read_text(errors="replace")[-3000:]
        return None, f"{name}: station-app ended with {status}:\n{tail}"
    return log.read_text(errors="replace").splitlines(), None


def tile_requests(lines):
    return sum(1 for line in lines if RASTER_TILE.match(line))


def tile_asks(lines):
    return sum(1 for line in lines if RASTER_TILE.match(line) and REDIRECT_HOP not in line)


def damage(cache):
    """Makes every kept radar tile unreadable, in turn each way a file can be; how many."""
    ways = [
        lambda path: path.write_bytes(os.urandom(2048)),
        lambda path: path.write_bytes(path.read_bytes()[: path.stat().st_size // 2]),
        lambda path: path.write_bytes(b""),
        lambda path: os.truncate(path, 1 << 30),
        # A whole picture's header claiming 30000 x 30000 pixels.
        lambda path: path.write_bytes(path.read_bytes()[:16] + (30000).to_bytes(4, "big") * 2
                                      + path.read_bytes()[24:]),
    ]
    tiles = sorted(p for p in cache.rglob("Z*-X*-Y*-V*.png") if p.is_file())
    for index, tile in enumerate(tiles):
        ways[index % len(ways)](tile)
    return len(tiles)


def main():
    app, work = sys.argv[1], work_folder(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    faults = []
    cases = {
        "radar-well": (RADAR,),
        "radar-status500": (RADAR, "--hostile", "tiles=status500"),
        "radar-redirect-loop": (RADAR, "--hostile", "tiles=redirect-loop"),
        "radar-portal": (RADAR, "--hostile", "tiles=portal"),
        "traffic-portal": (TRAFFIC, "--hostile", "traffic=portal"),
    }
    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        futures = {name: pool.submit(run, app, work, name, *case) for name, case in cases.items()}
        results = {name: future.result() for name, future in futures.items()}
    for name, (lines, fault) in results.items():
        if fault:
            faults.append(fault)
    if not faults:
        well = tile_asks(results["radar-well"][0])
        print(f"radar, well: {well} tiles asked for in {WATCHED} s")
        if well == 0:
            faults.append("the well radar page asked for no tile")
        for name, answer in [("radar-status500", " 500"), ("radar-redirect-loop", " 302"), ("radar-portal", " 200")]:
            lines = results[name][0]
            asked = tile_asks(lines)
            print(f"{name}: {asked} tiles asked for in {WATCHED} s ({tile_requests(lines)} requests)")
            if not any(RASTER_TILE.match(line) and line.endswith(answer) for line in lines):
                faults.append(f"{name}: the tile service did not misbehave")
            if asked > 2 * well:
                faults.append(f"{name}: {asked} tiles asked for, more than twice the {well} of a well service")
        incidents = sum(1 for line in results["traffic-portal"][0] if INCIDENTS in line)
        print(f"traffic, portal: {incidents} incident requests in {WATCHED} s")
        if incidents == 0:
            faults.append("traffic-portal: the incidents were never asked for (the switch was not turned on)")
        if incidents > 12:
            faults.append(f"traffic-portal: {incidents} incident requests in {WATCHED} s, more than a few")

    if not faults:
        damaged = damage(work / "radar-well" / "data" / "Caches" / "cachedTiles")
        if damaged == 0:
            faults.append("the well run kept no radar tile to damage")
        lines, fault = run(app, work, "radar-damaged", RADAR_DRAWN, data=work / "radar-well" / "data")
        if fault:
            faults.append(fault + "\n(the radar page was not drawn over a damaged tile cache)")
        else:
            print(f"radar over {damaged} damaged tiles: drawn, {tile_requests(lines)} tiles fetched again")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
