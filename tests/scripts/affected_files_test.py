#!/usr/bin/env python3
"""scripts/affected-files on a small planted repository: a changed header brings every file
that includes it, directly or through another header, nearest first, and nothing else; the
base is the asked commit, else the ci-passed tag when HEAD contains it, else the newest commit
a day older than HEAD, and a history without one asks for everything; the limit keeps the
changed files first, the newest change first; the objects are the ones the build compiles each file into."""

import json
import os
import shutil
import subprocess
import sys
import tempfile

HOUR = 60 * 60
NOW = 1_800_000_000


def write(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)


def git(root, *args, when=NOW):
    stamp = f"@{when} +0000"
    env = dict(os.environ, GIT_AUTHOR_DATE=stamp, GIT_COMMITTER_DATE=stamp,
               GIT_AUTHOR_NAME="t", GIT_AUTHOR_EMAIL="t@t", GIT_COMMITTER_NAME="t",
               GIT_COMMITTER_EMAIL="t@t")
    return subprocess.run(["git", "-C", root, *args], env=env, check=True, capture_output=True,
                          text=True).stdout.strip()


def commit(root, files, when, message):
    write(root, files)
    git(root, "add", "-A")
    git(root, "commit", "-q", "-m", message, when=when)
    return git(root, "rev-parse", "HEAD")


def run(script, root, *args):
    # A base handed in by the CI service names a commit of this repository, not of the
    # test's own: the cases choose their base themselves.
    env = {k: v for k, v in os.environ.items() if k != "STATION_CHECK_BASE"}
    result = subprocess.run([sys.executable, script, *args, root], capture_output=True,
                            text=True, env=env)
    return result.returncode, result.stdout.split()


TREE = {
    "src/base/Clock.hpp": "#pragma once\nstruct Clock {};\n",
    "src/base/Timer.hpp": '#pragma once\n#include "Clock.hpp"\nstruct Timer { Clock c; };\n',
    "src/base/Timer.cpp": '#include "base/Timer.hpp"\n',
    "src/app/Screen.cpp": '#include "base/Timer.hpp"\n',
    "src/app/Menu.cpp": "int menu;\n",
    "tests/base/ClockTest.cpp": '#include "base/Clock.hpp"\n#include "support/Fixture.hpp"\n',
    "tests/support/Fixture.hpp": "#pragma once\n",
    "docs/notes.md": "notes\n",
}


def main():
    source = sys.argv[1]
    script = os.path.join(source, "scripts", "affected-files")
    failures = []

    def expect(name, got, wanted):
        if got != wanted:
            failures.append(f"{name}: got {got}, wanted {wanted}")

    root = tempfile.mkdtemp(prefix="affected-files-")
    try:
        git(root, "init", "-q")
        old = commit(root, TREE, NOW - 3 * 24 * HOUR, "tree")
        day_old = commit(root, {"src/app/Menu.cpp": "int menu = 1;\n"}, NOW - 25 * HOUR, "menu")
        commit(root, {"src/base/Clock.hpp": "#pragma once\nstruct Clock { int t; };\n",
                      "docs/notes.md": "more\n"}, NOW - 2 * HOUR, "clock")
        commit(root, {"src/app/Menu.cpp": "int menu = 2;\n"}, NOW, "menu again")

        # Clock.hpp's change reaches the files including it and Timer.hpp's includers; the
        # menu changed too. Nothing reaches the fixture or the notes.
        wanted = ["src/app/Menu.cpp", "src/base/Clock.hpp", "src/base/Timer.hpp",
                  "tests/base/ClockTest.cpp", "src/app/Screen.cpp", "src/base/Timer.cpp"]
        expect("a day back", run(script, root), (0, wanted))
        expect("asked base", run(script, root, "--base", day_old), (0, wanted))
        expect("asked recent base", run(script, root, "--base", "HEAD~1"),
               (0, ["src/app/Menu.cpp"]))
        expect("limit keeps the changed files", run(script, root, "--limit", "3"),
               (0, wanted[:3]))

        git(root, "tag", "ci-passed", "HEAD~1")
        expect("the passed tag", run(script, root), (0, ["src/app/Menu.cpp"]))
        git(root, "tag", "-d", "ci-passed")

        # A tag HEAD does not contain says nothing about HEAD's change.
        git(root, "checkout", "-q", "-b", "side", old)
        commit(root, {"src/app/Menu.cpp": "int side;\n"}, NOW - 2 * HOUR, "side")
        git(root, "tag", "ci-passed")
        git(root, "checkout", "-q", "-")
        expect("a tag elsewhere", run(script, root), (0, wanted))

        # The objects of a build configured file by file, with the headers compiled alone.
        build = os.path.join(root, "build")
        compiled = {
            "src/base/Timer.cpp": "CMakeFiles/base.dir/src/base/Timer.cpp.o",
            "build/header-check/src/base/Timer.hpp.cpp": "CMakeFiles/hc.dir/Timer.hpp.cpp.o",
            "src/app/Menu.cpp": "CMakeFiles/app.dir/src/app/Menu.cpp.o",
            "src/app/Screen.cpp": "CMakeFiles/app.dir/src/app/Screen.cpp.o",
        }
        os.makedirs(build)
        with open(os.path.join(build, "compile_commands.json"), "w") as f:
            json.dump([{"directory": build, "file": os.path.join(root, path),
                        "command": f"g++ -c -o {output} {path}"}
                       for path, output in compiled.items()], f)
        expect("objects", run(script, root, "--base", "HEAD~2", "--objects", build),
               (0, ["CMakeFiles/app.dir/src/app/Menu.cpp.o", "CMakeFiles/hc.dir/Timer.hpp.cpp.o",
                    "CMakeFiles/app.dir/src/app/Screen.cpp.o",
                    "CMakeFiles/base.dir/src/base/Timer.cpp.o"]))
    finally:
        shutil.rmtree(root)

    # Without a commit a day older than HEAD, everything is to be checked.
    young = tempfile.mkdtemp(prefix="affected-files-")
    try:
        git(young, "init", "-q")
        commit(young, TREE, NOW, "tree")
        expect("no base", run(script, young)[0], 3)
    finally:
        shutil.rmtree(young)

    # Under a limit the newest change is read first, whatever the names' order.
    recent = tempfile.mkdtemp(prefix="affected-files-")
    try:
        git(recent, "init", "-q")
        commit(recent, TREE, NOW - 3 * 24 * HOUR, "tree")
        commit(recent, {"src/app/Menu.cpp": "int menu = 1;\n"}, NOW - 2 * HOUR, "menu")
        commit(recent, {"src/base/Timer.cpp": "// timer\n"}, NOW - HOUR, "timer")
        expect("newest first", run(script, recent, "--limit", "1"), (0, ["src/base/Timer.cpp"]))
    finally:
        shutil.rmtree(recent)

    # The real checkout lists only files of its own.
    code, listed = run(script, source, "--base", "HEAD")
    expect("this checkout", (code, [p for p in listed if not os.path.exists(os.path.join(source, p))]),
           (0, []))

    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
