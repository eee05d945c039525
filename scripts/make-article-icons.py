#!/usr/bin/env python3
"""Draws the article screens' toolbar and font-panel icons, the in-app browser's arrows and
the share sheet's browser action as PNGs into resources/images (1x and 2x). Template
images: only their alpha counts, the app tints them. Run once after changing a shape; the
PNGs are committed."""
import math, os, struct, zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "images")


def png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * w * 4:(y + 1) * w * 4]) for y in range(h))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def render(name, size, alpha_at, colour=(0.2, 0.31, 0.4)):
    for scale, suffix in ((1, ""), (2, "@2x")):
        w, h = int(size[0] * scale), int(size[1] * scale)
        px = []
        for y in range(h):
            for x in range(w):
                a = 0.0
                for sy in range(3):
                    for sx in range(3):
                        a += alpha_at((x + (sx + 0.5) / 3) / scale, (y + (sy + 0.5) / 3) / scale)
                a /= 9
                px += [int(colour[0] * 255), int(colour[1] * 255), int(colour[2] * 255), int(max(0, min(1, a)) * 255)]
        png(os.path.join(OUT, name + suffix + ".png"), w, h, px)


def seg_dist(px, py, a, b):
    (x1, y1), (x2, y2) = a, b
    dx, dy = x2 - x1, y2 - y1
    t = max(0, min(1, ((px - x1) * dx + (py - y1) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - x1 - t * dx, py - y1 - t * dy)


def strokes(lines, width):
    return lambda x, y: 1.0 if min(seg_dist(x, y, a, b) for a, b in lines) <= width / 2 else 0.0


def letter_a(x0, y0, h):
    w = h * 0.8
    top = (x0 + w / 2, y0)
    return [(top, (x0, y0 + h)), (top, (x0 + w, y0 + h)), ((x0 + w * 0.22, y0 + h * 0.6), (x0 + w * 0.78, y0 + h * 0.6))]


render("toolbarButtonFontSize", (30, 22), strokes(letter_a(4, 9, 9) + letter_a(14, 4, 14), 1.6))
render("toolbarButtonPlaylistAdd", (30, 22), strokes([((8, 7), (19, 7)), ((8, 11), (19, 11)), ((8, 15), (15, 15)),
                                                       ((20, 15), (26, 15)), ((23, 12), (23, 18))], 1.6))
render("toolbarButtonPlaylistRemove", (30, 22), strokes([((8, 7), (19, 7)), ((8, 11), (19, 11)), ((8, 15), (15, 15)),
                                                          ((20, 15), (26, 15))], 1.6))
render("fontAdjusterSmallIcon", (44, 44), strokes(letter_a(18, 17, 10), 1.5))
render("fontAdjusterLargeIcon", (44, 44), strokes(letter_a(13, 11, 20), 2.2))
render("fontAdjusterViewInnerShadow", (8, 50), lambda x, y: max(0.0, 0.25 * (1 - y / 6)), (0, 0, 0))
render("left_arrow", (22, 22), strokes([((14, 4), (7, 11)), ((7, 11), (14, 18))], 2.2))
render("right_arrow", (22, 22), strokes([((8, 4), (15, 11)), ((15, 11), (8, 18))], 2.2))


def compass(x, y):
    r = math.hypot(x - 30, y - 30)
    ring = 1.0 if 24 <= r <= 27 else 0.0
    needle = 1.0 if seg_dist(x, y, (20, 40), (40, 20)) <= 3.5 - 0.08 * math.hypot(x - 30, y - 30) else 0.0
    return max(ring, needle)


render("safari_activity", (60, 60), compass)
