#!/usr/bin/env python3
"""Draws the in-level screens' icons (white shapes, tinted by the screens) into content/ui/.

Run from the repository root: scripts/make-ui-icons.py. Each icon is drawn at 4x4 samples per
pixel and stored as an 8-bit RGBA PNG, so the edges are smooth at any size the screens show.
"""
import math
import os

from pngfile import encode_png

SIZE = 128
SAMPLES = 4


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    with open(path, "wb") as f:
        f.write(encode_png(SIZE, SIZE, raw))


def draw(inside):
    """inside(x, y) -> brightness 0..1 or None (outside), x and y from -1 to 1."""
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            cover, light = 0, 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = ((px + (sx + 0.5) / SAMPLES) / SIZE) * 2 - 1
                    y = ((py + (sy + 0.5) / SAMPLES) / SIZE) * 2 - 1
                    v = inside(x, y)
                    if v is not None:
                        cover += 1
                        light += v
            n = SAMPLES * SAMPLES
            a = cover / n
            g = int(255 * (light / cover)) if cover else 255
            row += [g, g, g, int(255 * a)]
        rows.append(row)
    return rows


def star(x, y):
    # A five-pointed star: inside when the point lies within the polygon of 10 corners.
    corners = []
    for i in range(10):
        r = 0.95 if i % 2 == 0 else 0.42
        a = -math.pi / 2 + i * math.pi / 5
        corners.append((r * math.cos(a), r * math.sin(a) + 0.06))
    inside = False
    j = len(corners) - 1
    for i in range(len(corners)):
        xi, yi = corners[i]
        xj, yj = corners[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return 1.0 if inside else None


def coin(x, y):
    r = math.hypot(x, y)
    if r > 0.95:
        return None
    if 0.68 < r < 0.78:
        return 0.72  # the rim line
    if abs(x) < 0.12 and abs(y) < 0.45:
        return 0.78  # the face mark
    return 1.0


def wheel(x, y):
    r = math.hypot(x, y)
    if 0.74 < r < 0.97:
        return 1.0  # rim
    if r < 0.2:
        return 0.9  # hub
    a = math.atan2(y, x)
    for spoke in (math.pi / 2, math.pi / 2 + 2 * math.pi / 3, math.pi / 2 - 2 * math.pi / 3):
        d = abs(math.sin(a - spoke)) * r
        if r < 0.8 and d < 0.09 and math.cos(a - spoke) > 0:
            return 0.85
    return None


def ring(x, y):
    r = math.hypot(x, y)
    return 1.0 if 0.8 < r < 0.97 else None


def disc(x, y):
    return 1.0 if math.hypot(x, y) < 0.97 else None


def pointer(x, y):
    # An arrowhead pointing up (toward y = -1), with a notch in its base, for the way to the next
    # marker; the other directions are the same shape turned.
    if y < -0.9 or y > 0.75:
        return None
    half = (y + 0.9) / 1.65 * 0.85
    if abs(x) > half:
        return None
    notch = 0.3 + abs(x) / 0.85 * 0.45
    return 1.0 if y < notch else None


def turned(shape, quarter_turns):
    def at(x, y):
        for _ in range(quarter_turns):
            x, y = y, -x
        return shape(x, y)
    return at


def main():
    out = os.path.join(os.path.dirname(__file__), "..", "content", "ui")
    os.makedirs(out, exist_ok=True)
    shapes = [("star", star), ("coin", coin), ("wheel", wheel), ("ring", ring), ("disc", disc),
              ("pointer-down", turned(pointer, 2)), ("pointer-left", turned(pointer, 3)),
              ("pointer-right", turned(pointer, 1))]
    for name, shape in shapes:
        png(os.path.join(out, name + ".png"), draw(shape))


if __name__ == "__main__":
    main()
