#!/usr/bin/env python3
"""Draws the app's small icons (menu, app icon, favourite stars, search glass) as PNGs
into resources/images. Run once after changing a shape; the PNGs are committed."""
import math, os, struct, sys, zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "images")


def png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * w * 4:(y + 1) * w * 4]) for y in range(h))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def render(path, size, scale, colour_at):
    """colour_at(x, y) in points -> (r, g, b, a 0..1) or None; 4x4 supersampling."""
    w, h = int(size[0] * scale), int(size[1] * scale)
    px = []
    for y in range(h):
        for x in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(4):
                for sx in range(4):
                    c = colour_at((x + (sx + 0.5) / 4) / scale, (y + (sy + 0.5) / 4) / scale)
                    if c:
                        acc = [acc[i] + c[i] * c[3] if i < 3 else acc[3] + c[3] for i in range(4)]
            a = acc[3] / 16
            rgb = [acc[i] / acc[3] if acc[3] else 0 for i in range(3)]
            px += [int(rgb[0] * 255), int(rgb[1] * 255), int(rgb[2] * 255), int(a * 255)]
    png(path, w, h, px)


def star_points(cx, cy, outer, inner):
    pts = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        ang = -math.pi / 2 + i * math.pi / 5
        pts.append((cx + r * math.cos(ang), cy + r * math.sin(ang)))
    return pts


def inside(poly, x, y):
    c = False
    for i in range(len(poly)):
        (x1, y1), (x2, y2) = poly[i], poly[i - 1]
        if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
            c = not c
    return c


def dist_to_polygon(poly, x, y):
    best = 1e9
    for i in range(len(poly)):
        (x1, y1), (x2, y2) = poly[i], poly[i - 1]
        dx, dy = x2 - x1, y2 - y1
        t = max(0, min(1, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.hypot(x - x1 - t * dx, y - y1 - t * dy))
    return best


def main():
    os.makedirs(OUT, exist_ok=True)
    black = (0, 0, 0, 1)
    white = (1, 1, 1, 1)
    grey = (0.6, 0.6, 0.6, 1)

    def menu(x, y):
        return black if any(i * 5.5 <= y < i * 5.5 + 2 for i in range(3)) and 0 <= x < 20 else None

    star = star_points(10, 10.5, 9, 3.8)

    def star_fill(colour):
        return lambda x, y: colour if inside(star, x, y) else None

    def star_outline(colour):
        return lambda x, y: colour if dist_to_polygon(star, x, y) <= 0.8 else None

    def glass(x, y):
        d = math.hypot(x - 4.8, y - 4.8)
        on_ring = 3.2 <= d <= 4.4
        on_handle = abs((x - y)) <= 0.9 and 7.5 <= (x + y) / 2 * 1 <= 11.5 and x >= 7.5
        return grey if on_ring or on_handle else None

    def app_icon(x, y):
        # A rounded square in the station's blue with a white "news bar" and a red stripe.
        r = 12
        cx, cy = min(max(x, r), 60 - r), min(max(y, r), 60 - r)
        if math.hypot(x - cx, y - cy) > r:
            return None
        if 36 <= y < 44 and 10 <= x < 50:
            return (0.86, 0.16, 0.16, 1)
        if 16 <= y < 30 and 10 <= x < 50:
            return white
        return (0.2, 0.31, 0.4, 1)

    def cog(x, y):
        # The traffic screen's settings button: a wheel of eight teeth round a hole.
        d = math.hypot(x - 11, y - 11)
        angle = math.atan2(y - 11, x - 11)
        tooth = math.cos(angle * 8) > 0.25
        return black if 3.4 <= d <= (10.5 if tooth else 8) else None

    for scale, suffix in ((1, ""), (2, "@2x")):
        render(f"{OUT}/navBarLeftMenuIcon{suffix}.png", (20, 13), scale, menu)
        render(f"{OUT}/fav_icon_gray_fill{suffix}.png", (20, 20), scale, star_fill(grey))
        render(f"{OUT}/fav_icon_white_fill{suffix}.png", (20, 20), scale, star_fill(white))
        render(f"{OUT}/fav_icon_gray_outline{suffix}.png", (20, 20), scale, star_outline(grey))
        render(f"{OUT}/fav_icon_white_outline{suffix}.png", (20, 20), scale, star_outline(white))
        render(f"{OUT}/searchTextFieldIcon{suffix}.png", (12, 12), scale, glass)
        render(f"{OUT}/AppIcon60x60{suffix}.png", (60, 60), scale, app_icon)
        render(f"{OUT}/traffic_cog_icon{suffix}.png", (22, 22), scale, cog)
    return 0


if __name__ == "__main__":
    sys.exit(main())
