#!/usr/bin/env python3
"""Draws the callout's images and the traffic-incident and location-dot icons into
resources/images: the close button, the scroll arrows, the section-header strip, the arrow
between callout and tap, the four traffic-incident icons and the two location dots. Plain
RGBA PNGs written with zlib (no imaging library needed), each at scale 1 and as "@2x"."""
import math
from pathlib import Path

from make_engine_images import write_png

OUT = Path(__file__).resolve().parent.parent / "resources" / "images"
PANEL = (35, 35, 35)


def clamp(v):
    return max(0.0, min(1.0, v))


def close_icon(x, y, w, h):
    """A light grey disc with a dark cross."""
    cx, cy, r = (w - 1) / 2, (h - 1) / 2, min(w, h) / 2 - 0.5
    d = math.hypot(x - cx, y - cy)
    alpha = clamp(r - d + 0.5)
    u, v = (x - cx) / r, (y - cy) / r
    on_cross = min(abs(u - v), abs(u + v)) < 0.22 and max(abs(u), abs(v)) < 0.5
    rgb = (40, 40, 40) if on_cross else (210, 210, 210)
    return (*rgb, int(255 * alpha))


def chevron(down):
    """A white chevron pointing down or up."""

    def pixel(x, y, w, h):
        u = abs(x - (w - 1) / 2) / (w / 2)
        v = y / (h - 1) if down else 1 - y / (h - 1)
        d = abs(v - (1 - u) * 0.85)
        return (255, 255, 255, int(230 * clamp(1.6 - d * h * 0.9)))

    return pixel


def header_strip(x, y, w, h):
    """The section header's background: a lighter band with a thin top line."""
    if y < 1:
        return (120, 120, 120, 255)
    t = y / max(1, h - 1)
    g = int(70 - 20 * t)
    return (g, g, g, 230)


def callout_arrow(x, y, w, h):
    """A triangle pointing left at the tap, in the callout's colour, with a dark rim."""
    half = (x / (w - 1)) * (h / 2)
    dy = abs(y - (h - 1) / 2)
    alpha = clamp(half - dy + 0.5)
    rim = half - dy < 1.2
    rgb = (0, 0, 0) if rim else PANEL
    return (*rgb, int(255 * alpha))


def sign(colour, glyph):
    """A rounded square sign with a white glyph (traffic incidents)."""

    def pixel(x, y, w, h):
        m = 1.5
        r = w * 0.22
        qx = max(abs(x - (w - 1) / 2) - ((w - 1) / 2 - m - r), 0)
        qy = max(abs(y - (h - 1) / 2) - ((h - 1) / 2 - m - r), 0)
        d = math.hypot(qx, qy) - r
        alpha = clamp(0.5 - d)
        if alpha <= 0:
            return (0, 0, 0, 0)
        if d > -1.2:
            return (30, 30, 30, int(255 * alpha))
        if glyph(x / (w - 1), y / (h - 1)):
            return (255, 255, 255, 255)
        return (*colour, 255)

    return pixel


def cone(u, v):
    return 0.25 < v < 0.8 and abs(u - 0.5) < 0.06 + (v - 0.25) * 0.3 and not 0.45 < v < 0.55


def star(u, v):
    a = math.atan2(v - 0.5, u - 0.5)
    r = math.hypot(u - 0.5, v - 0.5)
    return r < 0.16 + 0.12 * (0.5 + 0.5 * math.cos(5 * a))


def waves(u, v):
    return 0.2 < u < 0.8 and any(abs(v - (c + 0.05 * math.sin(u * 12))) < 0.05 for c in (0.35, 0.5, 0.65))


def bang(u, v):
    return abs(u - 0.5) < 0.08 and (0.2 < v < 0.6 or 0.7 < v < 0.82)


def dot(inner, ring=(255, 255, 255)):
    def pixel(x, y, w, h):
        cx, cy, r = (w - 1) / 2, (h - 1) / 2, min(w, h) / 2 - 0.5
        d = math.hypot(x - cx, y - cy)
        alpha = clamp(r - d + 0.5)
        rgb = inner if d < r * 0.68 else ring
        return (*rgb, int(255 * alpha))

    return pixel


IMAGES = {
    "close_icon": (20, 18, close_icon),
    "down_callout": (16, 9, chevron(True)),
    "up_callout": (16, 9, chevron(False)),
    "calloutBackground": (16, 20, header_strip),
    "VRDN_Callout_arrow": (25, 30, callout_arrow),
    "traffic_con": (24, 24, sign((240, 130, 20), cone)),
    "traffic_event": (24, 24, sign((40, 110, 210), star)),
    "traffic_flow": (24, 24, sign((40, 160, 70), waves)),
    "traffic_incident": (24, 24, sign((210, 40, 40), bang)),
    "pinhead": (16, 16, dot((25, 115, 240))),
    "CurrentlySelectedLocation": (16, 16, dot((230, 60, 40))),
}


def main():
    for name, (w, h, pixel) in IMAGES.items():
        write_png(OUT / (name + ".png"), w, h, pixel)
        write_png(OUT / (name + "@2x.png"), 2 * w, 2 * h, pixel)


if __name__ == "__main__":
    main()
