#!/usr/bin/env python3
"""Draws the two arm pictures of the sweeping radar into resources/images.

- Sweeping_Arm.png (texture of the GL arm triangle): s along the arm, t across it; a
  green wedge, brightest on the arm (t = 0) and gone half-way across (t = 0.5).
- Sweeping_Arm_White_40_Perc.png (the arm of the sweep-arm annotation): a horizontal white
  wedge at 40 % opacity whose lower edge is the arm (from the pivot at the lower left to
  the tip at the right), fading upwards; the view turns it to point north.
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_engine_images import write_png  # noqa: E402

OUT = Path(__file__).resolve().parent.parent / "resources" / "images"


def gl_arm(x, y, w, h):
    t = y / (h - 1)
    fade = max(0.0, 1.0 - 2.0 * t) ** 2
    a = int(150 * fade)
    return (0, 255, 0, a)  # green; premultiplied when loaded, drawn with additive blending


def white_arm(x, y, w, h):
    up = (h - 1 - y) / (h - 1)  # 0 on the arm, 1 at the top
    along = x / (w - 1)
    fade = max(0.0, 1.0 - up) ** 3 * min(1.0, along * 4)
    return (255, 255, 255, int(255 * 0.4 * fade))


def main():
    write_png(OUT / "Sweeping_Arm.png", 64, 64, gl_arm)
    write_png(OUT / "Sweeping_Arm_White_40_Perc.png", 256, 64, white_arm)


if __name__ == "__main__":
    main()
