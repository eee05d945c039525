#!/usr/bin/env python3
"""Opens a storm cell's details callout in the app (storm_cell_details.txt), by day and at
night, and checks that each label of it stands within what shows it: the header's within the
header, each value row's within its page of the paged body. The header's time and motion
reached 27 points past the header ("Movement: NE 24 mp"), and every value reached a fifth of
a page into the next page, drawn over its captions. (Whether each text fits its label is the
cell's unit test.)

On the first page, the gauges (the demo cell has values at both ends of the scale): each
caption clear of its help button ("Lightning Impact" ran into it), each value clear of the
end labels, the bar and its marker (a 10 was drawn over the end's "10", and every value
through its marker), and readable in the screenshot: the pixel of its rectangle that stands
out most from the page there, what else of the gauge is drawn there left out, at a contrast
of at least 4.5 (it was dark blue on the dark grey page).

Usage: storm_cell_details.py APP SCRIPT WORK
"""

import collections
import json
import os
import shutil
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from shot_change import read_png  # noqa: E402
from work_root import work_folder  # noqa: E402

OVERLAYS = ('{"Overlay4":{"IsTurnedOn":true},"Overlay2":{"IsTurnedOn":true},"Overlay7":{"IsTurnedOn":true},'
            '"Overlay27":{"IsTurnedOn":true},"Overlay10":{"IsTurnedOn":true,"SelectedCategories":[0,1,2,3,4,5]},'
            '"Overlay26":{"IsTurnedOn":true}}')
THEMES = ("AppUIModeRegular", "AppUIModeNight")
SHOT = "storm-cell-gauges.png"
IMAGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "resources", "images")
EPSILON = 0.01  # the dump's frames are rounded to hundredths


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


def meets(a, b):
    """Whether two [x, y, w, h] rectangles share more than their rounded edges."""
    return (min(a[0] + a[2], b[0] + b[2]) - max(a[0], b[0]) > EPSILON and
            min(a[1] + a[3], b[1] + b[3]) - max(a[1], b[1]) > EPSILON)


def image_size(name):
    """The size in points of a resource picture (its one-scale file)."""
    with open(os.path.join(IMAGES, name), "rb") as f:
        return struct.unpack(">II", f.read(24)[16:24])


def window_origins(view, x=0.0, y=0.0, found=None):
    """Each view's top-left corner in the window, by id, scroll offsets taken off."""
    found = {} if found is None else found
    x, y = x + view["frame"][0], y + view["frame"][1]
    found[id(view)] = (x, y)
    offset = view.get("contentOffset", [0, 0])
    for child in view.get("children", []):
        window_origins(child, x - offset[0], y - offset[1], found)
    return found


def luminance(pixel):
    def linear(v):
        v /= 255
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = pixel
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def value_contrast(shot, scale, rect, others):
    """The contrast of a value as drawn in the rectangle `rect` of the shot (points): the most
    common colour of its pixels (the page) against the pixel that stands out most from it (the
    text's core). Pixels within `others` (what else the row draws there) are left out."""
    _, _, channels, rows = shot

    def inside(x, y, r):
        return r[0] <= x < r[0] + r[2] and r[1] <= y < r[1] + r[3]

    pixels = [tuple(rows[y][x * channels:x * channels + 3])
              for y in range(int(rect[1] * scale), int((rect[1] + rect[3]) * scale))
              for x in range(int(rect[0] * scale), int((rect[0] + rect[2]) * scale))
              if not any(inside((x + 0.5) / scale, (y + 0.5) / scale, other) for other in others)]
    if not pixels:
        return 1.0
    page = collections.Counter(pixels).most_common(1)[0][0]
    return max(contrast(page, pixel) for pixel in pixels)


def gauge_faults(row, origin, shot, scale):
    """What draws over what in a gauge row, and a value hard to read in the shot."""
    children = row["children"]
    labels = [c for c in children if c["class"] == "Label"]
    buttons = [c for c in children if c["class"] == "Button"]
    markers = [c for c in children if c["class"] == "ImageView" and c.get("image")]
    bars = [c for c in children if c["class"] == "View" and abs(c["frame"][3] - 4) < EPSILON]
    captions = [c for c in labels if c["frame"][0] == 0]
    if len(buttons) != 1 or len(markers) != 1 or len(bars) != 1 or len(captions) != 1:
        return [f"a gauge row without its caption, help button, bar and marker: {json.dumps(row)[:400]}"]
    caption, help_button, marker, bar = captions[0]["frame"], buttons[0]["frame"], markers[0], bars[0]["frame"]
    ends = [c for c in labels if abs(c["frame"][0] + c["frame"][2] - bar[0]) < EPSILON
            or abs(c["frame"][0] - (bar[0] + bar[2])) < EPSILON]
    values = [c for c in labels if c is not captions[0] and all(c is not e for e in ends)]
    name = captions[0]["text"]
    if len(ends) != 2 or len(values) != 1:
        return [f"{name}: no value between two end labels"]
    value = values[0]
    faults = []
    if meets(caption, help_button):
        faults.append(f"{name}: the caption {caption} runs into its help button {help_button}")
    width, height = image_size(marker["image"])
    mark = marker["frame"]
    drawn = [mark[0] + (mark[2] - width) / 2, mark[1] + (mark[3] - height) / 2, width, height]
    for what, rect in [("its marker", drawn), ("its bar", bar)] + [(f'the end label "{e["text"]}"', e["frame"])
                                                                    for e in ends]:
        if meets(value["frame"], rect):
            faults.append(f'{name}: the value "{value["text"]}" {value["frame"]} over {what} {rect}')
    x, y = origin[id(row)]
    placed = [[x + r[0], y + r[1], r[2], r[3]] for r in [value["frame"], drawn, bar] + [e["frame"] for e in ends]]
    ratio = value_contrast(shot, scale, placed[0], placed[1:])
    if ratio < 4.5:
        faults.append(f'{name}: the value "{value["text"]}" stands out from the page at only {ratio:.1f} to 1')
    return faults


def callout_faults(app, script, work, theme):
    os.makedirs(work)
    run = subprocess.run([app, "--data-dir", os.path.join(work, "data"),
                          "--set", "com.morlun.morlunnews.UserHasViewedTutorial=true",
                          "--set", 'LocationServices.Position={"latitude":39.8,"longitude":-89.644}',
                          "--set", f'com.morlun.morlunnews.AppUIMode="{theme}"',
                          "--set", "Overlays=" + OVERLAYS, "--script", script],
                         cwd=work, capture_output=True, text=True, timeout=600)
    if run.returncode != 0:
        return [f"station-app ended with {run.returncode}:\n{run.stderr[-4000:]}"]
    tree = json.loads(run.stdout[run.stdout.index("{"):])
    tables = [v for v in walk(tree) if v["class"] == "TableView"
              and any(c["class"] == "GeoVRDNExtendedInfoCell" for c in walk(v))]
    if not tables:
        return ["no storm-cell details callout on the screen"]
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
    shot = read_png(os.path.join(work, SHOT))
    scale = shot[0] / tree["frame"][2]
    origin = window_origins(tree)
    gauges = [row for row in rows if row["frame"][0] < width / 2]
    if len(gauges) != 6:
        faults.append(f"{len(gauges)} gauges on the first page instead of 6")
    for row in gauges:
        faults += gauge_faults(row, origin, shot, scale)
    return faults


def main():
    app, script, work = (os.path.abspath(arg) for arg in (*sys.argv[1:3], work_folder(sys.argv[3])))
    shutil.rmtree(work, ignore_errors=True)
    faults = []
    for theme in THEMES:
        faults += [f"{theme}: {fault}" for fault in callout_faults(app, script, os.path.join(work, theme), theme)]
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
