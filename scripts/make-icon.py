#!/usr/bin/env python3
"""Draws the game's desktop icon into packaging/tanker-haul.png: a tanker truck on a rounded
road-sign square. Only the standard library is used; run it again after changing a shape below.

    scripts/make-icon.py [--out FILE] [--size N]
"""

import argparse
import math
import os

from pngfile import encode_png


def rounded_box(x, y, x0, y0, x1, y1, r):
    """Signed distance to a rounded rectangle (negative inside)."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    dx, dy = abs(x - cx) - hx, abs(y - cy) - hy
    outside = math.hypot(max(dx, 0), max(dy, 0))
    return outside + min(max(dx, dy), 0) - r


def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


# Shapes in drawing order, on a 256 x 256 canvas: (distance function, RGB).
SHAPES = [
    (lambda x, y: rounded_box(x, y, 8, 8, 248, 248, 44), (246, 178, 38)),      # sign
    (lambda x, y: rounded_box(x, y, 20, 20, 236, 236, 34), (252, 204, 74)),    # sign face
    (lambda x, y: rounded_box(x, y, 20, 176, 236, 196, 4), (70, 70, 78)),      # road
    (lambda x, y: rounded_box(x, y, 34, 92, 170, 160, 30), (214, 220, 228)),   # tank
    (lambda x, y: rounded_box(x, y, 44, 104, 160, 116, 6), (246, 248, 250)),   # tank shine
    (lambda x, y: rounded_box(x, y, 30, 150, 226, 166, 4), (60, 64, 74)),      # chassis
    (lambda x, y: rounded_box(x, y, 176, 96, 226, 160, 10), (200, 46, 46)),    # cab
    (lambda x, y: rounded_box(x, y, 190, 106, 218, 128, 5), (150, 206, 236)),  # window
    (lambda x, y: circle(x, y, 66, 168, 18), (34, 34, 38)),                    # wheels
    (lambda x, y: circle(x, y, 138, 168, 18), (34, 34, 38)),
    (lambda x, y: circle(x, y, 200, 168, 18), (34, 34, 38)),
    (lambda x, y: circle(x, y, 66, 168, 7), (180, 184, 190)),                  # hubs
    (lambda x, y: circle(x, y, 138, 168, 7), (180, 184, 190)),
    (lambda x, y: circle(x, y, 200, 168, 7), (180, 184, 190)),
]


def pixel(x, y):
    """RGBA of one pixel; edges are smoothed over one pixel by their distance."""
    r = g = b = a = 0.0
    for dist, colour in SHAPES:
        cover = min(max(0.5 - dist(x, y), 0.0), 1.0)
        if cover <= 0:
            continue
        r = r * (1 - cover) + colour[0] * cover
        g = g * (1 - cover) + colour[1] * cover
        b = b * (1 - cover) + colour[2] * cover
        a = a * (1 - cover) + 255 * cover
    if a > 0:  # colours above were blended over transparent black: undo that darkening
        k = 255 / a
        r, g, b = min(r * k, 255), min(g * k, 255), min(b * k, 255)
    return bytes((int(r + 0.5), int(g + 0.5), int(b + 0.5), int(a + 0.5)))


def png(size):
    scale = 256 / size
    rows = b"".join(b"\0" + b"".join(pixel((i + 0.5) * scale, (j + 0.5) * scale) for i in range(size))
                    for j in range(size))
    return encode_png(size, size, rows)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "packaging", "tanker-haul.png"))
    parser.add_argument("--size", type=int, default=256)
    args = parser.parse_args()
    with open(args.out, "wb") as f:
        f.write(png(args.size))


if __name__ == "__main__":
    main()
