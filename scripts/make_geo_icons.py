#!/usr/bin/env python3
"""Draws the map icons of the geo features built so far into resources/images: the
earthquake markers by date class (1 newest to 4 oldest), the storm-cell markers by severity,
the lightning bolt, the buoy, tide, radar-site and tropical-model icons with the radar sites' loading animation,
and the callout legend of earthquakes (the storm cells' named legend is drawn with text by
scripts/art/draw_callout_legends.cpp). Plain RGBA PNGs written with zlib (no imaging library needed), each
at scale 1 and as the "@2x" variant."""
import math
from pathlib import Path

from make_engine_images import write_png

OUT = Path(__file__).resolve().parent.parent / "resources" / "images"


def disc(colour, ring=(255, 255, 255)):
    """A filled disc with a light ring and a dark rim, smooth at its edge."""

    def pixel(x, y, w, h):
        cx, cy, r = (w - 1) / 2, (h - 1) / 2, min(w, h) / 2 - 0.5
        d = math.hypot(x - cx, y - cy)
        alpha = max(0.0, min(1.0, r - d + 0.5))
        if d > r * 0.78:
            rgb = ring if d < r * 0.92 else (40, 40, 40)
        else:
            rgb = colour
        return (*rgb, int(255 * alpha))

    return pixel


def triangle(colour):
    """An upward triangle with a dark rim (storm cells)."""

    def pixel(x, y, w, h):
        top, bottom = 1.0, h - 2.0
        if y < top or y > bottom:
            return (0, 0, 0, 0)
        half = (y - top) / (bottom - top) * (w / 2 - 1)
        dx = abs(x - (w - 1) / 2)
        if dx > half + 0.5:
            return (0, 0, 0, 0)
        rim = dx > half - 1.2 or y > bottom - 1.2
        return (30, 30, 30, 255) if rim else (*colour, 255)

    return pixel


def bolt(x, y, w, h):
    """A yellow zig-zag bolt."""
    u, v = x / w, y / h
    inside = (0.45 <= u + 0.35 * v <= 0.75 and v < 0.55) or (0.3 <= u + 0.35 * (v - 0.45) - 0.1 <= 0.55 and v >= 0.45)
    return (255, 220, 0, 255) if inside else (0, 0, 0, 0)


def legend(markers):
    """A dark strip showing the markers side by side (the callout's legend)."""

    def pixel(x, y, w, h):
        cell = w // len(markers)
        index = min(x // cell, len(markers) - 1)
        side = h - 6
        mx, my = x - index * cell - (cell - side) // 2, y - 3
        if 0 <= mx < side and 0 <= my < side:
            r, g, b, a = markers[index](mx, my, side, side)
            if a:
                return (r, g, b, a)
        return (30, 30, 30, 200)

    return pixel


ICONS = {
    "earthquake_date1": (24, disc((220, 30, 30))),
    "earthquake_date2": (24, disc((245, 130, 20))),
    "earthquake_date3": (24, disc((245, 215, 40))),
    "earthquake_date4": (24, disc((150, 150, 150))),
    "non_svr_new": (18, triangle((40, 200, 60))),
    "hail_new": (18, triangle((40, 120, 240))),
    "meso_new": (18, triangle((250, 220, 30))),
    "tvs_new": (18, triangle((230, 30, 30))),
    "LightningBolt_icon": (16, bolt),
}

def buoy(x, y, w, h):
    """A red and white buoy on a blue swell."""
    u, v = (x + 0.5) / w, (y + 0.5) / h
    if v > 0.78:
        return (40, 110, 200, 255)
    if abs(u - 0.5) < 0.06 and 0.08 < v < 0.3:
        return (40, 40, 40, 255)
    half = 0.12 + 0.22 * (v - 0.28) / 0.5
    if 0.28 <= v <= 0.78 and abs(u - 0.5) <= half:
        rim = abs(u - 0.5) > half - 0.07
        band = (220, 30, 30) if int((v - 0.28) / 0.125) % 2 == 0 else (250, 250, 250)
        return (30, 30, 30, 255) if rim else (*band, 255)
    return (0, 0, 0, 0)


def tide(x, y, w, h):
    """Two waves in a teal disc (tide stations)."""
    base = disc((20, 150, 160))(x, y, w, h)
    u, v = x / w, y / h
    for level in (0.42, 0.62):
        if abs(v - (level + 0.06 * math.sin(u * 2 * math.pi * 1.5))) < 0.05 and base[3] and 0.2 < u < 0.8:
            return (255, 255, 255, base[3])
    return base


def radar_site(colour):
    """A dish on a mast in a disc (radar sites); grey when out of service."""

    def pixel(x, y, w, h):
        base = disc(colour, ring=(235, 235, 235))(x, y, w, h)
        if not base[3]:
            return base
        u, v = x / w, y / h
        dish = abs(math.hypot(u - 0.42, v - 0.45) - 0.2) < 0.05 and u + v < 1.0
        mast = abs(u - 0.5) < 0.05 and 0.5 < v < 0.75
        return (255, 255, 255, base[3]) if dish or mast else base

    return pixel


def sweep_frame(index):
    """One frame of the loading animation: an arm turning in a ring."""
    angle = 2 * math.pi * index / 60

    def pixel(x, y, w, h):
        cx, cy, r = (w - 1) / 2, (h - 1) / 2, w / 2 - 1
        dx, dy = x - cx, y - cy
        d = math.hypot(dx, dy)
        if d > r:
            return (0, 0, 0, 0)
        if d > r - 1.5:
            return (40, 220, 60, 255)
        behind = (angle - math.atan2(dx, -dy)) % (2 * math.pi)
        if behind < 1.2:
            return (40, 220, 60, int(230 * (1 - behind / 1.2)))
        return (10, 40, 10, 150)

    return pixel


def model_tracks(x, y, w, h):
    """Three coloured tracks fanning out (the tropical model callout's icon)."""
    u, v = x / w, 1 - y / h
    for bend, colour in ((-0.5, (255, 153, 0)), (0.0, (153, 0, 255)), (0.5, (0, 255, 255))):
        if abs(v - (0.15 + 0.7 * u + bend * u * u)) < 0.07 and 0.05 < u < 0.95:
            return (*colour, 255)
    return (0, 0, 0, 0)


MARINE_ICONS = {
    "QuickPick_TropPlots": (18, model_tracks),
    "MapIcon_Buoy": (22, buoy),
    "MapIcon_Tides": (22, tide),
    "NEXRAD_radar_icon": (26, radar_site((30, 120, 220))),
    "NEXRADDisabled_radar_icon": (26, radar_site((130, 130, 130))),
    "TDWR_radar_icon": (26, radar_site((20, 170, 120))),
    "TDWRDisabled_radar_icon": (26, radar_site((130, 130, 130))),
    "Canada_radar_icon": (26, radar_site((210, 40, 40))),
    "CanadaDisabled_Radar_icon": (26, radar_site((130, 130, 130))),
}

LEGENDS = {
    "Legend_EarthQuakes": [disc((220, 30, 30)), disc((245, 130, 20)), disc((245, 215, 40)), disc((150, 150, 150))],
}


def main():
    for name, (side, pixel) in ICONS.items():
        write_png(OUT / (name + ".png"), side, side, pixel)
        write_png(OUT / (name + "@2x.png"), 2 * side, 2 * side, pixel)
    for name, (side, pixel) in MARINE_ICONS.items():
        write_png(OUT / (name + ".png"), side, side, pixel)
        write_png(OUT / (name + "@2x.png"), 2 * side, 2 * side, pixel)
    for index in range(60):
        write_png(OUT / ("sweepingradar_%05i.png" % index), 32, 32, sweep_frame(index))
    for name, markers in LEGENDS.items():
        write_png(OUT / (name + ".png"), 120, 26, legend(markers))
        write_png(OUT / (name + "@2x.png"), 240, 52, legend(markers))


if __name__ == "__main__":
    main()
