#!/usr/bin/env python3
"""Runs station-app with news.txt on the demo station and checks its JSON dumps: the front
page lists no story twice over a full scroll, the open side menu keeps taps from the page
behind it and closes when the shown screen is chosen, and the pager's page after a swipe is
on screen."""
import html
import json
import pathlib
import shutil
import subprocess
import sys

from work_root import work_folder

app, script, work = sys.argv[1], sys.argv[2], work_folder(sys.argv[3])
news = pathlib.Path(script).resolve().parents[3] / "demo" / "ws" / "v2" / "news"
stories = set()
for reply in news.glob("*/*/*.json"):
    data = json.loads(reply.read_text())
    for entry in data if isinstance(data, list) else []:
        if isinstance(entry, dict) and entry.get("article_title"):
            stories.add(html.unescape(entry["article_title"]))
shutil.rmtree(work, ignore_errors=True)
work.mkdir(parents=True)
run = subprocess.run([app, "--data-dir", str(work / "data"),
                      "--set", "com.morlun.morlunnews.UserHasViewedTutorial=true",
                      "--set", "com.morlun.morlunnews.BreakingNewsAlertActive=true",
                      "--script", script], cwd=work, capture_output=True, text=True, timeout=600)
(work / "stdout.txt").write_text(run.stdout)
(work / "stderr.txt").write_text(run.stderr)
if run.returncode != 0:
    sys.exit(f"station-app ended with {run.returncode}:\n{run.stderr[-6000:]}")

dumps = []
decoder = json.JSONDecoder()
text, at = run.stdout, 0
while True:
    start = text.find("{", at)
    if start < 0:
        break
    node, at = decoder.raw_decode(text, start)
    dumps.append(node)
if len(dumps) != 18:
    sys.exit(f"expected 18 dumps, got {len(dumps)}")


def walk(node, x=0.0, y=0.0, scrolls=()):
    """Yields (node, window x, window y, enclosing scroll views) for every view shown."""
    fx, fy = node["frame"][0] + x, node["frame"][1] + y
    yield node, fx, fy, scrolls
    ox, oy = node.get("contentOffset", [0, 0])
    inner = scrolls + (node,) if "contentOffset" in node else scrolls
    for child in node.get("children", []):
        yield from walk(child, fx - ox, fy - oy, inner)


def visible_texts(dump):
    return [n["text"] for n, _, _, _ in walk(dump) if n.get("text") and "visibility" not in n]


# 1. The front page: where each story sits in the list (its place in the table's content) must
# be one place only, however far the list was scrolled when it was seen.
places = {}
for dump in dumps[:14]:
    for node, x, y, scrolls in walk(dump):
        if node.get("class") != "Label" or "visibility" in node or not scrolls:
            continue
        table = scrolls[-1]
        if table.get("class") != "TableView" or node.get("text") not in stories:
            continue
        place = round(y + table["contentOffset"][1])
        places.setdefault(node["text"], set()).add(place // 40)
twice = {title: sorted(p) for title, p in places.items() if len({q for q in p if q - 1 not in p}) > 1}
if twice:
    sys.exit("the front page lists stories twice: " + json.dumps(twice, indent=1))
if len(places) < 30:
    sys.exit(f"the full scroll showed only {len(places)} stories: {sorted(places)}")

# 2. The tap into the page behind the open menu opened nothing and closed the menu.
after_tap = visible_texts(dumps[14])
if any(t.startswith("Article ") for t in after_tap):
    sys.exit("a tap at the page behind the open menu opened an article")
if "Recommended Apps" in after_tap:
    sys.exit("the menu stayed open after a tap at the page behind it")
# 3. Choosing the screen already shown closed the menu.
if "Recommended Apps" in visible_texts(dumps[15]):
    sys.exit("the menu stayed open after choosing the screen already shown")
# 4. The page after the swipes is drawn on the screen, not placed off it.
pager = dumps[16]
titles = [n for n, _, _, _ in walk(pager) if n.get("text") == "Neighbours turn vacant lot on Elm into a community garden"]
if not titles or any("visibility" in n for n in titles):
    sys.exit("the pager's page is not on the screen: " + json.dumps(titles))
# 5. Out of the tutorial About showed: no slide is left on the screen.
left = [t for t in visible_texts(dumps[17]) if t.startswith("Build a playlist") or t.startswith("Swipe a story")]
if left:
    sys.exit(f"a tutorial is still on the screen after Done: {left}")
if not (work / "pager-swipe.png").exists():
    sys.exit("no pager-swipe.png")
print(f"{len(places)} stories, each in one place; menu, pager and tutorials as a user sees them")
