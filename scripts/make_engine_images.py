#!/usr/bin/env python3
"""Draws the engine's own panel art (separators and header bars) into resources/images.

Plain RGBA PNGs written with zlib, so the art can be redrawn on any machine without an
imaging library. Each image is written at scale 1 and as the "@2x" variant.
"""
import struct
import sys
import zlib
from pathlib import Path


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y, width, height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    path.write_bytes(png)


def divider(across):
    """A light line that fades out towards both ends of its long side."""

    def pixel(x, y, w, h):
        pos, length = (x, w) if across else (y, h)
        edge = min(pos, length - 1 - pos) / max(1, length * 0.15)
        alpha = int(200 * min(1.0, edge))
        return (230, 236, 242, alpha)

    return pixel


def header(x, y, w, h):
    """A dark blue bar, lighter at the top, with a thin highlight line."""
    if y == 0:
        return (120, 160, 210, 255)
    t = y / max(1, h - 1)
    return (int(40 - 20 * t), int(70 - 30 * t), int(120 - 40 * t), 235)


IMAGES = {
    # name: (width, height in points, drawing)
    "Currents_DividerLine": (140, 3, divider(True)),
    "Currents_DividerLine_horiz": (3, 102, divider(False)),
    "HomeCurrentHeaderVert": (148, 24, header),
    "Forecast_Header": (408, 24, header),
}


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources/images")
    out.mkdir(parents=True, exist_ok=True)
    for name, (w, h, pixel) in IMAGES.items():
        write_png(out / f"{name}.png", w, h, pixel)
        write_png(out / f"{name}@2x.png", w * 2, h * 2, pixel)


if __name__ == "__main__":
    main()
