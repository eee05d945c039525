#!/usr/bin/env python3
"""Draws the icons of the weather families that make_geo_icons.py does not: the debris
storm-cell marker, the tropical-cyclone position markers and callout legends, and the
storm-cell details callout's help button, help pointer and gauge triangles. Plain RGBA
PNGs at scale 1 and "@2x", like the other icon scripts."""
import math
from pathlib import Path

from make_engine_images import write_png
from make_geo_icons import disc, legend, triangle

OUT = Path(__file__).resolve().parent.parent / "resources" / "images"


def cyclone(colour, arms=2):
    """A filled eye with spiral arms (the cyclone symbol), in the colour of the storm class."""

    def pixel(x, y, w, h):
        cx, cy = (w - 1) / 2, (h - 1) / 2
        dx, dy = x - cx, y - cy
        r = math.hypot(dx, dy) / (min(w, h) / 2)
        if r > 1:
            return (0, 0, 0, 0)
        if r < 0.42:
            return (*colour, 255) if r < 0.34 else (30, 30, 30, 255)
        angle = math.atan2(dy, dx)
        for k in range(arms):
            # Each arm sweeps a quarter turn outwards from the eye.
            a = angle + k * 2 * math.pi / arms - (r - 0.42) * 2.6
            a = (a + math.pi) % (2 * math.pi) - math.pi
            if -0.55 < a < 0.05:
                return (*colour, 255) if -0.45 < a < -0.05 else (30, 30, 30, 255)
        return (0, 0, 0, 0)

    return pixel


def debris(x, y, w, h):
    """The tornado-signature triangle with a dark core (debris detected)."""
    r, g, b, a = triangle((230, 30, 30))(x, y, w, h)
    if a and abs(x - (w - 1) / 2) < w * 0.14 and h * 0.45 < y < h * 0.8:
        return (40, 20, 20, 255)
    return (r, g, b, a)


def help_icon(fill, text):
    """A round question-mark button."""

    def pixel(x, y, w, h):
        cx, cy, radius = (w - 1) / 2, (h - 1) / 2, min(w, h) / 2 - 0.5
        d = math.hypot(x - cx, y - cy)
        if d > radius + 0.5:
            return (0, 0, 0, 0)
        u, v = (x - cx) / radius, (y - cy) / radius
        hook = abs(math.hypot(u, v + 0.2) - 0.32) < 0.12 and (v < -0.15 or u > 0)
        stem = abs(u) < 0.12 and -0.05 < v < 0.25
        dot = math.hypot(u, v - 0.5) < 0.13
        alpha = int(255 * max(0.0, min(1.0, radius - d + 0.5)))
        return (*(text if hook or stem or dot else fill), alpha)

    return pixel


def pointer(x, y, w, h):
    """An upward pointer in the help panel's navy."""
    half = (y + 1) / h * (w / 2)
    return (0, 6, 65, 255) if abs(x - (w - 1) / 2) <= half else (0, 0, 0, 0)


def gauge_triangle(colour):
    """A downward triangle marking a gauge's value."""

    def pixel(x, y, w, h):
        half = (h - 1 - y) / h * (w / 2)
        return (*colour, 255) if abs(x - (w - 1) / 2) <= half else (0, 0, 0, 0)

    return pixel


ICONS = {
    "tvs_debris": (18, 18, debris),
    "TropicalStorm": (24, 24, cyclone((250, 210, 40))),
    "Depression": (24, 24, cyclone((70, 190, 80))),
    "Hurricane": (24, 24, cyclone((225, 40, 40))),
    "yellow": (12, 12, disc((250, 210, 40))),
    "green": (12, 12, disc((70, 190, 80))),
    "red": (12, 12, disc((225, 40, 40))),
    "wx_86": (12, 12, disc((160, 160, 160))),
    "tornel_help_icon": (18, 18, help_icon((255, 255, 255), (0, 6, 65))),
    "tornel_help_icon_pressed": (18, 18, help_icon((0, 1, 161), (255, 255, 255))),
    "helpcallout_arrow": (12, 7, pointer),
    "tornel_triangle_green": (12, 10, gauge_triangle((70, 190, 80))),
    "tornel_triangle_yellow": (12, 10, gauge_triangle((250, 210, 40))),
    "tornel_triangle_orange": (12, 10, gauge_triangle((245, 130, 20))),
    "tornel_triangle_red": (12, 10, gauge_triangle((225, 40, 40))),
}

CLASSES = [cyclone((225, 40, 40)), cyclone((250, 210, 40)), cyclone((70, 190, 80))]
LEGENDS = {
    "Hurricane_Legend": CLASSES,
    "Typhoon_Legend": CLASSES,
    "Cyclone_Legend": CLASSES,
}


def main():
    for name, (width, height, pixel) in ICONS.items():
        write_png(OUT / (name + ".png"), width, height, pixel)
        write_png(OUT / (name + "@2x.png"), 2 * width, 2 * height, pixel)
    for name, markers in LEGENDS.items():
        write_png(OUT / (name + ".png"), 90, 26, legend(markers))
        write_png(OUT / (name + "@2x.png"), 180, 52, legend(markers))


if __name__ == "__main__":
    main()
