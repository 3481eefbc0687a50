#!/usr/bin/env python3
"""Draws the avatar portraits into content/Avatars-assets/<ID>.png.

Each portrait is a round badge: a coloured disc with a truck driver's head and shoulders, each
driver with their own hat, hair, skin tone, shirt and small extras. Shapes are drawn from signed
distance functions, so every edge is anti-aliased without supersampling. Only the standard
library is used; run it again after changing a driver below.

    scripts/make-avatars.py [--out DIR] [--size N]
"""

import argparse
import math
import os

from pngfile import encode_png

SIZE = 256


# --- shapes: each answers the signed distance (pixels, negative inside) and a bounding box ---

class Shape:
    def box(self):
        return (-math.inf, -math.inf, math.inf, math.inf)

    def __and__(self, other):
        return Intersect(self, other)

    def __or__(self, other):
        return Union(self, other)

    def __sub__(self, other):
        return Subtract(self, other)


class Circle(Shape):
    def __init__(self, cx, cy, r):
        self.cx, self.cy, self.r = cx, cy, r

    def d(self, x, y):
        return math.hypot(x - self.cx, y - self.cy) - self.r

    def box(self):
        return (self.cx - self.r, self.cy - self.r, self.cx + self.r, self.cy + self.r)


class Ellipse(Shape):
    def __init__(self, cx, cy, rx, ry):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry

    def d(self, x, y):
        px, py = (x - self.cx) / self.rx, (y - self.cy) / self.ry
        k = math.hypot(px, py)
        if k < 1e-6:
            return -min(self.rx, self.ry)
        # First-order distance: the implicit value over its gradient's length.
        g = math.hypot(px / self.rx, py / self.ry) / k
        return (k - 1.0) / g

    def box(self):
        return (self.cx - self.rx, self.cy - self.ry, self.cx + self.rx, self.cy + self.ry)


class RoundBox(Shape):
    def __init__(self, cx, cy, hw, hh, r=0.0):
        self.cx, self.cy, self.hw, self.hh, self.r = cx, cy, hw, hh, r

    def d(self, x, y):
        qx = abs(x - self.cx) - (self.hw - self.r)
        qy = abs(y - self.cy) - (self.hh - self.r)
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - self.r

    def box(self):
        return (self.cx - self.hw, self.cy - self.hh, self.cx + self.hw, self.cy + self.hh)


class Capsule(Shape):
    def __init__(self, ax, ay, bx, by, r):
        self.ax, self.ay, self.bx, self.by, self.r = ax, ay, bx, by, r

    def d(self, x, y):
        px, py = x - self.ax, y - self.ay
        vx, vy = self.bx - self.ax, self.by - self.ay
        h = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * h, py - vy * h) - self.r

    def box(self):
        return (min(self.ax, self.bx) - self.r, min(self.ay, self.by) - self.r,
                max(self.ax, self.bx) + self.r, max(self.ay, self.by) + self.r)


class Ring(Shape):
    """A band of the given half-thickness along a circle."""

    def __init__(self, cx, cy, r, half):
        self.cx, self.cy, self.r, self.half = cx, cy, r, half

    def d(self, x, y):
        return abs(math.hypot(x - self.cx, y - self.cy) - self.r) - self.half

    def box(self):
        e = self.r + self.half
        return (self.cx - e, self.cy - e, self.cx + e, self.cy + e)


class Below(Shape):
    """Everything below the line y = y0 (screen y grows downwards)."""

    def __init__(self, y0):
        self.y0 = y0

    def d(self, x, y):
        return self.y0 - y


class Above(Shape):
    def __init__(self, y0):
        self.y0 = y0

    def d(self, x, y):
        return y - self.y0


class Polygon(Shape):
    """A convex polygon, points in clockwise screen order."""

    def __init__(self, *points):
        self.points = points
        self.edges = []
        n = len(points)
        for i in range(n):
            (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
            length = math.hypot(x1 - x0, y1 - y0)
            nx, ny = (y1 - y0) / length, -(x1 - x0) / length
            self.edges.append((nx, ny, nx * x0 + ny * y0))

    def d(self, x, y):
        return max(nx * x + ny * y - c for nx, ny, c in self.edges)

    def box(self):
        xs = [p[0] for p in self.points]
        ys = [p[1] for p in self.points]
        return (min(xs), min(ys), max(xs), max(ys))


class Intersect(Shape):
    def __init__(self, a, b):
        self.a, self.b = a, b

    def d(self, x, y):
        return max(self.a.d(x, y), self.b.d(x, y))

    def box(self):
        a, b = self.a.box(), self.b.box()
        return (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))


class Union(Shape):
    def __init__(self, a, b):
        self.a, self.b = a, b

    def d(self, x, y):
        return min(self.a.d(x, y), self.b.d(x, y))

    def box(self):
        a, b = self.a.box(), self.b.box()
        return (min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3]))


class Subtract(Shape):
    def __init__(self, a, b):
        self.a, self.b = a, b

    def d(self, x, y):
        return max(self.a.d(x, y), -self.b.d(x, y))

    def box(self):
        return self.a.box()


# --- the canvas ---

class Canvas:
    def __init__(self, size):
        self.size = size
        self.rgb = [[0.0, 0.0, 0.0] for _ in range(size * size)]
        self.alpha = [0.0] * (size * size)
        self.clip = None
        # The figure is drawn in its own space and placed by scale and offset; the badge is not.
        self.figure = (1.0, 0.0, 0.0)

    def fill(self, shape, colour, opacity=1.0):
        """Paints the shape (in 256-unit design space) over what is there."""
        scale = self.size / SIZE
        fs, fx, fy = self.figure
        bx0, by0, bx1, by1 = shape.box()
        bx0, by0, bx1, by1 = bx0 * fs + fx, by0 * fs + fy, bx1 * fs + fx, by1 * fs + fy
        if self.clip is not None:
            c = self.clip.box()
            bx0, by0, bx1, by1 = max(bx0, c[0]), max(by0, c[1]), min(bx1, c[2]), min(by1, c[3])
        x0 = max(0, int(math.floor(bx0 * scale)) - 1)
        y0 = max(0, int(math.floor(by0 * scale)) - 1)
        x1 = min(self.size, int(math.ceil(bx1 * scale)) + 2)
        y1 = min(self.size, int(math.ceil(by1 * scale)) + 2)
        r, g, b = (v / 255.0 for v in colour)
        for py in range(y0, y1):
            y = (py + 0.5) / scale
            row = py * self.size
            for px in range(x0, x1):
                x = (px + 0.5) / scale
                d = shape.d((x - fx) / fs, (y - fy) / fs) * fs
                if self.clip is not None:
                    d = max(d, self.clip.d(x, y))
                cover = 0.5 - d * scale
                if cover <= 0.0:
                    continue
                a = min(cover, 1.0) * opacity
                i = row + px
                c = self.rgb[i]
                shown = self.alpha[i]
                if shown <= 0.0:
                    # The first paint of a pixel sets its colour; its coverage becomes the alpha.
                    c[0], c[1], c[2] = r, g, b
                    self.alpha[i] = a
                    continue
                # Colours are kept straight (not premultiplied): a shape clipped to the disc
                # covers, of a partly shown edge pixel, its own share of what is shown.
                k = min(1.0, a / shown) if self.clip is not None else a
                c[0] += (r - c[0]) * k
                c[1] += (g - c[1]) * k
                c[2] += (b - c[2]) * k
                if self.clip is None:
                    self.alpha[i] = shown + (1.0 - shown) * a

    def png(self):
        raw = bytearray()
        for py in range(self.size):
            raw.append(0)  # no filter
            for px in range(self.size):
                i = py * self.size + px
                c = self.rgb[i]
                raw += bytes(max(0, min(255, round(v * 255))) for v in c)
                raw.append(max(0, min(255, round(self.alpha[i] * 255))))
        return encode_png(self.size, self.size, bytes(raw))


# --- the drivers ---

SKIN = {
    "light": (247, 212, 184),
    "warm": (236, 188, 150),
    "tan": (208, 153, 112),
    "brown": (165, 111, 76),
    "deep": (112, 72, 50),
}


def shade(colour, f):
    """Darker for f < 1, lighter for f > 1."""
    if f <= 1.0:
        return tuple(round(v * f) for v in colour)
    return tuple(round(v + (255 - v) * (f - 1.0)) for v in colour)


DRIVERS = [
    # background, skin, hair, hat, hat colour, shirt, extras
    dict(bg=(86, 160, 232), skin="warm", hair=(92, 58, 36), hat="cap", hatc=(226, 64, 58), shirt=(52, 88, 160), extras=[]),
    dict(bg=(250, 196, 70), skin="light", hair=(200, 140, 60), hat="hardhat", hatc=(255, 214, 40), shirt=(240, 120, 40), extras=["vest"]),
    dict(bg=(120, 200, 140), skin="brown", hair=(30, 24, 20), hat="beanie", hatc=(44, 130, 200), shirt=(200, 60, 70), extras=["beard"]),
    dict(bg=(238, 120, 110), skin="tan", hair=(60, 40, 30), hat="cowboy", hatc=(150, 96, 54), shirt=(70, 120, 190), extras=["moustache"]),
    dict(bg=(160, 130, 220), skin="light", hair=(230, 200, 120), hat="none", hatc=(0, 0, 0), shirt=(60, 170, 150), extras=["ponytail", "bow"]),
    dict(bg=(70, 190, 200), skin="deep", hair=(20, 18, 16), hat="cap", hatc=(250, 250, 250), shirt=(240, 170, 40), extras=["glasses"]),
    dict(bg=(255, 160, 90), skin="warm", hair=(140, 60, 30), hat="flatcap", hatc=(110, 100, 90), shirt=(90, 140, 80), extras=["moustache"]),
    dict(bg=(110, 120, 140), skin="tan", hair=(30, 30, 30), hat="headset", hatc=(40, 44, 52), shirt=(220, 70, 60), extras=[]),
    dict(bg=(240, 110, 160), skin="light", hair=(120, 70, 40), hat="hardhat", hatc=(250, 250, 250), shirt=(50, 60, 80), extras=["glasses"]),
    dict(bg=(100, 200, 110), skin="brown", hair=(40, 30, 26), hat="none", hatc=(0, 0, 0), shirt=(250, 210, 60), extras=["curly"]),
    dict(bg=(60, 110, 190), skin="warm", hair=(60, 40, 28), hat="bandana", hatc=(220, 40, 50), shirt=(240, 240, 240), extras=["beard"]),
    dict(bg=(250, 220, 120), skin="deep", hair=(24, 20, 18), hat="beanie", hatc=(240, 110, 40), shirt=(60, 100, 60), extras=[]),
    dict(bg=(180, 90, 200), skin="tan", hair=(40, 30, 20), hat="cowboy", hatc=(240, 235, 220), shirt=(200, 50, 90), extras=["ponytail"]),
    dict(bg=(40, 160, 120), skin="light", hair=(170, 90, 40), hat="cap", hatc=(30, 60, 120), shirt=(230, 120, 50), extras=["freckles"]),
    dict(bg=(230, 80, 70), skin="brown", hair=(30, 24, 20), hat="hardhat", hatc=(70, 140, 230), shirt=(44, 62, 110), extras=["vest", "moustache"]),
    dict(bg=(90, 90, 110), skin="warm", hair=(220, 220, 225), hat="flatcap", hatc=(60, 80, 70), shirt=(130, 40, 50), extras=["beard", "glasses"]),
]


def draw_driver(canvas, p):
    cx = 128.0
    disc = Circle(cx, 128, 124)
    skin = SKIN[p["skin"]]
    skin_dark = shade(skin, 0.86)
    hair = p["hair"]
    hat = p["hat"]
    hatc = p["hatc"]
    extras = p["extras"]

    # Badge: the disc and a soft light from the top left; the rim comes last.
    canvas.fill(disc, p["bg"])
    canvas.clip = disc
    canvas.fill(Circle(96, 86, 120) & disc, shade(p["bg"], 1.12), 0.55)
    # The driver fills the badge a little more than the design space's own proportions give.
    fs = 1.12
    canvas.figure = (fs, cx - cx * fs, 132 - 128 * fs)

    # Hair that falls behind the head.
    if "ponytail" in extras:
        canvas.fill(Ellipse(cx, 150, 66, 64) & Below(110), hair)
        canvas.fill(Ellipse(cx + 62, 168, 16, 34), hair)

    # Shoulders and shirt.
    shoulders = Ellipse(cx, 248, 106, 62)
    canvas.fill(shoulders, p["shirt"])
    canvas.fill(Polygon((cx - 22, 192), (cx + 22, 192), (cx, 222)), shade(p["shirt"], 0.75))
    if "vest" in extras:
        canvas.fill(shoulders & (RoundBox(cx - 44, 240, 16, 60) | RoundBox(cx + 44, 240, 16, 60)), (250, 170, 30))
        canvas.fill(shoulders & (RoundBox(cx - 44, 226, 16, 4) | RoundBox(cx + 44, 226, 16, 4)), (230, 230, 230))

    # Neck, ears and head.
    canvas.fill(RoundBox(cx, 184, 19, 22, 8), skin_dark)
    canvas.fill(Polygon((cx - 19, 200), (cx + 19, 200), (cx, 220)), skin_dark)
    for side in (-1, 1):
        canvas.fill(Circle(cx + side * 54, 132, 12), skin)
        canvas.fill(Circle(cx + side * 55, 133, 6), skin_dark)
    head = Ellipse(cx, 128, 52, 58)
    canvas.fill(head, skin)

    # Hair on top of the head, where no hat covers it.
    if hat in ("none", "headset", "bandana"):
        if "curly" in extras:
            for i in range(9):
                a = math.pi * (0.05 + 0.9 * i / 8)
                canvas.fill(Circle(cx - math.cos(a) * 46, 112 - math.sin(a) * 40, 17), hair)
        else:
            canvas.fill((Ellipse(cx, 114, 56, 52) & Above(104)) | (Ellipse(cx - 20, 104, 38, 20)), hair)
            canvas.fill(RoundBox(cx - 50, 120, 7, 20, 6) | RoundBox(cx + 50, 120, 7, 20, 6), hair)
    else:
        # Sideburns under the hat.
        canvas.fill(RoundBox(cx - 49, 118, 6, 14, 5) | RoundBox(cx + 49, 118, 6, 14, 5), hair)

    # Face.
    for side in (-1, 1):
        ex = cx + side * 19
        canvas.fill(Ellipse(ex, 132, 7.5, 8.5), (255, 255, 255))
        canvas.fill(Circle(ex + 1, 133, 5), (48, 36, 30))
        canvas.fill(Circle(ex + 2.5, 131, 1.8), (255, 255, 255))
        canvas.fill(Capsule(ex - 8, 117 - side * 0.0, ex + 8, 115.5, 2.6), shade(hair, 0.9))
        canvas.fill(Circle(cx + side * 32, 150, 9), (240, 120, 110), 0.28)
    canvas.fill(Ellipse(cx, 146, 7, 6), skin_dark)
    if "freckles" in extras:
        for fx, fy in ((-34, 144), (-28, 149), (-38, 150), (34, 144), (28, 149), (38, 150)):
            canvas.fill(Circle(cx + fx, fy, 1.6), shade(skin, 0.7))
    if "beard" in extras:
        canvas.fill(head & Below(146) - Ellipse(cx, 160, 16, 9), hair)
        canvas.fill(Ellipse(cx, 163, 15, 7), (150, 60, 60))
    else:
        canvas.fill(Ring(cx, 148, 18, 2.8) & Below(156), (150, 60, 60))
    if "moustache" in extras:
        canvas.fill(Ellipse(cx - 11, 157, 13, 5.5) | Ellipse(cx + 11, 157, 13, 5.5), hair)
    if "glasses" in extras:
        for side in (-1, 1):
            canvas.fill(Ring(cx + side * 19, 132, 13, 2.2), (40, 40, 48))
        canvas.fill(Capsule(cx - 6, 131, cx + 6, 131, 1.8), (40, 40, 48))

    # Hats.
    if hat == "cap":
        crown = Ellipse(cx, 102, 56, 44) & Above(104)
        canvas.fill(crown, hatc)
        canvas.fill(Ellipse(cx + 24, 104, 52, 10) & Below(98), shade(hatc, 0.78))
        canvas.fill(Circle(cx, 84, 11), shade(hatc, 1.5) if sum(hatc) < 600 else (230, 70, 60))
        canvas.fill(Circle(cx, 59, 4), shade(hatc, 0.8))
    elif hat == "hardhat":
        canvas.fill(Ellipse(cx, 104, 60, 50) & Above(104), hatc)
        canvas.fill(RoundBox(cx, 104, 74, 7, 6), shade(hatc, 0.85))
        canvas.fill(RoundBox(cx, 78, 9, 26, 6) & Above(100), shade(hatc, 1.25))
    elif hat == "beanie":
        canvas.fill(Ellipse(cx, 100, 57, 48) & Above(104), hatc)
        canvas.fill(RoundBox(cx, 100, 57, 11, 7), shade(hatc, 0.8))
        for i in range(-4, 5):
            canvas.fill(RoundBox(cx + i * 12, 100, 2, 8, 2), shade(hatc, 0.68))
        canvas.fill(Circle(cx, 50, 13), (250, 250, 250))
    elif hat == "cowboy":
        canvas.fill(RoundBox(cx, 76, 40, 32, 16), hatc)
        canvas.fill(RoundBox(cx, 92, 40, 7, 2), shade(hatc, 0.6))
        canvas.fill(Ellipse(cx, 102, 96, 14), shade(hatc, 0.88))
        canvas.fill(Ellipse(cx, 62, 14, 8), shade(hatc, 0.85))
    elif hat == "flatcap":
        canvas.fill(Ellipse(cx - 4, 96, 60, 34) & Above(104), hatc)
        canvas.fill(Ellipse(cx + 16, 102, 50, 9), shade(hatc, 0.8))
        canvas.fill(Capsule(cx - 40, 84, cx + 30, 76, 1.5), shade(hatc, 0.7))
    elif hat == "bandana":
        band = Ellipse(cx, 104, 56, 48) & Above(106)
        canvas.fill(band, hatc)
        canvas.fill(Polygon((cx + 46, 88), (cx + 74, 78), (cx + 66, 104)), shade(hatc, 0.8))
        for dx, dy in ((-28, 80), (0, 72), (26, 82), (-12, 94), (14, 94)):
            canvas.fill(Circle(cx + dx, dy, 3.2), (255, 255, 255))
    elif hat == "headset":
        canvas.fill(Ring(cx, 122, 62, 5) & Above(124), hatc)
        for side in (-1, 1):
            canvas.fill(RoundBox(cx + side * 60, 134, 10, 18, 8), hatc)
        canvas.fill(Capsule(cx - 60, 148, cx - 26, 166, 2.5), hatc)
        canvas.fill(Circle(cx - 24, 166, 5), shade(hatc, 1.6))
    if "bow" in extras:
        canvas.fill(Polygon((cx + 40, 70), (cx + 58, 80), (cx + 40, 90)) | Polygon((cx + 76, 70), (cx + 76, 90), (cx + 58, 80)),
                    (240, 80, 130))
        canvas.fill(Circle(cx + 58, 80, 5), (200, 50, 100))
    canvas.figure = (1.0, 0.0, 0.0)
    canvas.fill(Ring(cx, 128, 120, 4.5), shade(p["bg"], 0.8))  # the rim frames whatever reaches it
    canvas.clip = None


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "content", "Avatars-assets"))
    parser.add_argument("--size", type=int, default=SIZE)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for index, driver in enumerate(DRIVERS):
        canvas = Canvas(args.size)
        draw_driver(canvas, driver)
        path = os.path.join(args.out, "%d.png" % index)
        with open(path, "wb") as f:
            f.write(canvas.png())
        print(path)


if __name__ == "__main__":
    main()
