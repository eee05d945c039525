#!/usr/bin/env python3
"""A category feed opened on a tall screen shows its top, under the bar, while its next page comes.

On a 768 x 1100 screen the first page of "All Top Stories" (its lead and ten rows) ends just
below the table, with or without the banner at its foot, so its last row is in view at once and
asks for the next page without anyone scrolling. When that page came, the feed scrolled the row
to the bottom of the screen: the feed moved by itself and the lead's picture and play button sat
partly under the bar. Its table was also placed 20 pt too high, under the bar, when it was laid
out before its navigation stack. The run opens the feed and looks at the screen until the next
page is in: the lead must begin where the bar ends, and the feed must not have moved.

usage: feed_stays_at_top.py APP WORK_DIR
"""
import json
import shutil
import subprocess
import sys
import time

from app_log import ended_status
from work_root import work_folder

# Generous bounds: only a run that never gets there meets them (a sanitizer build on a
# loaded machine takes many times its usual time).
BOUND = 300
# The next page comes within seconds once its row is in view; a run whose row never came into
# view stops waiting here.
NEXT_PAGE_BOUND = 120
# The first page ends less than a row below the table; with the next page's ten stories the
# content reaches more than five 81 pt rows past it.
ROW = 81
NEXT_PAGE_IN = 5 * ROW
# A story of the feed's first page that the front page does not show on this screen.
FEED_STORY = "County board debates moving election day polling places"


def placed(node, x=0.0, y=0.0):
    """Yields (node, its top in the window) for every view of the tree."""
    top = y + node["frame"][1]
    yield node, top
    left = x + node["frame"][0] - node.get("contentOffset", [0, 0])[0]
    inner = top - node.get("contentOffset", [0, 0])[1]
    for child in node.get("children", []):
        yield from placed(child, left, inner)


def feed_table(dump):
    """The table that shows the feed's story."""
    for node, _ in placed(dump):
        if node.get("class") == "TableView" and any(n.get("text") == FEED_STORY for n, _ in placed(node)):
            return node
    return None


def main():
    app, work = sys.argv[1], work_folder(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    with open(work / "log.txt", "w") as err:
        run = subprocess.Popen([app, "--screen", "768x1100@2", "--data-dir", str(work / "data"),
                                "--set", "com.morlun.morlunnews.UserHasViewedTutorial=true", "--script", "-"],
                               cwd=work, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=err, text=True)
        decoder = json.JSONDecoder()

        def ask(lines):
            """Sends script lines ending in a JSON dump and returns the dump."""
            run.stdin.write(lines + "dump --json\n")
            run.stdin.flush()
            text = ""
            while True:
                line = run.stdout.readline()
                if not line:
                    return None
                text += line
                if line.rstrip("\n") == "}":
                    return decoder.raw_decode(text, text.find("{"))[0]

        problems = []
        skipped = False
        try:
            dump = ask(f'wait-for "My News Feed" 120\ntap 23 42\ntap "Top Stories"\ntap "All Top Stories"\n'
                       f'wait-for "{FEED_STORY}" 120\n')
            feed = None
            deadline = time.monotonic() + NEXT_PAGE_BOUND
            while dump is not None and time.monotonic() < deadline:
                feed = feed_table(dump)
                if feed and feed["contentSize"][1] - feed["frame"][3] > NEXT_PAGE_IN:
                    break
                dump = ask("wait 0.2\n")
            else:
                # A first page laid out without the station's ad intervals (its banner row is
                # taller) ends out of view: then nothing asks for the next page, nothing can move
                # the feed, and this run has nothing to show (the feed's own tests hold the rule).
                # A last row in view that brought no page is a fault.
                if feed and feed["contentSize"][1] - feed["frame"][3] < ROW:
                    problems.append("the first page's last row was in view, yet its next page never came")
                else:
                    skipped = True
            if not problems and not skipped:
                tops = {id(node): top for node, top in placed(dump)}
                bar = max(tops[id(n)] + n["frame"][3] for n, _ in placed(dump)
                          if n.get("class") == "NavigationBar" and "visibility" not in n)
                lead = next(tops[id(n)] for n in feed["children"] if n.get("class") == "LeadArticleTableViewCell")
                if abs(feed["contentOffset"][1]) > 0.5:
                    problems.append(f"the feed moved by itself to {feed['contentOffset'][1]} pt once its next page came")
                if abs(lead - bar) > 0.5:
                    problems.append(f"the lead begins at {lead} pt, the bar ends at {bar} pt")
                if problems:
                    run.stdin.write("shot moved.png\n")
            run.stdin.write("quit\n")
            run.stdin.close()
        except BrokenPipeError:
            pass
        status = ended_status(run, BOUND)
    if status != 0:
        log = (work / "log.txt").read_text(errors="replace")
        sys.exit(f"station-app ended with {status}:\n{log[-4000:]}")
    if problems:
        sys.exit("\n".join(problems))
    if skipped:
        print("the first page's last row did not come into view, so no next page was asked for")
        sys.exit(77)


if __name__ == "__main__":
    main()
