#!/usr/bin/env python3
"""Draws the playlist's toolbar and row icons (play, pause, rewind, fast forward, edit,
checked, unchecked) as template PNGs into resources/images, with the drawing helpers of
make-icons.py. Run once after changing a shape; the PNGs are committed."""
import importlib.util, math, os

here = os.path.dirname(os.path.abspath(__file__))
spec = importlib.util.spec_from_file_location("icons", os.path.join(here, "make-icons.py"))
icons = importlib.util.module_from_spec(spec)
spec.loader.exec_module(icons)
BLACK = (0, 0, 0, 1)


def triangle(x0, y0, x1, y1, pointing_right=True):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        mid = (y0 + y1) / 2
        t = (x - x0) / (x1 - x0) if pointing_right else (x1 - x) / (x1 - x0)
        return abs(y - mid) <= (1 - t) * (y1 - y0) / 2
    return inside


def shapes(*parts):
    return lambda x, y: BLACK if any(p(x, y) for p in parts) else None


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= width / 2


def tick(x, y):
    def near(ax, ay, bx, by):
        t = max(0, min(1, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / ((bx - ax) ** 2 + (by - ay) ** 2)))
        return math.hypot(x - (ax + t * (bx - ax)), y - (ay + t * (by - ay))) <= 1.2
    return near(6, 11, 9.5, 14.5) or near(9.5, 14.5, 16, 7)


def pencil(x, y):
    # a slanted bar with a point, bottom left to top right
    u, v = (x - y) / math.sqrt(2), (x + y) / math.sqrt(2)
    return abs(u) <= 2 and 6 <= v <= 24 or (abs(u) <= (v - 3) * 0.66 and 3 <= v < 6)


def main():
    out = icons.OUT
    for suffix, scale in (("", 1), ("@2x", 2)):
        icons.render(f"{out}/play{suffix}.png", (22, 22), scale, shapes(triangle(5, 3, 19, 19)))
        icons.render(f"{out}/pause{suffix}.png", (22, 22), scale, shapes(box(5, 3, 9, 19), box(13, 3, 17, 19)))
        icons.render(f"{out}/rewind{suffix}.png", (22, 22), scale,
                     shapes(triangle(1, 5, 11, 17, False), triangle(11, 5, 21, 17, False)))
        icons.render(f"{out}/fast_forward{suffix}.png", (22, 22), scale,
                     shapes(triangle(1, 5, 11, 17), triangle(11, 5, 21, 17)))
        icons.render(f"{out}/edit_icon{suffix}.png", (22, 22), scale, shapes(pencil))
        icons.render(f"{out}/unchecked{suffix}.png", (22, 22), scale, shapes(ring(11, 11, 9, 1.5)))
        icons.render(f"{out}/checked{suffix}.png", (22, 22), scale, shapes(ring(11, 11, 9, 1.5), tick))


if __name__ == "__main__":
    main()
