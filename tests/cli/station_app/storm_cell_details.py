#!/usr/bin/env python3
"""Opens a storm cell's details callout in the app (storm_cell_details.txt) and checks that
each label of it stands within what shows it: the header's within the header, each value
row's within its page of the paged body. The header's time and motion reached 27 points past
the header ("Movement: NE 24 mp"), and every value reached a fifth of a page into the next
page, drawn over its captions. (Whether each text fits its label is the cell's unit test.)

Usage: storm_cell_details.py APP SCRIPT WORK
"""

import json
import os
import shutil
import subprocess
import sys

OVERLAYS = ('{"Overlay4":{"IsTurnedOn":true},"Overlay2":{"IsTurnedOn":true},"Overlay7":{"IsTurnedOn":true},'
            '"Overlay27":{"IsTurnedOn":true},"Overlay10":{"IsTurnedOn":true,"SelectedCategories":[0,1,2,3,4,5]},'
            '"Overlay26":{"IsTurnedOn":true}}')


def walk(view):
    yield view
    for child in view.get("children", []):
        yield from walk(child)


def labels_past(view, origin_x, limit, where):
    """Labels under `view` (whose left edge is at `origin_x`) reaching past `limit`."""
    found = []
    x = origin_x + view["frame"][0]
    if view["class"] == "Label" and view.get("text") and x + view["frame"][2] > limit + 1e-6:
        found.append(f'"{view["text"]}" ends at {x + view["frame"][2]:.1f}, past {where} ({limit:.1f})')
    for child in view.get("children", []):
        found += labels_past(child, x, limit, where)
    return found


def main():
    app, script, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    run = subprocess.run([app, "--data-dir", os.path.join(work, "data"),
                          "--set", "com.morlun.morlunnews.UserHasViewedTutorial=true",
                          "--set", 'LocationServices.Position={"latitude":39.8,"longitude":-89.644}',
                          "--set", "Overlays=" + OVERLAYS, "--script", script],
                         capture_output=True, text=True, timeout=600)
    if run.returncode != 0:
        print(f"station-app ended with {run.returncode}:\n{run.stderr[-4000:]}")
        return 1
    tree = json.loads(run.stdout[run.stdout.index("{"):])
    tables = [v for v in walk(tree) if v["class"] == "TableView"
              and any(c["class"] == "GeoVRDNExtendedInfoCell" for c in walk(v))]
    if not tables:
        print("no storm-cell details callout on the screen")
        return 1
    faults = []
    table = tables[0]
    cell = next(v for v in walk(table) if v["class"] == "GeoVRDNExtendedInfoCell")
    # The section's header: the table's view that holds the header's labels, beside the cell.
    headers = [v for v in table["children"] if v["class"] != "TableViewCell"
               and any(c["class"] == "Label" and c.get("text") == "Movement:" for c in walk(v))]
    if not headers:
        faults.append("the header shows no motion")
    for header in headers:
        faults += labels_past(header, -header["frame"][0], header["frame"][2], "the header")
    body = next(v for v in cell["children"] if v["class"] == "ScrollView")
    width = body["frame"][2]
    rows = [v for v in body["children"] if v["frame"][2] == width and v["frame"][3] > 0]
    if len(rows) != 29:
        faults.append(f"{len(rows)} value rows instead of 29")
    for row in rows:
        page = int(row["frame"][0] // width + 0.5)
        faults += labels_past(row, 0, (page + 1) * width, f"page {page + 1}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
