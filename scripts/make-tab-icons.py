#!/usr/bin/env python3
"""Draws the engine's tab icons ("ic_menu_*.png", 30 x 30 points, white on transparent)
into resources/images. Run once after changing a shape; the PNGs are committed."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from importlib import import_module

icons = import_module("make-icons")
OUT = icons.OUT
WHITE = (1, 1, 1, 1)


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= width / 2


def disc(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) <= r


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def frame(x0, y0, x1, y1, width):
    return lambda x, y: box(x0, y0, x1, y1)(x, y) and not box(x0 + width, y0 + width, x1 - width, y1 - width)(x, y)


def polygon(points):
    return lambda x, y: icons.inside(points, x, y)


def outline(points, width):
    return lambda x, y: icons.dist_to_polygon(points, x, y) <= width / 2


def segment(x1, y1, x2, y2, width):
    return outline([(x1, y1), (x2, y2)], width)


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def gear(x, y):
    angle = math.atan2(y - 15, x - 15)
    r = math.hypot(x - 15, y - 15)
    tooth = 11 if math.cos(angle * 8) > 0.3 else 8.5
    return 4 <= r <= tooth


SHAPES = {
    "none": ring(15, 15, 9, 2),
    "maps": outline([(4, 8), (11, 5), (19, 8), (26, 5), (26, 22), (19, 25), (11, 22), (4, 25)], 2),
    "10day": union(frame(4, 6, 26, 26, 2), box(4, 6, 26, 11),
                   *[box(7 + 5 * c, 14 + 4 * r, 9.5 + 5 * c, 16 + 4 * r) for c in range(4) for r in range(2)]),
    "hourly": union(ring(15, 15, 10, 2), segment(15, 15, 15, 8, 2), segment(15, 15, 20, 17, 2)),
    "alerts": minus(polygon([(15, 3), (27, 26), (3, 26)]), union(box(14, 10, 16, 19), box(14, 21, 16, 23))),
    "video": union(frame(3, 7, 27, 23, 2), polygon([(12, 10), (20, 15), (12, 20)])),
    "help": union(ring(15, 15, 10, 2), outline([(11, 12), (12, 9), (15, 8), (18, 9), (19, 12), (15, 15), (15, 18)], 2),
                  disc(15, 21.5, 1.3)),
    "settings": minus(gear, disc(15, 15, 3.5)),
    "forecast": union(disc(15, 15, 5),
                      *[segment(15 + 8 * math.cos(a), 15 + 8 * math.sin(a), 15 + 11 * math.cos(a),
                                15 + 11 * math.sin(a), 2) for a in [i * math.pi / 4 for i in range(8)]]),
    "webpage": union(ring(15, 15, 10, 2), segment(5, 15, 25, 15, 1.5), segment(15, 5, 15, 25, 1.5),
                     lambda x, y: abs(math.hypot((x - 15) * 2.2, y - 15) - 10) <= 1),
    "blog": union(frame(5, 4, 25, 26, 2), *[box(9, 9 + 4 * i, 21, 10.5 + 4 * i) for i in range(4)]),
    "submit": union(polygon([(15, 4), (23, 13), (18, 13), (18, 20), (12, 20), (12, 13), (7, 13)]),
                    box(6, 23, 24, 25)),
    "yoursay": union(outline([(4, 6), (26, 6), (26, 19), (13, 19), (7, 25), (8, 19), (4, 19)], 2)),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, shape in SHAPES.items():
        colour_at = (lambda s: (lambda x, y: WHITE if s(x, y) else None))(shape)
        for scale, suffix in ((1, ""), (2, "@2x")):
            icons.render(f"{OUT}/ic_menu_{name}{suffix}.png", (30, 30), scale, colour_at)


if __name__ == "__main__":
    main()
