#!/usr/bin/env python3
"""Draws the map images of the aviation families into resources/images: the airport dots by
flight category (normal and "2x", the larger size from zoom level 7), the turbulence-report
markers by ride value (normal and "2x") and the twelve lightning-strike images by stroke
kind and age. Plain RGBA PNGs, each also as the "@2x" variant for dense screens."""
import math
from pathlib import Path

from make_engine_images import write_png
from make_geo_icons import disc

OUT = Path(__file__).resolve().parent.parent / "resources" / "images"

# Flight categories, in the colours of the airport callouts.
METARS = {
    "cat1_metar": (152, 0, 223),
    "ifr_metar": (247, 247, 0),
    "lifr_metar": (255, 21, 21),
    "mvfr_metar": (0, 247, 0),
    "unk_metar": (190, 190, 190),
    "vfr_metar": (0, 230, 237),
}

# Ride values: no report, smooth, ride quality, light, moderate, severe.
TURBULENCE = {
    "turbcna": ((204, 204, 204), 0),
    "smooth": ((0, 0, 255), 0),
    "ridequality": ((0, 128, 0), 1),
    "light": ((0, 255, 0), 1),
    "moderate": ((255, 255, 0), 2),
    "severe": ((255, 0, 0), 3),
}


def turbulence(colour, bumps):
    """A diamond in the ride colour with as many dark chevrons as the ride is rough."""

    def pixel(x, y, w, h):
        cx, cy = (w - 1) / 2, (h - 1) / 2
        d = abs(x - cx) / (w / 2) + abs(y - cy) / (h / 2)
        if d > 1:
            return (0, 0, 0, 0)
        if d > 0.82:
            return (30, 30, 30, 255)
        for k in range(bumps):
            yy = cy + (k - (bumps - 1) / 2) * h * 0.18
            if abs((y - yy) - abs(x - cx) * 0.6 + h * 0.05) < max(1.0, h * 0.05):
                return (30, 30, 30, 255)
        return (*colour, 255)

    return pixel


STROKES = {
    "Negative": "minus",
    "Positive": "plus",
    "Cloud": "cloud",
    "Aggregate": "ring",
}
AGES = [(255, 255, 0), (255, 150, 0), (200, 60, 60)]


def strike(mark, colour):
    """A lightning glyph of a stroke kind: a bolt with a minus or plus, a small cloud for
    cloud strokes, a ring for aggregated strokes; brighter the fresher it is."""

    def pixel(x, y, w, h):
        u, v = x / w, y / h
        if mark in ("minus", "plus"):
            bolt = (0.45 <= u + 0.35 * v <= 0.62 and v < 0.55) or (0.36 <= u + 0.35 * (v - 0.45) - 0.05 <= 0.53 and 0.45 <= v < 0.95)
            bar = abs(v - 0.2) < 0.05 and 0.08 < u < 0.32
            stem = mark == "plus" and abs(u - 0.2) < 0.05 and 0.08 < v < 0.32
            if bar or stem:
                return (255, 255, 255, 255)
            return (*colour, 255) if bolt else (0, 0, 0, 0)
        d = math.hypot(u - 0.5, v - 0.5)
        if mark == "cloud":
            blob = min(math.hypot(u - 0.38, v - 0.55), math.hypot(u - 0.6, v - 0.5), math.hypot(u - 0.5, v - 0.4))
            return (*colour, 255) if blob < 0.17 else (0, 0, 0, 0)
        return (*colour, 255) if 0.22 < d < 0.34 else (0, 0, 0, 0)

    return pixel


def both(name, side, pixel):
    write_png(OUT / (name + ".png"), side, side, pixel)
    write_png(OUT / (name + "@2x.png"), 2 * side, 2 * side, pixel)


def main():
    for name, colour in METARS.items():
        both(name, 6, disc(colour))
        both(name + "2x", 12, disc(colour))
    for name, (colour, bumps) in TURBULENCE.items():
        both(name, 14, turbulence(colour, bumps))
        both(name + "2x", 22, turbulence(colour, bumps))
    for kind, mark in STROKES.items():
        for age, colour in enumerate(AGES):
            both("lightning%s%d" % (kind, age), 32, strike(mark, colour))


if __name__ == "__main__":
    main()
