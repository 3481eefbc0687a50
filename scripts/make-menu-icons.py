#!/usr/bin/env python3
"""Draws the menus' small pictures into content/ui/<name>.png: stars, padlock, gem, the watch
badge and the sound indicator (the coin is the level screens' one, from make-ui-icons.py). Each is a few flat shapes, anti-aliased by sampling every
pixel 4 x 4 times. Only the standard library is used.

    scripts/make-menu-icons.py [--out DIR] [--size N]
"""

import argparse
import math
import os

from pngfile import encode_png


def png(path, size, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * size * 4:(y + 1) * size * 4]) for y in range(size))
    with open(path, "wb") as f:
        f.write(encode_png(size, size, raw))


# Shapes in a unit square (0..1, y down); each answers whether a point is inside.
def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def polygon(points):
    def inside(x, y):
        n, hit = len(points), False
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                hit = not hit
        return hit
    return inside


def star(cx, cy, r_out, r_in):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def arc(cx, cy, r0, r1, a0, a1):
    def inside(x, y):
        d2 = (x - cx) ** 2 + (y - cy) ** 2
        if not r0 * r0 <= d2 <= r1 * r1:
            return False
        a = math.atan2(y - cy, x - cx)
        return a0 <= a <= a1
    return inside


def line(ax, ay, bx, by, w):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        px, py = ax + t * dx, ay + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (w / 2) ** 2
    return inside


def draw(size, layers):
    """layers: (shape, (r, g, b, a)) painted in order."""
    px = [0] * (size * size * 4)
    n = 4
    for y in range(size):
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    u, v = (x + (sx + 0.5) / n) / size, (y + (sy + 0.5) / n) / size
                    col = None
                    for shape, c in layers:
                        if shape(u, v):
                            col = c
                    if col:
                        a = col[3] / 255.0
                        acc[0] += col[0] * a
                        acc[1] += col[1] * a
                        acc[2] += col[2] * a
                        acc[3] += a
            k = y * size * 4 + x * 4
            if acc[3] > 0:
                px[k:k + 4] = [round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]),
                               round(255 * acc[3] / (n * n))]
    return px


GOLD, DARK_GOLD = (250, 190, 40, 255), (200, 130, 20, 255)
WHITE, GREY = (245, 247, 255, 255), (90, 100, 120, 255)

ICONS = {
    "star-full": [(star(0.5, 0.53, 0.48, 0.2), DARK_GOLD), (star(0.5, 0.54, 0.38, 0.16), GOLD)],
    "star-empty": [(star(0.5, 0.53, 0.48, 0.2), (60, 68, 86, 255)), (star(0.5, 0.54, 0.38, 0.16), (38, 44, 58, 255))],
    "lock": [(ring(0.5, 0.4, 0.17, 0.27), (200, 205, 215, 255)), (rect(0.23, 0.4, 0.77, 0.58), (0, 0, 0, 0)),
             (rect(0.23, 0.44, 0.77, 0.9), (230, 232, 240, 255)), (circle(0.5, 0.62, 0.07), GREY),
             (rect(0.47, 0.62, 0.53, 0.78), GREY)],
    "gem": [(polygon([(0.5, 0.92), (0.06, 0.38), (0.24, 0.12), (0.76, 0.12), (0.94, 0.38)]), (40, 170, 220, 255)),
            (polygon([(0.5, 0.86), (0.24, 0.38), (0.76, 0.38)]), (110, 215, 245, 255))],
    "watch": [(circle(0.5, 0.5, 0.46), WHITE), (polygon([(0.38, 0.28), (0.38, 0.72), (0.74, 0.5)]), (115, 50, 180, 255))],
    "sound-on": [(polygon([(0.1, 0.38), (0.28, 0.38), (0.5, 0.16), (0.5, 0.84), (0.28, 0.62), (0.1, 0.62)]), WHITE),
                 (arc(0.5, 0.5, 0.16, 0.23, -0.9, 0.9), WHITE), (arc(0.5, 0.5, 0.32, 0.39, -0.9, 0.9), WHITE)],
    "sound-off": [(polygon([(0.1, 0.38), (0.28, 0.38), (0.5, 0.16), (0.5, 0.84), (0.28, 0.62), (0.1, 0.62)]), GREY),
                  (line(0.62, 0.34, 0.9, 0.66, 0.08), (220, 70, 60, 255)), (line(0.62, 0.66, 0.9, 0.34, 0.08), (220, 70, 60, 255))],
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--out", default=os.path.join(here, "..", "content", "ui"))
    p.add_argument("--size", type=int, default=96)
    args = p.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, layers in ICONS.items():
        png(os.path.join(args.out, name + ".png"), args.size, draw(args.size, layers))
        print(name)


if __name__ == "__main__":
    main()
