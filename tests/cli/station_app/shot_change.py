#!/usr/bin/env python3
"""Prints the share of pixels that differ between two screenshots inside a ring.

    shot_change.py A.png B.png CX CY INNER OUTER

The ring is centred on pixel (CX, CY) and holds the pixels whose distance from it is at least
INNER and below OUTER (clipped to the image), so a marker at the centre can be left out. A
pixel differs when one of its channels moves by more than 24 of 255. The share is printed as
a decimal between 0 and 1; unreadable or mismatched images end with status 1. Reads the 8-bit
RGB and RGBA PNGs the runner writes, with no library beyond Python's own.
"""
import struct
import sys
import zlib

THRESHOLD = 24


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    at, idat, header = 8, [], None
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError(f"{path}: no IHDR")
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        raise ValueError(f"{path}: only 8-bit, non-interlaced RGB or RGBA is read")
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            up_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 0xFF
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else up_left)
                line[i] = (line[i] + predictor) & 0xFF
            elif kind != 0:
                raise ValueError(f"{path}: unknown row filter {kind}")
        rows.append(line)
        previous = line
    return width, height, channels, rows


def changed_share(a, b, cx, cy, inner, outer):
    wa, ha, ca, rows_a = a
    wb, hb, cb, rows_b = b
    if (wa, ha) != (wb, hb):
        raise ValueError("the shots differ in size")
    changed = total = 0
    for y in range(max(0, cy - outer), min(ha, cy + outer + 1)):
        for x in range(max(0, cx - outer), min(wa, cx + outer + 1)):
            if not inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 < outer * outer:
                continue
            pa = rows_a[y][x * ca:x * ca + 3]
            pb = rows_b[y][x * cb:x * cb + 3]
            total += 1
            if any(abs(p - q) > THRESHOLD for p, q in zip(pa, pb)):
                changed += 1
    return changed / total if total else 0.0


def main(argv):
    if len(argv) != 7:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        a, b = read_png(argv[1]), read_png(argv[2])
        share = changed_share(a, b, *(int(value) for value in argv[3:7]))
    except (OSError, ValueError, zlib.error) as error:
        print(error, file=sys.stderr)
        return 1
    print(f"{share:.4f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
