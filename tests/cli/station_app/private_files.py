#!/usr/bin/env python3
"""station-app keeps its files to the user who runs it, and deletes nothing outside its folders.

The data folder is one the user made readable by everyone (0755). A run under umask 000, then
one under umask 022, opens an article (the web engine keeps its storage there), the weather
map's radar loop (tiles, the sponsor logo) and the push preferences (the push token, the
machine id), so every kind of file the app keeps is written. After each, every file of the app's in the folder is its owner's only
(0600), every folder it made is (0700), and no file the web engine made there can be reached by
another user. They were 0644 (0666 less the umask) when the folder existed.

The second run finds, as a hostile user or a stray script might leave them, a folder where the
push token is kept, and each of the radar's tile folders a symbolic link to a folder outside
holding an old tile-named file. The token is made again (the folder moved aside: the push
preferences could not open without one), and the third run subscribes with the same token; the files outside are still there (the tile cache's sweep
deleted them through the link).

Exits 77 (skipped) without Xvfb, which the web engine needs.

usage: private_files.py APP WORK_DIR
"""
import os
import re
import shutil
import stat
import subprocess
import sys

from work_root import work_folder

# Generous: only a run that never gets there meets it (a sanitizer build on a loaded machine).
END_BOUND = 600
TUTORIAL_SEEN = "com.morlun.morlunnews.UserHasViewedTutorial=true"
OLD_TILE = "Z5-X10-Y12-V1.png"

ARTICLE_AND_RADAR = """\
wait-for "Water main break" 60
wait 3.5
tap "Water main break closes part of Jefferson Avenue"
wait-for "detours are posted at 5th and 9th Streets" 60
menu 1
wait-for "Precipitation: " 60
wait 2
tap "Radar"
drawn "radar" --map "Pause" 120
promo push-preferences
wait-for "Breaking news" 60
tap "Done"
wait-gone "Breaking news"
quit
"""

PUSH_PREFERENCES = """\
wait-for "Water main break" 60
promo push-preferences
wait-for "Breaking news" 60
quit
"""


def run(app, work, folder, label, script, umask):
    script_file = work / f"{label}.txt"
    script_file.write_text(script)
    with open(work / f"{label}-dump.txt", "w") as out, open(work / f"{label}-log.txt", "w") as err:
        status = subprocess.run([app, "--data-dir", str(folder), "--set", TUTORIAL_SEEN, "--script", str(script_file)],
                                stdout=out, stderr=err, timeout=END_BOUND, preexec_fn=lambda: os.umask(umask)).returncode
    if status != 0:
        return [f"{label}: station-app ended with {status}:\n" +
                (work / f"{label}-log.txt").read_text(errors="replace")[-4000:]]
    return []


def engine_folders(folder):
    """The web engine's own folders: what it makes inside them is the engine's, not the app's."""
    return {folder / "WebKit", folder / "Caches" / "WebKit"}


def mode_problems(folder, label):
    problems = []
    engines = engine_folders(folder)
    for engine in engines:
        if engine.is_dir() and stat.S_IMODE(engine.lstat().st_mode) != 0o700:
            problems.append(f"{label}: {engine} is {oct(stat.S_IMODE(engine.lstat().st_mode))}, not 0o700")

    def reachable(path, kind):
        """Whether another user of the kind (group, others) may read `path` through the folders above it."""
        read, enter = (stat.S_IRGRP, stat.S_IXGRP) if kind == "group" else (stat.S_IROTH, stat.S_IXOTH)
        if not path.lstat().st_mode & read:
            return False
        return all(parent.lstat().st_mode & enter for parent in path.parents if parent.is_relative_to(folder))

    for path in sorted(folder.rglob("*")):
        # What the app set aside is what stood in its way, not a file of its own.
        if path.is_symlink() or any(part.endswith(".corrupt") for part in path.relative_to(folder).parts):
            continue
        mode = stat.S_IMODE(path.lstat().st_mode)
        inside_engine = any(engine in path.parents for engine in engines)
        if not inside_engine:
            expected = 0o700 if path.is_dir() else 0o600
            if mode != expected:
                problems.append(f"{label}: {path.relative_to(folder)} is {oct(mode)}, not {oct(expected)}")
        elif path.is_file() and (reachable(path, "group") or reachable(path, "others")):
            problems.append(f"{label}: {path.relative_to(folder)} ({oct(mode)}) can be read by another user")
    return problems


def made_files(folder):
    return {str(path.relative_to(folder)) for path in folder.rglob("*") if path.is_file() and not path.is_symlink()}


def main():
    app, work = sys.argv[1], work_folder(sys.argv[2])
    if shutil.which("Xvfb") is None:
        print("no Xvfb: the web engine cannot start here")
        return 77
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    problems = []

    # A run under umask 000: every file of the app's is still its owner's only.
    open_folder = work / "data-umask-000"
    open_folder.mkdir(mode=0o755)
    os.chmod(open_folder, 0o755)
    problems += run(app, work, open_folder, "umask-000", ARTICLE_AND_RADAR, 0o000)
    problems += mode_problems(open_folder, "umask 000")
    for kept in ["UserDefaults.json", "MachineId", "push-device-token", "station-app.lock"]:
        if kept not in made_files(open_folder):
            problems.append(f"umask 000: the run left no {kept}, so its mode says nothing")
    tiles = open_folder / "Caches" / "cachedTiles"
    layers = sorted(path.name for path in tiles.iterdir() if path.is_dir()) if tiles.is_dir() else []
    if not layers:
        problems.append("umask 000: the radar loop kept no tiles")

    # A run under umask 022 on a folder with a folder in the token's place and each tile folder
    # of the radar a link to a folder outside.
    folder = work / "data"
    folder.mkdir(mode=0o755)
    os.chmod(folder, 0o755)
    (folder / "push-device-token").mkdir()
    (folder / "push-device-token" / "left-here").write_text("kept")
    outside = work / "outside"
    linked = folder / "Caches" / "cachedTiles"
    linked.mkdir(parents=True, mode=0o700)
    os.chmod(folder / "Caches", 0o700)
    for layer in layers:
        (outside / layer).mkdir(parents=True)
        (outside / layer / OLD_TILE).write_bytes(b"not the cache's")
        (linked / layer).symlink_to(outside / layer, target_is_directory=True)
    problems += run(app, work, folder, "umask-022", ARTICLE_AND_RADAR, 0o022)
    problems += mode_problems(folder, "umask 022")
    for layer in layers:
        if not (outside / layer / OLD_TILE).is_file():
            problems.append(f"the tile cache deleted {outside / layer / OLD_TILE} through the link cachedTiles/{layer}")

    token_file = folder / "push-device-token"
    token = token_file.read_text() if token_file.is_file() else None
    if token is None or not re.fullmatch(r"[0-9a-f]{64}\n", token):
        problems.append(f"with a folder in its place, no push token was kept: {token!r}")
    if not (folder / "push-device-token.corrupt" / "left-here").is_file():
        problems.append("the folder in the push token's place was not moved aside whole")
    problems += run(app, work, folder, "relaunch", PUSH_PREFERENCES, 0o022)
    again = token_file.read_text() if token_file.is_file() else None
    if token is not None and again != token:
        problems.append(f"the next launch has another push token: {again!r} after {token!r}")

    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(f"every file of the app's was private after both runs ({len(made_files(folder))} files), "
          f"nothing outside was deleted, and the push token was made and kept")
    return 0


if __name__ == "__main__":
    sys.exit(main())
