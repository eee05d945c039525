#!/usr/bin/env python3
"""Turns the TopoJSON files of the npm packages world-atlas and us-atlas into the base
map's vector resource (resources/basemap/basemap.bin).

Everything is projected once into the map's Web-Mercator world of 2^28 points a side and
simplified per zoom band (half a pixel at the band's deepest zoom), so the app only scales
and culls. Layout (little-endian):

    "SBMAP1\\0\\0"  u32 layer count
    layer:   u8 kind (0 fill, 1 line)  u8 class  u8 min zoom  u8 max zoom  u32 feature count
    feature: i32 min x, min y, max x, max y   u32 ring count
    ring:    u32 point count, i32 x, i32 y of the first point, then zigzag varint deltas

Classes: 0 land, 1 lake, 2 coastline, 3 country border, 4 state border, 5 county border.
Lakes are the holes of the land polygons (world-atlas has no lake layer of its own).
"""
import json
import math
import struct
import sys
from pathlib import Path

WORLD = 1 << 28
MAX_LAT = 85.05112878

LAND, LAKE, COAST, COUNTRY, STATE, COUNTY = range(6)
FILL, LINE = 0, 1
LINE_CHUNK = 128  # points per stored line piece, so a tile culls what it does not touch


def project(lon, lat):
    lat = max(-MAX_LAT, min(MAX_LAT, lat))
    x = (lon + 180.0) / 360.0 * WORLD
    s = math.sin(math.radians(lat))
    y = (0.5 - math.log((1 + s) / (1 - s)) / (4 * math.pi)) * WORLD
    return (min(WORLD - 1, max(0, int(round(x)))), min(WORLD - 1, max(0, int(round(y)))))


class Topology:
    def __init__(self, path):
        data = json.loads(Path(path).read_text())
        self.objects = data["objects"]
        scale, translate = data["transform"]["scale"], data["transform"]["translate"]
        self.arcs = []
        for arc in data["arcs"]:
            x = y = 0
            points = []
            for dx, dy in arc:
                x += dx
                y += dy
                points.append(project(x * scale[0] + translate[0], y * scale[1] + translate[1]))
            self.arcs.append(points)

    def arc(self, index):
        return self.arcs[index] if index >= 0 else self.arcs[~index][::-1]

    def ring(self, indexes):
        points = []
        for i in indexes:
            arc = self.arc(i)
            points.extend(arc if not points else arc[1:])
        return points

    def polygons(self, name):
        for g in self.objects[name]["geometries"]:
            if g["type"] == "Polygon":
                yield g["arcs"]
            elif g["type"] == "MultiPolygon":
                yield from g["arcs"]

    def arc_users(self, name):
        """For every arc, the indexes of the geometries of `name` that use it."""
        users = {}
        for n, g in enumerate(self.objects[name]["geometries"]):
            polys = [g["arcs"]] if g["type"] == "Polygon" else g.get("arcs", []) if g["type"] == "MultiPolygon" else []
            for poly in polys:
                for ring in poly:
                    for i in ring:
                        users.setdefault(i if i >= 0 else ~i, set()).add(n)
        return users

    def shared_arcs(self, name):
        """Arcs between two different geometries: the borders inside a collection."""
        return sorted(i for i, u in self.arc_users(name).items() if len(u) > 1)


def simplify(points, tolerance):
    """Douglas-Peucker, iterative; keeps the first and last point."""
    if len(points) < 3 or tolerance <= 0:
        return list(points)
    keep = [False] * len(points)
    keep[0] = keep[-1] = True
    stack = [(0, len(points) - 1)]
    t2 = tolerance * tolerance
    while stack:
        a, b = stack.pop()
        ax, ay = points[a]
        bx, by = points[b]
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy
        best, far = -1.0, -1
        for i in range(a + 1, b):
            px, py = points[i]
            if length2 == 0:
                d2 = (px - ax) ** 2 + (py - ay) ** 2
            else:
                cross = dx * (py - ay) - dy * (px - ax)
                d2 = cross * cross / length2
            if d2 > best:
                best, far = d2, i
        if far >= 0 and best > t2:
            keep[far] = True
            stack.append((a, far))
            stack.append((far, b))
    return [p for p, k in zip(points, keep) if k]


def tolerance_for(max_zoom):
    return WORLD / (256 * (1 << max_zoom)) * 0.5


def zigzag(v):
    return (v << 1) ^ (v >> 63)


def varint(v):
    out = bytearray()
    while True:
        byte = v & 0x7F
        v >>= 7
        if v:
            out.append(byte | 0x80)
        else:
            out.append(byte)
            return bytes(out)


def encode_feature(rings):
    xs = [x for r in rings for x, _ in r]
    ys = [y for r in rings for _, y in r]
    out = bytearray(struct.pack("<iiiiI", min(xs), min(ys), max(xs), max(ys), len(rings)))
    for ring in rings:
        out += struct.pack("<Iii", len(ring), ring[0][0], ring[0][1])
        px, py = ring[0]
        for x, y in ring[1:]:
            out += varint(zigzag(x - px)) + varint(zigzag(y - py))
            px, py = x, y
    return bytes(out)


class Writer:
    def __init__(self):
        self.layers = []

    def polygons(self, klass, min_zoom, max_zoom, polygons, tolerance):
        features = []
        for rings in polygons:
            simple = [simplify(r, tolerance) for r in rings]
            simple = [r for r in simple if len(r) >= 4]
            if simple:
                features.append(encode_feature(simple))
        self.layers.append((FILL, klass, min_zoom, max_zoom, features))

    def lines(self, klass, min_zoom, max_zoom, lines, tolerance):
        features = []
        for line in lines:
            simple = simplify(line, tolerance)
            if len(simple) < 2:
                continue
            for start in range(0, len(simple) - 1, LINE_CHUNK - 1):
                features.append(encode_feature([simple[start:start + LINE_CHUNK]]))
        self.layers.append((LINE, klass, min_zoom, max_zoom, features))

    def write(self, path):
        out = bytearray(b"SBMAP1\0\0" + struct.pack("<I", len(self.layers)))
        for kind, klass, lo, hi, features in self.layers:
            out += struct.pack("<BBBBI", kind, klass, lo, hi, len(features))
            for f in features:
                out += f
        Path(path).write_bytes(out)
        return len(out)


def land_layers(writer, topology, min_zoom, max_zoom, tolerance):
    land, lakes, coast = [], [], []
    for poly in topology.polygons("land"):
        rings = [topology.ring(r) for r in poly]
        land.append(rings[:1])
        lakes.extend([r] for r in rings[1:])
        coast.extend(rings)
    writer.polygons(LAND, min_zoom, max_zoom, land, tolerance)
    writer.polygons(LAKE, min_zoom, max_zoom, lakes, tolerance)
    writer.lines(COAST, min_zoom, max_zoom, coast, tolerance)


def border_layer(writer, klass, topology, name, min_zoom, max_zoom, tolerance, exclude=()):
    excluded = set(exclude)
    arcs = [topology.arcs[i] for i in topology.shared_arcs(name) if i not in excluded]
    writer.lines(klass, min_zoom, max_zoom, arcs, tolerance)


def main(world_dir, us_dir, out_path):
    world_dir, us_dir = Path(world_dir), Path(us_dir)
    coarse = Topology(world_dir / "countries-110m.json")
    fine = Topology(world_dir / "countries-50m.json")
    us = Topology(us_dir / "counties-10m.json")
    writer = Writer()
    land_layers(writer, coarse, 0, 2, tolerance_for(2))
    land_layers(writer, fine, 3, 5, tolerance_for(5))
    land_layers(writer, fine, 6, 30, 0)
    border_layer(writer, COUNTRY, coarse, "countries", 0, 2, tolerance_for(2))
    border_layer(writer, COUNTRY, fine, "countries", 3, 30, tolerance_for(7))
    state_arcs = us.shared_arcs("states")
    border_layer(writer, STATE, us, "states", 3, 5, tolerance_for(5))
    border_layer(writer, STATE, us, "states", 6, 30, tolerance_for(9))
    border_layer(writer, COUNTY, us, "counties", 7, 30, tolerance_for(10), exclude=state_arcs)
    size = writer.write(out_path)
    print(f"basemap: {out_path} ({size} bytes, {len(writer.layers)} layers)")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: basemap_convert.py WORLD_ATLAS_DIR US_ATLAS_DIR OUT_FILE")
    main(*sys.argv[1:])
